/*
 * Runs the hidden trees, the guesses about them and the view that opens a tree. A tap on a box
 * closes guess mode and sends its picture through the match state. The result comes back to Key,
 * which checks it and starts a coroutine that has the box hide its flat tree and Tree3d play the
 * reveal. Key does not wait for Tree3d to finish: both run on their own timed waits, so a change
 * to one set of times has to be matched in the other. The new deck index reaches the match state
 * last, once the result has been shown.
 */
#include "board/Key.h"

#include "board/BoardState.h"
#include "board/move.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"

namespace forest {
namespace {

void Show(engine::Ref<engine::GameObject>& o, bool show) {
    if (o) o->SetActive(show);
}

}  // namespace

// --- box -------------------------------------------------------------------------------------

void box::Awake() {
    // Sources are collected from the object only when none were assigned, so an assigned order of
    // slots is kept.
    if (audio.empty()) {
        for (auto* s : gameObject()->GetComponents<engine::AudioSource>()) audio.emplace_back(s);
    }
    if (tree) {
        // The resting place is read before any tween moves the tree. The drop, both lifts and
        // their returns are measured from it, so reading it in mid-flight would shift them all.
        _startPos = tree->transform()->position();
        if (!anim) anim = tree->GetComponent<engine::Animation>();
    }
    Show(tree, false);
    Show(shadow, false);
}

void box::PlaySound(int slot) {
    if (slot >= 0 && static_cast<size_t>(slot) < audio.size() && audio[static_cast<size_t>(slot)]) {
        audio[static_cast<size_t>(slot)]->Play();
    }
}

void box::StartGame() {
    Show(tree, true);
    Show(shadow, true);
    if (tree) {
        // The tree is put 1.5 units above its resting place and falls back onto it within 0.15
        // seconds.
        tree->transform()->SetPosition({_startPos.x, _startPos.y + 1.5f, _startPos.z});
        engine::DOMove(tree->transform(), _startPos, 0.15f);
    }
    PlaySound(kTreeSoundDrop);
    if (outTree) {
        Show(outTree, false);
        Show(rememberTree, false);
    }
}

// Brings the tree back without the fall or the drop sound, and leaves the marks on it alone.
void box::StartGameAgain() {
    Show(tree, true);
    Show(shadow, true);
}

void box::EndGame() {
    Show(tree, false);
    Show(shadow, false);
    Show(rememberTree, false);
    Show(outTree, false);
}

void box::ShowOutTree() {
    Show(outTree, true);
}
void box::HideOutTree() {
    Show(outTree, false);
}

// The picture is copied when the mark is set, so rememberTreeImage keeps it even if imageNumber
// changes later.
void box::ShowRemember() {
    rememberTreeImage = imageNumber;
    Show(rememberTree, true);
}

void box::HideRemember() {
    Show(rememberTree, false);
}

// The flat tree and its shadow give way to the 3D one; Tree3d calls BackMyTree at the end of its
// run to bring them back. The three variants below differ in the reveal they ask for.
void box::SeeMyTree() {
    Show(shadow, false);
    Show(tree, false);
    PlaySound(kTreeSoundLift);
    if (tree3d) tree3d->Show3dTree(this);
}

void box::SeeMyTreeTrue() {
    Show(shadow, false);
    Show(tree, false);
    PlaySound(kTreeSoundLift);
    if (tree3d) tree3d->Show3dTreeTrue(this);
}

void box::SeeMyTreeFalse() {
    Show(shadow, false);
    Show(tree, false);
    PlaySound(kTreeSoundLift);
    if (tree3d) tree3d->Show3dTreeFalesMy(this);
}

void box::SeOppTreeFalse() {
    Show(tree, false);
    Show(shadow, false);
    PlaySound(kTreeSoundLift);
    if (tree3d) tree3d->Show3dTreeFalseOpp(this);
}

void box::BackMyTree() {
    Show(shadow, true);
    Show(tree, true);
}

void box::UpTree() {
    StartCoroutine(UpTreeRoutine());
}

engine::Routine box::UpTreeRoutine() {
    PlaySound(kTreeSoundLift);
    if (anim) anim->Play();
    if (!tree) co_return;
    engine::DOMove(tree->transform(), {_startPos.x, _startPos.y + 0.8f, _startPos.z}, 0.15f);
    engine::DOScale(tree->transform(), 0.35f, 0.15f);
    co_await engine::WaitForSeconds(1.5);
    engine::DOMove(tree->transform(), _startPos, 0.15f);
    engine::DOScale(tree->transform(), 0.33f, 0.15f);
}

void box::UpTreeGuess() {
    StartCoroutine(UpTreeGuessRoutine());
}

engine::Routine box::UpTreeGuessRoutine() {
    if (anim) anim->Play();
    PlaySound(kTreeSoundLift);
    if (!tree) co_return;
    // The move sets all three coordinates, so the tree's present depth is passed along to keep it
    // unchanged.
    const float depth = tree->transform()->position().z;
    engine::DOMove(tree->transform(), {-2.0f, 0.5f, depth}, 0.5f);
    engine::DOScale(tree->transform(), 0.7f, 0.15f);
    // Raised above the other sprites while it is enlarged; the order goes back to 60 on the way
    // home.
    if (auto* sprite = tree->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = 1000;
    co_await engine::WaitForSeconds(3);
    // The tree may have been destroyed during the three seconds, so the reference is tested again
    // before use.
    if (!tree) co_return;
    engine::DOMove(tree->transform(), _startPos, 0.5f);
    engine::DOScale(tree->transform(), 0.33f, 0.25f);
    if (auto* sprite = tree->GetComponent<engine::SpriteRenderer>()) sprite->sortingOrder = 60;
}

void box::ShowGuessArea(bool show) {
    Show(colliderPosition, show);
    // The tap area: this object's collider, when it has one, takes taps only in guess mode.
    if (auto* tap = gameObject()->GetComponent<engine::Collider2D>()) tap->SetEnabled(show);
    if (colliderPosition) {
        if (auto* a = colliderPosition->GetComponent<engine::Animation>()) {
            if (show) {
                a->Play();
            } else {
                a->Stop();
            }
        }
    }
}

void box::OnMouseDown() {
    move* c = controller.TryGet();
    if (Oflline || !c || !c->matchState() || !c->keyPositionActivate || !c->MyTurn()) return;
    // Cleared before anything else, so a second tap, on this tree or another, fails the test above
    // and one opening of guess mode sends one guess.
    c->keyPositionActivate = false;
    const int picture = imageNumber;
    c->CloseGuessMode();
    if (c->yourTurn) c->yourTurn->SetActive(false);
    if (c->diceRoll) c->diceRoll->SetActive(false);
    // The controller is held by a reference that can go empty, because the send may report back
    // after the controller is gone.
    c->search().ResetObj();
    // The tap closes guess mode before the send; a send reported failed gives the guess back
    // while the turn is still this player's.
    engine::Ref<move> again(c);
    c->matchState()->Apply(SendGuess{picture}, [again, picture](bool sent) {
        if (sent) return;
        engine::log().warn("op 5: the guess of picture {} did not go out", picture);
        move* m = again.TryGet();
        // A failure reported after the turn has passed on, or during a reset, must not reopen
        // guess mode.
        if (m && m->MyTurn() && !m->resetGame) m->OpenGuessMode(false);
    });
}

// --- Key -------------------------------------------------------------------------------------

int Key::SoughtPicture() const {
    // Looks up the picture at the current deck index, or gives -1 if there is none. With index 2
    // and an image list starting 5, 0, 9 the result is 9; index 13, past the last card, gives -1.
    if (!match_) return -1;
    const MatchState& m = match_->View().match;
    if (m.currentImageNumber < 0 || m.currentImageNumber > 12) return -1;
    if (static_cast<size_t>(m.currentImageNumber) >= m.image.size()) return -1;
    return m.image[static_cast<size_t>(m.currentImageNumber)];
}

// If several trees carry the picture, the last one in the list is returned; nullptr means that no
// tree has it or there is no controller.
box* Key::TreeOfPicture(int picture) const {
    move* c = controller.TryGet();
    if (!c) return nullptr;
    box* found = nullptr;
    for (auto& b : c->box) {
        if (b && b->imageNumber == picture) found = b.TryGet();
    }
    return found;
}

void Key::StartGame() {
    // The faces are dealt once; further calls do nothing while _generate is set.
    if (_generate || !match_) return;
    const MatchState& m = match_->View().match;
    dealtFaces = m.image;
    // A picture number outside the sprite list gives an empty sprite instead of reading past its
    // end.
    auto sprite = [](const std::vector<engine::SpritePtr>& list, int p) {
        return p >= 0 && static_cast<size_t>(p) < list.size() ? list[static_cast<size_t>(p)]
                                                              : engine::SpritePtr{};
    };
    // Stops at the shorter of the two lists, so spare cards keep their look.
    for (size_t i = 0; i < allCards.size() && i < m.image.size(); ++i) {
        const int p = m.image[i];
        if (Card* card = allCards[i].TryGet()) {
            card->SetCardImage(sprite(cards3d, p), sprite(cardsBack, p), p);
        }
    }
    _generate = true;
    const int sought = SoughtPicture();
    // With no sought picture the former currentDiamond stays.
    if (sought >= 0) currentDiamond = sought;
}

void Key::ShowOutTree() {
    move* c = controller.TryGet();
    if (!c || !match_ || !c->playerFace || !c->playerFace->petActive) return;
    const MatchState& m = match_->View().match;
    switch (c->playerFace->petSpecial) {
        case PetSpecial::TikTree:
            // Marks the trees of the pictures the deck has already passed. At deck index 3 these
            // are the trees holding image entries 0, 1 and 2.
            for (int i = 0; i < m.currentImageNumber && static_cast<size_t>(i) < m.image.size();
                 ++i) {
                for (auto& b : c->box) {
                    if (b && b->imageNumber == m.image[static_cast<size_t>(i)]) b->ShowOutTree();
                }
            }
            break;
        case PetSpecial::HalfTreeChance: {
            const int sought = SoughtPicture();
            if (sought < 0) break;
            int s = 0;
            for (size_t i = 0; i < c->box.size(); ++i) {
                if (c->box[i] && c->box[i]->imageNumber == sought) {
                    s = static_cast<int>(i);
                    break;
                }
            }
            // Marks from the previous card are removed first, since the half to be ruled out can
            // change with the sought picture.
            for (auto& b : c->box) {
                if (b) b->HideOutTree();
            }
            // Marks six trees from the half that does not hold the sought one. If it is at
            // position 9, positions 0 to 5 are marked; if it is at 3, positions 7 to 12. Position
            // 6 is in neither range.
            const int from = s >= 7 ? 0 : 7;
            const int to = s >= 7 ? 5 : 12;
            for (int i = from; i <= to && static_cast<size_t>(i) < c->box.size(); ++i) {
                if (c->box[static_cast<size_t>(i)]) c->box[static_cast<size_t>(i)]->ShowOutTree();
            }
            break;
        }
        default:
            break;
    }
}

// Switching off and then on activates the banner afresh, even if it is still up from an earlier
// guess.
void Key::Restart(engine::Ref<engine::GameObject>& banner) {
    Show(banner, false);
    Show(banner, true);
}

// Started beside the result coroutine, so the banners stay for their five seconds while the game
// goes on.
engine::Routine Key::BannerTimer() {
    co_await engine::WaitForSeconds(5);
    Show(showBoxFalse, false);
    Show(showBoxTrue, false);
}

void Key::AfterResult(int deckIndex) {
    // The index has to be stored first, because SoughtPicture and ShowOutTree both read it from
    // the match state. At 13 the deck is finished and there is nothing more to seek or mark.
    if (match_) match_->Apply(SetDeckIndex{deckIndex});
    if (deckIndex <= 12) {
        const int sought = SoughtPicture();
        if (sought >= 0) currentDiamond = sought;
        ShowOutTree();
    }
}

namespace {

// A result naming a picture under no tree or a deck index outside 0..13 changes nothing.
bool ResultFits(const Key& key, const GuessResult& r, int op) {
    // 13 is accepted because it is the index after the last card, reached when the thirteenth
    // picture is found.
    if (r.CurrentImageNumber < 0 || r.CurrentImageNumber > 13) {
        engine::log().warn("op {}: deck index {} out of range", op, r.CurrentImageNumber);
        return false;
    }
    // The guess routines use the tree of this picture without testing it again, so this check must
    // come before they start.
    if (!key.TreeOfPicture(r.ImageNumber)) {
        engine::log().warn("op {}: picture {} under no tree", op, r.ImageNumber);
        return false;
    }
    return true;
}

}  // namespace

void Key::GuessMy(const GuessResult& result) {
    if (!ResultFits(*this, result, 5)) return;
    StartCoroutine(GuessMyRoutine(result));
}

void Key::GuessOpponent(const GuessResult& result) {
    if (!ResultFits(*this, result, 5)) return;
    // A result without a sender, or without a bound match, counts as not seated and is dropped.
    const int seat = result.Sender && match_ ? match_->SeatOf(*result.Sender) : -1;
    if (seat < 0) {
        engine::log().warn("op 5: guesser not seated");
        return;
    }
    StartCoroutine(GuessOpponentRoutine(result, seat));
}

engine::Routine Key::GuessMyRoutine(GuessResult r) {
    move* c = controller.TryGet();
    if (!c) co_return;
    if (c->anim) c->anim->Play("Idle");
    box* tree = TreeOfPicture(r.ImageNumber);
    // The plain pointer is used only before the first wait; after it the tree is reached through
    // this reference, which may have gone empty.
    engine::Ref<box> treeRef(tree);
    // Fixed before the waits, as the turn may change while the reveal plays. It is -1 when the
    // turn is not this player's.
    const int ownSeat =
        match_ && c->MyTurn() ? match_->SeatOf(c->services().match->LocalUserName()) : -1;
    if (r.Guess) {
        tree->SeeMyTreeTrue();
        // Tree3d starts its ShowTree clip after 0.45 + 0.5 + 0.5 = 1.45 seconds, so the card flies
        // about a quarter of a second into it.
        co_await engine::WaitForSeconds(1.7);
        if (peers_) peers_->ShowCardTrue(r.CurrentImageNumber, ownSeat);
        c->CloseGuessMode();
        Restart(showBoxTrue);
        c->TrueAnswer(r.TrueAnswer);
        c->search().ResetObj();
        StartCoroutine(BannerTimer());
        co_await engine::WaitForSeconds(1);
    } else {
        tree->SeeMyTreeFalse();
        co_await engine::WaitForSeconds(2);
        Restart(showBoxFalse);
        if (box* t = treeRef.TryGet()) t->PlaySound(kTreeSoundWrong);
        co_await engine::WaitForSeconds(0.15);
        if (peers_) peers_->ShakeCamera();
        c->CloseGuessMode();
        // A wrong guess sends the player's pawn back to the start, after the banner, the sound and
        // the shake.
        c->GoToStart();
        c->search().ResetObj();
        StartCoroutine(BannerTimer());
        co_await engine::WaitForSeconds(1);
    }
    // The deck moves on about 2.7 seconds after a right guess began and 3.15 seconds after a wrong
    // one; until then the state still names the old card.
    AfterResult(r.CurrentImageNumber);
}

void Key::GuessMyTutorial() {
    StartCoroutine(GuessMyTutorialRoutine());
}

engine::Routine Key::GuessMyTutorialRoutine() {
    // The tutorial plays a right guess with fixed values: picture 12, seat 0 and deck index 1
    // afterwards. If no tree holds the picture, that is logged and the rest still runs, so the
    // tutorial does not stall.
    constexpr int kSoughtPicture = 12;
    move* c = controller.TryGet();
    if (!c) co_return;
    if (c->anim) c->anim->Play("Idle");
    if (box* tree = TreeOfPicture(kSoughtPicture)) {
        tree->SeeMyTreeTrue();
    } else {
        engine::log().error("tutorial guess: no tree holds picture {}", kSoughtPicture);
    }
    co_await engine::WaitForSeconds(1.7);
    if (peers_) peers_->ShowCardTrue(0, 0);
    c->CloseGuessMode();
    Restart(showBoxTrue);
    c->TrueAnswer(1);
    c->search().ResetObj();
    StartCoroutine(BannerTimer());
    co_await engine::WaitForSeconds(1);
    if (match_) match_->Apply(SetDeckIndex{1});
    const int sought = SoughtPicture();
    if (sought >= 0) currentDiamond = sought;
}

// The same course as GuessMyRoutine, but the answer and the walk home go to the guesser's seat
// through the peers, and the local guess mode is left alone.
engine::Routine Key::GuessOpponentRoutine(GuessResult r, int seat) {
    if (peers_) peers_->SeatPlayIdle(seat);
    box* tree = TreeOfPicture(r.ImageNumber);
    Show(opponentHint, false);
    if (r.Guess) {
        tree->SeeMyTreeTrue();
        co_await engine::WaitForSeconds(1.7);
        if (peers_) {
            peers_->ShowCardTrue(r.CurrentImageNumber, seat);
            peers_->SeatTrueAnswer(seat, r.TrueAnswer);
        }
        Restart(showBoxTrue);
        StartCoroutine(BannerTimer());
        co_await engine::WaitForSeconds(1);
    } else {
        // This reveal is the short one, 1.95 seconds, so it is about over when the two-second wait
        // ends and the banner appears.
        tree->SeOppTreeFalse();
        co_await engine::WaitForSeconds(2);
        Restart(showBoxFalse);
        co_await engine::WaitForSeconds(0.15);
        if (peers_) peers_->ShakeCamera();
        co_await engine::WaitForSeconds(0.5);
        if (peers_) peers_->SendSeatHome(seat);
        StartCoroutine(BannerTimer());
        co_await engine::WaitForSeconds(1);
    }
    AfterResult(r.CurrentImageNumber);
}

// --- Tree3d ----------------------------------------------------------------------------------

void Tree3d::Awake() {
    // The resting depth, used whenever the view is placed over a tree or flies back to one.
    z = transform()->position().z;
}

// The sum of the waits in Run, to be changed together with them. Another player's wrong guess
// takes 0.45 + 0.5 + 0.5 + 0.5 = 1.95 seconds. Peek and right guess add 0.5 + 2 + 0.5 + 0.5 to the
// first 1.45, the own wrong guess 2.5 + 0.5 + 0.5, and both come to 4.95.
double Tree3d::Length(Reveal reveal) {
    return reveal == Reveal::OtherWrong ? 1.95 : 4.95;
}

void Tree3d::Show3dTree(box* b) {
    Begin(b, Reveal::Peek);
}
void Tree3d::Show3dTreeTrue(box* b) {
    Begin(b, Reveal::Right);
}
void Tree3d::Show3dTreeFalesMy(box* b) {
    Begin(b, Reveal::OwnWrong);
}
void Tree3d::Show3dTreeFalseOpp(box* b) {
    Begin(b, Reveal::OtherWrong);
}

void Tree3d::Begin(box* b, Reveal reveal) {
    if (!b) return;
    // Peeks and guesses have their own picture field, tree object and animation, so one does not
    // overwrite the other's picture.
    if (reveal == Reveal::Peek) {
        image = b->imageNumber;
    } else {
        imageGuess = b->imageNumber;
    }
    transform()->SetLocalScale({1, 1, 1});
    const engine::Vector3 p = b->transform()->position();
    transform()->SetPosition({p.x, p.y + 0.35f, z});
    Show(reveal == Reveal::Peek ? tree : treeGuess, true);
    // Remembered for ResetGame, which brings the view back to this box.
    if (reveal != Reveal::OtherWrong) lastBox = engine::Ref<box>(b);
    if (reveal == Reveal::Right) Show(backGround, true);
    StartCoroutine(Run(engine::Ref<box>(b), reveal));
}

void Tree3d::FlyOut(float x, float y) {
    const float depth = tree ? tree->transform()->position().z : z;
    // The flight lasts one second, the same as the two half-second waits that follow it in Run, so
    // the view arrives as the tree is about to open.
    engine::DOMove(transform(), {x, y, depth}, 1.0f);
    engine::DOScale(transform(), 5.0f, 1.0f);
}

void Tree3d::FlyBack(box* b) {
    if (!b) return;
    const engine::Vector3 p = b->transform()->position();
    // Half a second, matched by the wait after each call in Run; the view is hidden only once it
    // is back over the tree.
    engine::DOMove(transform(), {p.x, p.y + 0.35f, z}, 0.5f);
    engine::DOScale(transform(), 1.0f, 0.5f);
}

engine::Routine Tree3d::Run(engine::Ref<box> b, Reveal reveal) {
    engine::Ref<engine::Animation>& a = reveal == Reveal::Peek ? anim : animGuess;
    auto play = [&](const char* clip) {
        if (a) {
            // Stopping first makes the new clip start at once in place of the one that is playing.
            a->Stop();
            a->Play(clip);
        }
    };
    auto sound = [&](int slot) {
        // The box is looked up at each use, since it may be destroyed during one of the waits.
        if (box* t = b.TryGet()) t->PlaySound(slot);
    };
    play("scaleTree");
    co_await engine::WaitForSeconds(0.45);
    play("RotateTree2");
    // A right guess flies to the left of the centre, the other reveals to the centre itself.
    if (reveal == Reveal::Right) {
        FlyOut(-2.5f, 0);
    } else {
        FlyOut(0, 0);
    }
    if (reveal == Reveal::OtherWrong) sound(kTreeSoundWrong);
    co_await engine::WaitForSeconds(0.5);
    play("RotateTree");
    co_await engine::WaitForSeconds(0.5);
    // Another player's wrong guess turns back here, before the ShowTree clip, and so does not open
    // the tree on this client.
    if (reveal == Reveal::OtherWrong) {
        FlyBack(b.TryGet());
        co_await engine::WaitForSeconds(0.5);
        Show(treeGuess, false);
        if (box* t = b.TryGet()) t->BackMyTree();
        co_return;
    }
    play("ShowTree");
    sound(kTreeSoundOpen);
    // The own wrong guess does open the tree, but leaves out the peek and right-guess sounds; the
    // sound for a wrong guess comes from GuessMyRoutine.
    if (reveal == Reveal::OwnWrong) {
        co_await engine::WaitForSeconds(2.5);
        play("back");
        co_await engine::WaitForSeconds(0.5);
        FlyBack(b.TryGet());
        co_await engine::WaitForSeconds(0.5);
        Show(treeGuess, false);
        if (box* t = b.TryGet()) t->BackMyTree();
        co_return;
    }
    co_await engine::WaitForSeconds(0.5);
    sound(reveal == Reveal::Peek ? kTreeSoundPeek : kTreeSoundRight);
    co_await engine::WaitForSeconds(2);
    play("back");
    co_await engine::WaitForSeconds(0.5);
    FlyBack(b.TryGet());
    co_await engine::WaitForSeconds(0.5);
    if (reveal == Reveal::Peek) {
        Show(tree, false);
    } else {
        Show(treeGuess, false);
        Show(backGround, false);
    }
    // The flat tree returns only after the 3D one is hidden, so the two are not seen together.
    if (box* t = b.TryGet()) t->BackMyTree();
}

void Tree3d::ResetGame() {
    // Without a remembered box there is no place to return to, and nothing is changed. The
    // near-zero tween times put the view back practically at once.
    if (box* b = lastBox.TryGet()) {
        const engine::Vector3 p = b->transform()->position();
        engine::DOMove(transform(), {p.x, p.y + 0.35f, z}, 0.01f);
        engine::DOScale(transform(), 1.0f, 0.01f);
        Show(tree, false);
        Show(treeGuess, false);
        b->BackMyTree();
    }
}

}  // namespace forest
