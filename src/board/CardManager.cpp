/*
 * Animates the treasure cards: the deal onto a pile, the peek at the card now sought, and the
 * flight of a won card to the winner's avatar. The match's deck index is turned into a position in
 * the card list and kept in `curentImage`, which the later steps work on. `z` holds the resting
 * place of the card being moved, so each lift must save it before the matching return uses it.
 * Most of the work runs in timed routines whose waits outlast the tweens started before them, and
 * the buttons are shown or hidden around these moves to keep them from overlapping.
 */
#include "board/CardManager.h"

#include "board/BoardState.h"
#include "engine/Animation.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"

namespace forest {
namespace {

void Show(engine::Ref<engine::GameObject>& o, bool show) {
    if (o) o->SetActive(show);
}

const engine::Vector3 kPileSpot{-4.438f, 0.154f, 0};
const engine::Vector3 kTurnedOver{0, -180, 0};
const engine::Vector3 kLiftedTilt{-31.793f, -136.378f, -58.949f};

}  // namespace

// --- Card ------------------------------------------------------------------------------------

void Card::Start() {
    if (audio.empty()) {
        for (auto* s : gameObject()->GetComponents<engine::AudioSource>()) audio.emplace_back(s);
    }
}

// Sounds may be asked for before Start has run, so the list is filled on demand. A negative slot
// turns into a huge unsigned number and fails the range test, like a slot past the end.
void Card::PlayAudio(int slot) {
    if (audio.empty()) Start();
    if (static_cast<size_t>(slot) < audio.size() && audio[static_cast<size_t>(slot)]) {
        audio[static_cast<size_t>(slot)]->Play();
    }
}

void Card::SetCardImage(engine::SpritePtr faceSprite, engine::SpritePtr backSprite, int picture) {
    face = picture;
    if (card) card->SetSprite(std::move(faceSprite));
    if (backCard) backCard->SetSprite(std::move(backSprite));
}

void Card::SetOrder(int order) {
    for (auto* r : {&card, &backCard, &back}) {
        if (*r) (*r)->sortingOrder = order;
    }
}

int Card::Order() const {
    return card ? card->sortingOrder : 0;
}

void CardButton::OnMouseDown() {
    if (CardManager* deck = card.TryGet()) deck->ShowCurrentCard();
}

// --- CardManager -----------------------------------------------------------------------------

Card* CardManager::CardAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= cards.size()) return nullptr;
    return cards[static_cast<size_t>(index)].TryGet();
}

// Without a match the first deck entry is used. An index outside the range counts as a used-up
// deck, so 14 is logged and becomes kNoCard.
int CardManager::DeckIndex() const {
    const int k = match_ ? match_->View().match.currentImageNumber : 0;
    if (k < 0 || k > kNoCard) {
        engine::log().warn("deck index {} outside 0..13", k);
        return kNoCard;
    }
    return k;
}

void CardManager::Play(const char* clip) {
    if (animation) animation->Play(clip);
}

void CardManager::OnDisable() {
    Show(allCard, false);
}

// The first call records where the scene laid the cards out, and later calls put them back there
// for a new deal. The record must come before any card moves to the pile.
void CardManager::StartCardGenerate() {
    for (auto& c : cards) {
        if (c) c->SetOrder(kCardOrderDeal);
    }
    if (generate) {
        Show(allCard, false);
        for (size_t i = 0; i < cards.size() && i < cardPos.size(); ++i) {
            if (!cards[i]) continue;
            // A tween still running from the last deal would pull the card away from the restored
            // place.
            engine::DOKill(cards[i]->transform());
            cards[i]->gameObject()->SetActive(true);
            cards[i]->transform()->SetLocalPosition(cardPos[i]);
            cards[i]->transform()->SetLocalEulerAngles({0, 0, 0});
            cards[i]->transform()->SetLocalScale(
                {kCardLayoutScale, kCardLayoutScale, kCardLayoutScale});
        }
    } else {
        for (size_t i = 0; i < cards.size() && i < cardPos.size(); ++i) {
            if (!cards[i]) continue;
            cards[i]->gameObject()->SetActive(true);
            cardPos[i] = cards[i]->transform()->localPosition();
        }
        generate = true;
    }
    Show(allCard, true);
    StartCoroutine(Started());
    // Started waits before it reads this index, so setting it after the start of the routine is
    // early enough.
    curentImage = ListIndexOf(DeckIndex());
}

// The cards go to the pile one by one, 0.05 seconds apart, so thirteen take 0.65 seconds. Then the
// sought card is lifted, turned over and dropped back on the pile.
engine::Routine CardManager::Started() {
    co_await engine::WaitForSeconds(0.5);
    Play("StartCardShow");
    co_await engine::WaitForSeconds(1.7);
    for (auto& c : cards) {
        if (c) {
            engine::Transform* t = c->transform();
            engine::DOLocalMove(t, {kPileSpot.x, kPileSpot.y, t->localPosition().z}, 0.2f);
            engine::DOScale(t, {kCardPileScale, kCardPileScale, 1}, 0.2f);
            c->Shuffle();
        }
        co_await engine::WaitForSeconds(0.05);
    }
    co_await engine::WaitForSeconds(0.5);
    if (Card* c = CardAt(curentImage)) {
        engine::Transform* t = c->transform();
        // The last card's 0.2 second move is over by now, so this is its place on the pile. Both
        // the lift to +1 and the rest at +0.31 are measured from it and do not add up.
        z = t->localPosition();
        engine::DOLocalMove(t, {z.x, z.y, z.z + 1}, 0.5f);
        engine::DOScale(t, {0.45f, 0.45f, 1}, 0.5f);
        engine::DOLocalRotate(t, kTurnedOver, 0.5f);
    }
    co_await engine::WaitForSeconds(0.3);
    if (Card* c = CardAt(curentImage)) c->DropSound();
    co_await engine::WaitForSeconds(0.3);
    if (Card* c = CardAt(curentImage)) {
        engine::Transform* t = c->transform();
        engine::DOLocalMove(t, {z.x, z.y, z.z + 0.31f}, 0.1f);
        engine::DOScale(t, {kCardPileScale, kCardPileScale, 1}, 0.1f);
    }
    co_await engine::WaitForSeconds(0.1);
    // With every card won there is nothing to peek at.
    if (CardAt(curentImage)) Show(showButton, true);
    for (auto& c : cards) {
        if (c) c->SetOrder(kCardOrderPile);
    }
    if (boardCamera)
        engine::DOShakePosition(boardCamera->transform(), 1, 0.2f, 10, 90, false, true);
}

void CardManager::ShowCardAgain() {
    Play("StartCardShowAgain");
    StartCoroutine(ShowCardAgainLate());
    Show(allCard, true);
}

// Rebuilds the finished pile without the deal, using tweens of 0.01 seconds.
engine::Routine CardManager::ShowCardAgainLate() {
    co_await engine::WaitForSeconds(0.1);
    for (auto& c : cards) {
        if (!c) continue;
        engine::Transform* t = c->transform();
        engine::DOLocalMove(t, {kPileSpot.x, kPileSpot.y, t->localPosition().z}, 0.01f);
        t->SetLocalScale({kCardPileScale, kCardPileScale, 1});
        c->SetOrder(kCardOrderPile);
    }
    // Gives the short moves time to end, so that `z` below is read on the pile and not on the way
    // to it.
    co_await engine::WaitForSeconds(0.2);
    curentImage = ListIndexOf(DeckIndex());
    if (Card* c = CardAt(curentImage)) {
        engine::Transform* t = c->transform();
        z = t->localPosition();
        engine::DOLocalMove(t, {z.x, z.y, z.z + 0.31f}, 0.01f);
        engine::DOLocalRotate(t, kTurnedOver, 0.01f);
        Show(showButton, true);
    }
}

// Does nothing once no card is sought. The show button goes first, so the card cannot be lifted
// twice and `z` keeps the pile position that HideCurrentCard returns to.
void CardManager::ShowCurrentCard() {
    Card* c = CardAt(curentImage);
    if (!c) return;
    Show(showButton, false);
    c->SetOrder(kCardOrderLifted);
    engine::Transform* t = c->transform();
    z = t->localPosition();
    engine::DOLocalMove(t, {-2, 1, z.z}, 0.5f);
    engine::DOScale(t, {0.5f, 0.4125f, 1}, 0.5f);
    engine::DOLocalRotate(t, kLiftedTilt, 0.5f);
    StartCoroutine(ShowCurrentCardLate());
}

// The lift takes 0.5 seconds. The hide button appears after 0.7, so the card cannot be sent back
// while still rising.
engine::Routine CardManager::ShowCurrentCardLate() {
    co_await engine::WaitForSeconds(0.7);
    Show(hideButton, true);
}

void CardManager::HideCurrentCard() {
    Card* c = CardAt(curentImage);
    if (!c) return;
    engine::Transform* t = c->transform();
    engine::DOLocalRotate(t, kTurnedOver, 0.5f);
    engine::DOLocalMove(t, {z.x, z.y, t->localPosition().z}, 0.5f);
    engine::DOScale(t, {kCardPileScale, kCardPileScale, 1}, 0.5f);
    Show(hideButton, false);
    StartCoroutine(HideCurrentCardLate());
}

// The card keeps its raised sorting order until it is back, so it does not slip behind the pile on
// the way down.
engine::Routine CardManager::HideCurrentCardLate() {
    if (!CardAt(curentImage)) co_return;
    co_await engine::WaitForSeconds(0.7);
    if (Card* c = CardAt(curentImage)) {
        c->SetOrder(kCardOrderPile);
        Show(showButton, true);
    }
}

void CardManager::ShowCardTrue(engine::Vector3 avatar, int currentImageNumber) {
    Show(showButton, false);
    Show(hideButton, false);
    StartCoroutine(ShowCardTrueLate(avatar, currentImageNumber));
}

// `currentImageNumber` is the deck index after the win, while `curentImage` still points at the
// won card. The won card is shown for 1.5 seconds, flies to the avatar in 0.5 and is switched off.
// The next card starts to turn 3 seconds after the call.
engine::Routine CardManager::ShowCardTrueLate(engine::Vector3 avatar, int currentImageNumber) {
    Show(showButton, false);
    Show(hideButton, false);
    // Held by reference, so the later steps stay with this card even if `curentImage` changes
    // during the waits, and are skipped if the card is gone.
    engine::Ref<Card> won(CardAt(curentImage));
    if (Card* c = won.TryGet()) {
        c->SetOrder(kCardOrderLifted);
        engine::Transform* t = c->transform();
        engine::DOMove(t, {3, 1, 1}, 0.5f);
        engine::DOScale(t, {0.55f, 0.45375f, 1}, 0.5f);
        engine::DOLocalRotate(t, kLiftedTilt, 0.5f);
        StartCoroutine(ShowCurrentCardLate());
    }
    co_await engine::WaitForSeconds(1.5);
    if (Card* c = won.TryGet()) {
        engine::DOMove(c->transform(), {avatar.x, avatar.y, 1}, 0.5f);
        engine::DOScale(c->transform(), {0.1f, 0.1f, 0.1f}, 0.5f);
    }
    co_await engine::WaitForSeconds(0.5);
    if (Card* c = won.TryGet()) c->gameObject()->SetActive(false);
    co_await engine::WaitForSeconds(1);
    if (Card* c = won.TryGet()) c->SetOrder(kCardOrderPile);
    // A bad index is treated as a used-up deck, which ends the routine below instead of turning a
    // wrong card.
    if (currentImageNumber < 0 || currentImageNumber > kNoCard) {
        engine::log().warn("won card: deck index {} outside 0..13", currentImageNumber);
        currentImageNumber = kNoCard;
    }
    curentImage = ListIndexOf(currentImageNumber);
    Card* next = CardAt(curentImage);
    // After the last treasure no card is turned, and the show button stays hidden.
    if (!next) co_return;
    next->SetOrder(kCardOrderLifted);
    engine::Transform* t = next->transform();
    // Saved before the lift, as the base for the drop to +0.31.
    z = t->localPosition();
    engine::DOLocalMove(t, {z.x, z.y, z.z + 1}, 0.5f);
    engine::DOScale(t, {0.45f, 0.45f, 1}, 0.5f);
    engine::DOLocalRotate(t, kTurnedOver, 0.5f);
    co_await engine::WaitForSeconds(0.6);
    engine::DOLocalMove(t, {z.x, z.y, z.z + 0.31f}, 0.1f);
    engine::DOScale(t, {kCardPileScale, kCardPileScale, 1}, 0.1f);
    if (Card* c = CardAt(curentImage)) c->SetOrder(kCardOrderPile);
    co_await engine::WaitForSeconds(0.6);
    Show(showButton, true);
}

}  // namespace forest
