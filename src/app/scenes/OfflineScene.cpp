/*
 * Builds the offline board game's screens in code and keeps them in step with the game loop.
 * BuildOfflineScene makes the board, pawns, cards and set-up page and ties the buttons to the loop
 * and the page. From then on OfflineView::Update reads the loop's state each frame and copies it
 * to the objects, while input goes the other way through the button handlers. Glides, reveals and
 * card flights are noticed by comparing a counter in the loop with the last one the view saw. The
 * loop must have its board before the tiles are built, as their number and places come from it.
 */
#include "app/scenes/OfflineScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/scenes/BoardArt.h"
#include "app/scenes/SceneKit.h"
#include "board/BoardFile.h"
#include "board/BoardTap.h"
#include "engine/Animation.h"
#include "engine/AnimationClip.h"
#include "engine/AssetCatalogue.h"
#include "engine/Button.h"
#include "engine/InputField.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Toggle.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"
#include "offline/OfflineBotDecision.h"
#include "ui/MenuManager.h"

namespace forest {

namespace {

using engine::GameObject;
using scenekit::ButtonObject;
using scenekit::HideButton;
using scenekit::Label;
using scenekit::Panel;
using scenekit::UiObject;

using scenekit::Say;

// Board units to canvas points.
constexpr float kTileStep = 52.f;
constexpr engine::Vector2 kBoardOrigin{0, -10};
constexpr engine::Vector2 kRevealPoint{0, 10};        // the middle of the board
constexpr engine::Vector2 kLiftedCardPoint{250, 40};  // where a won card is shown off
constexpr float kRevealScale = 4.0f;
constexpr engine::Color kDimmedName{0.5f, 0.5f, 0.5f, 1};  // a seat's look off its turn
// A seat's name over its pawn's head; at home, where the pawns stand 14 apart in a column, left
// of it.
constexpr engine::Vector2 kNameOverHead{0, 26}, kNameBesideHome{-60, 0};
constexpr engine::Vector2 kCardSize{40, 57};

// The pawn's clips, on its body: hops for steps, a high arc for a jump, a look up at a tree, a
// drop onto the board at a new game, a slow breath while waiting.
void AddPawnClips(engine::GameObject* pawn) {
    using engine::AnimProperty;
    // The tracks drive the child Body, not the pawn itself: FollowGlide moves the pawn's root
    // across the board, and a clip writing to the same transform would fight that glide. The name
    // plate hangs from the root, so it stays level while the body hops.
    auto* anim = pawn->AddComponent<engine::Animation>();
    anim->playAutomatically = false;
    auto clip = [anim](const char* name, float length, bool loop, AnimProperty property,
                       std::vector<engine::Keyframe> keys) {
        auto c = std::make_shared<engine::AnimationClip>();
        c->name = name;
        c->length = length;
        c->loop = loop;
        c->tracks.push_back({"Body", property, std::move(keys)});
        anim->AddClip(c);
    };
    clip("Idle", 0.1f, false, AnimProperty::LocalPositionY, {{0, 0}});
    clip("playerIdle", 1.2f, true, AnimProperty::LocalPositionY, {{0, 0}, {0.6f, 2}, {1.2f, 0}});
    clip("movment", 0.2f, false, AnimProperty::LocalPositionY, {{0, 0}, {0.1f, 7}, {0.2f, 0}});
    clip("fastMovment", 0.15f, false, AnimProperty::LocalPositionY,
         {{0, 0}, {0.07f, 4}, {0.15f, 0}});
    clip("slow", 0.8f, false, AnimProperty::LocalPositionY, {{0, 0}, {0.4f, 22}, {0.8f, 0}});
    clip("treeSeePlayer", 0.5f, false, AnimProperty::LocalScaleY,
         {{0, 1}, {0.25f, 1.15f}, {0.5f, 1}});
    clip("fallPlayers", 0.4f, false, AnimProperty::LocalPositionY, {{0, 60}, {0.4f, 0}});
}

engine::SpritePtr Art(const std::string& address) {
    return engine::AssetCatalogue::LoadSprite(address);
}

engine::Image* ArtImage(engine::GameObject* go, const std::string& address) {
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(Art(address));
    // Art lies over tiles and buttons; not being a raycast target, it lets taps through to what is
    // below.
    image->raycastTarget = false;
    return image;
}

std::string PawnSprite(int seat, int facing) {
    // Facings run from 1 to 4, and anything else falls back to down. A seat without a look is
    // drawn Red, so facing 3 then gives board/pawn-Red-up.
    static const char* const kFacing[] = {"down", "right", "left", "up", "down"};
    const SeatLook* look = SeatLookOf(seat);
    return std::string("board/") + "pawn-" + (look ? look->colorWord : "Red") + "-" +
           kFacing[facing >= 1 && facing <= 4 ? facing : 4];
}

// Board positions count in tile steps from the board's origin: a tile at (2, -1) lands at (104,
// -62), from 2 * 52 and -10 - 52.
engine::Vector2 TilePoint(const BoardTile& t) {
    return {kBoardOrigin.x + t.position.x * kTileStep, kBoardOrigin.y + t.position.y * kTileStep};
}

// Fills one player's row on the set-up page; the parts hang from the row's own transform.
// SeatLookOf must have an entry for seat, as the default name and colour come from it. The dialog
// is shared by the rows, so each row just keeps a pointer to it.
void BuildRow(OfflinePlayer* row, engine::Transform* parent, int seat, OfflineChangeName* dialog) {
    engine::Transform* r = row->transform();
    (void)parent;
    const SeatLook* look = SeatLookOf(seat);
    row->playerName = look->defaultName;
    row->playerNameUsed = look->defaultName;
    row->color = look->colorWord;
    row->playerObj = row->gameObject();
    auto* avatar = UiObject("Avatar", r, {-250, 0}, {44, 44})->AddComponent<engine::Image>();
    avatar->preserveAspect = true;
    row->avatar = avatar;
    row->textName = Label(r, "Name", "", {-90, 0}, {240, 40}, 22, look->color);
    row->bButton = ButtonObject(r, "Boy", Say("پسر", "Boy"), {60, 0},
                                [row] { row->ChangeAvatarBoy(); }, {80, 40});
    row->gButton = ButtonObject(r, "Girl", Say("دختر", "Girl"), {60, 0},
                                [row] { row->ChangeAvatarGirl(); }, {80, 40});
    // No click handler here: the Toggle on the same object takes the press and reports it through
    // onValueChanged.
    GameObject* botObject = ButtonObject(r, "Bot", Say("ربات", "Bot"), {150, 0}, {}, {80, 40});
    auto* toggle = botObject->AddComponent<engine::Toggle>();
    // A mark beside the switch shows while it is on.
    auto* mark =
        UiObject("On", botObject->transform(), {-32, 12}, {14, 14})->AddComponent<engine::Image>();
    mark->SetColor({0.2f, 0.8f, 0.2f, 1});
    mark->raycastTarget = false;
    toggle->graphic = mark;
    toggle->onValueChanged.AddListener(row, [row](bool) { row->BotActive(); });
    row->bot = toggle;
    row->changeName = dialog;
    ButtonObject(r, "Rename", Say("نام", "Name"), {240, 0}, [row] { row->GoToChangeName(); },
                 {80, 40});
}

}  // namespace

// Where a seat's pawn stands on a tile; an invalid tile gives (0, 0). On the home tile the pawns
// spread into a column so that none hides another: seat 0 stands 35 below the usual point, seat 1
// stands 21 below.
engine::Vector2 OfflineView::PawnPoint(int seat, int tile) const {
    const BoardModel& b = loop->board().Board();
    if (!b.Valid(tile)) return {};
    engine::Vector2 at = TilePoint(b[tile]);
    if (tile == loop->HomeTile()) at.y += 14.f * static_cast<float>(seat) - 35.f;
    return at;
}

// Plays a seat's latest move on its pawn. The view keeps the last glide count it saw in glides_,
// so a second glide to the same tile or with the same clip is still noticed. If the count rises
// more than once between two frames, the pawn heads straight for the latest tile.
void OfflineView::FollowGlide(int s) {
    const auto i = static_cast<std::size_t>(s);
    moveOffilen* seat = loop->players[i];
    engine::GameObject* pawn = pawns[i].TryGet();
    if (!seat || !pawn) return;
    // The seat's clip plays again with each glide (a step hops each time) and when it changes.
    const bool glided = seat->glides != glides_[i];
    if (glided || seat->clip != clips_[i]) {
        clips_[i] = seat->clip;
        if (auto* anim = pawn->GetComponent<engine::Animation>(); anim && anim->GetClip(seat->clip))
            anim->Play(seat->clip);
    }
    if (!glided) return;
    glides_[i] = seat->glides;
    auto* rt = pawn->GetComponent<engine::RectTransform>();
    // The pawn's place at this moment, which may be midway on an older glide: the new one goes on
    // from there.
    const engine::Vector2 from = rt->anchoredPosition();
    const engine::Vector2 to = PawnPoint(s, seat->glideTile);
    // A new glide or a placement replaces the glide under way, so none lands a reset pawn
    // back on the board.
    engine::DOKill(rt);
    int facing = 4;
    if (seat->glideSeconds > 0) {
        const float dx = to.x - from.x, dy = to.y - from.y;
        // The longer axis decides the look, and a tie goes to the vertical: (52, 0) faces right
        // (1), (-52, 52) faces up (3), and (0, -52) keeps 4, down.
        if (std::abs(dx) > std::abs(dy))
            facing = dx > 0 ? 1 : 2;
        else if (dy > 0)
            facing = 3;
        engine::DOAnchorPos(rt, to, static_cast<float>(seat->glideSeconds));
    } else {
        rt->SetAnchoredPosition(to);
    }
    if (engine::Transform* body = pawn->transform()->Find("Body"))
        if (auto* image = body->GetComponent<engine::Image>())
            image->SetSprite(Art(PawnSprite(s, facing)));
}

// Takes a tree from its tile to the middle and back. r is a copy, so a newer reveal in the loop
// can't change it midway; Update stops the old run before it starts another.
engine::Routine OfflineView::PlayReveal(OfflineReveal r) {
    engine::GameObject* o = reveal.TryGet();
    if (!o) co_return;
    auto* rt = o->GetComponent<engine::RectTransform>();
    engine::Transform* tr = o->transform();
    // Stopping the old routine doesn't stop the tweens it started, so they are killed here, before
    // position, scale and alpha are reset. A leftover one would pull the tree away from its
    // starting state.
    engine::DOKill(rt);
    engine::DOKill(tr);
    if (revealTree) engine::DOKill(revealTree.Get());
    if (revealPicture) engine::DOKill(revealPicture->transform());
    const BoardModel& b = loop->board().Board();
    if (!b.Valid(r.tile)) {
        o->SetActive(false);
        co_return;
    }
    const engine::Vector2 at = TilePoint(b[r.tile]);
    const int tree = b[r.tile].tree;
    rt->SetAnchoredPosition(at);
    tr->SetLocalScale({1, 1, 1});
    // The same remainder by 13 as on the board tiles, so the lifted tree looks like the one it
    // came from: tree 14 shows art 1 in both places.
    revealTree->SetSprite(Art(BoardArtAddress("tree", tree >= 0 ? tree % 13 : 0)));
    revealTree->SetAlpha(1);
    revealPicture->SetSprite(r.picture >= 0 ? Art(BoardArtAddress("treasure", r.picture))
                                            : engine::SpritePtr{});
    revealPicture->gameObject()->SetActive(false);
    revealGlow->gameObject()->SetActive(r.kind == OfflineReveal::Kind::Right);
    o->SetActive(true);
    // The tree swells, lifts to the middle, opens on its picture, holds, and goes back.
    engine::DOScale(tr, 1.25f, 0.2f);
    co_await engine::WaitForSeconds(0.45);
    engine::DOAnchorPos(rt, kRevealPoint, 1.0f);
    engine::DOScale(tr, kRevealScale, 1.0f);
    co_await engine::WaitForSeconds(1.0);
    engine::DOFade(revealTree.Get(), 0, 0.4f);
    revealPicture->gameObject()->SetActive(true);
    revealPicture->transform()->SetLocalScale({0.2f, 0.2f, 1});
    engine::DOScale(revealPicture->transform(), 1.0f, 0.35f);
    // By now 0.45 + 1.0 s have gone by. With r.seconds at 4 the picture holds for 4 - 0.5 - 1.45 =
    // 2.05 s, and the whole reveal ends at 4 s. Below 1.95 the hold drops out and the reveal still
    // takes 1.95 s.
    const double opened = 1.45, closing = 0.5;
    if (r.seconds - closing > opened) co_await engine::WaitForSeconds(r.seconds - closing - opened);
    engine::DOScale(revealPicture->transform(), 0.0f, 0.3f);
    engine::DOFade(revealTree.Get(), 1, 0.3f);
    engine::DOAnchorPos(rt, at, static_cast<float>(closing));
    engine::DOScale(tr, 1.0f, static_cast<float>(closing));
    co_await engine::WaitForSeconds(closing);
    o->SetActive(false);
}

// Carries a won card from the pile to its seat in 2 s: half a second up, a second held, half a
// second away.
engine::Routine OfflineView::FlyCard(OfflineCardFlight f) {
    engine::Image* card = flyingCard.TryGet();
    if (!card) co_return;
    auto* rt = card->GetComponent<engine::RectTransform>();
    engine::Transform* tr = card->transform();
    engine::DOKill(rt);
    engine::DOKill(tr);
    const auto seat = static_cast<std::size_t>(f.seat);
    // The range test comes first, so cards is read just for a real seat. A bad seat also hides the
    // card that a flight cut short may have left on screen.
    if (f.seat < 0 || f.seat >= kOfflineSeats || !cards[seat]) {
        card->gameObject()->SetActive(false);
        co_return;
    }
    card->SetSprite(Art(BoardArtAddress("card-face", f.picture)));
    rt->SetAnchoredPosition(pilePoint);
    tr->SetLocalScale({1, 1, 1});
    card->gameObject()->SetActive(true);
    // Lifted beside the board, then off to the seat's cards, shrinking.
    engine::DOAnchorPos(rt, kLiftedCardPoint, 0.5f);
    engine::DOScale(tr, 2.2f, 0.5f);
    co_await engine::WaitForSeconds(1.5);
    // The counter and the card have the same parent, so the counter's anchored position can serve
    // as the target as it is. At 0.3 the 40 by 57 card shrinks to about 12 by 17, the size of a
    // won-card mark.
    const engine::Vector2 to =
        cards[seat]->GetComponent<engine::RectTransform>()->anchoredPosition();
    engine::DOAnchorPos(rt, to, 0.5f);
    engine::DOScale(tr, 0.3f, 0.5f);
    co_await engine::WaitForSeconds(0.5);
    card->gameObject()->SetActive(false);
}

// While rolling, the dice show passing faces; afterwards the loop's own numbers show for as long
// as the move says so. A number outside 1 to 6 hides its die, and a die no longer free is drawn at
// 0.4.
void OfflineView::ShowDice() {
    const bool rolling = loop->dice3d;
    const bool shown = rolling || (loop->move && loop->move->diceShown);
    tumble_ = rolling ? tumble_ + engine::Time::deltaTime() : 0;
    // A face every tenth of a second while tumbling, the dice out of step (no draw from the
    // game's random source: the view must not change what the dice roll).
    const int step = static_cast<int>(tumble_ * 10);
    // At 0.75 s the step is 7: the first die shows 1 + 7 % 6 = 2, the second 1 + 38 % 6 = 3.
    // Multiplying by 5 goes back by one modulo 6, so one die counts up while the other counts
    // down.
    const std::array<std::pair<int, bool>, 2> faces{
        std::pair{rolling ? 1 + step % 6 : loop->dice.diceNumber1,
                  rolling || loop->dice.dice1Status},
        std::pair{rolling ? 1 + (step * 5 + 3) % 6 : loop->dice.diceNumber2,
                  rolling || loop->dice.dice2Status}};
    for (std::size_t k = 0; k < dice.size(); ++k) {
        engine::Image* die = dice[k].TryGet();
        if (!die) continue;
        const auto [face, free] = faces[k];
        const bool show = shown && face >= 1 && face <= 6;
        if (die->gameObject()->activeSelf() != show) die->gameObject()->SetActive(show);
        if (!show) continue;
        if (diceFaces_[k] != face) {
            diceFaces_[k] = face;
            die->SetSprite(Art(std::string("dice/") + "Dice0-" + std::to_string(face)));
        }
        die->SetAlpha(free ? 1.0f : 0.4f);
    }
}

// Copies the loop's state to the screen once a frame and writes no field of the loop. Before a
// loop is set it does nothing; a seat without a mover or pawn is passed over.
void OfflineView::Update() {
    if (!loop) return;
    ShowDice();
    const BoardModel& b = loop->board().Board();
    for (int i = 0; i < b.size() && i < static_cast<int>(lit.size()); ++i) {
        if (auto& l = lit[static_cast<std::size_t>(i)]) {
            if (l->activeSelf() != b[i].pathActivate) l->SetActive(b[i].pathActivate);
        }
    }
    for (int s = 0; s < kOfflineSeats; ++s) {
        moveOffilen* seat = loop->players[static_cast<std::size_t>(s)];
        auto& pawn = pawns[static_cast<std::size_t>(s)];
        if (!seat || !pawn) continue;
        // Activity is set before the glide is followed, so a pawn that appears this frame is
        // already active when its clip plays.
        pawn->SetActive(seat->shown);
        FollowGlide(s);
        if (auto& n = names[static_cast<std::size_t>(s)]) {
            // Escaped before the comparison because the label holds the escaped text; comparing
            // the raw name would set a name with tags anew each frame.
            const std::string name = engine::RtlText::EscapeTags(loop->SeatName(s));
            if (n->text() != name) n->SetText(name);
            // The turn start dims every seat's look but the one on turn.
            const bool dimmed = loop->turnsStarted > 0 && s != loop->turn;
            n->SetColor(dimmed ? kDimmedName : engine::Color::White());
            auto* plate = n->transform()->parent()->GetComponent<engine::RectTransform>();
            const bool home = seat->currentPosition() == loop->HomeTile();
            if (plate) plate->SetAnchoredPosition(home ? kNameBesideHome : kNameOverHead);
        }
        if (auto& c = cards[static_cast<std::size_t>(s)]) c->SetText(seat->sumTrueAnswer);
        for (int k = 0; k < kOfflineCardsToWin; ++k) {
            if (auto& mark = wonCards[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)])
                mark->SetAlpha(k < seat->trueAnswer ? 1.0f : 0.25f);
        }
    }
    // -1 stands for no sought card and hides it. sought_ keeps the last value, so the sprite is
    // looked up on a change, not each frame.
    const int sought = loop->allCanvas ? loop->SoughtPicture() : -1;
    if (soughtCard && sought != sought_) {
        sought_ = sought;
        soughtCard->gameObject()->SetActive(sought >= 0);
        if (sought >= 0) soughtCard->SetSprite(Art(BoardArtAddress("card-face", sought)));
    }
    // The serial, not the content, tells a new reveal, so the same tree shown twice in a row plays
    // twice. It is stored before the start, so the next frame doesn't begin the same reveal again.
    if (loop->reveal.serial != revealSerial_) {
        revealSerial_ = loop->reveal.serial;
        if (revealRun_.IsRunning()) StopCoroutine(revealRun_);
        revealRun_ = StartCoroutine(PlayReveal(loop->reveal));
    }
    if (loop->cardFlight.serial != flightSerial_) {
        flightSerial_ = loop->cardFlight.serial;
        if (flightRun_.IsRunning()) StopCoroutine(flightRun_);
        flightRun_ = StartCoroutine(FlyCard(loop->cardFlight));
    }
    if (rollButton) rollButton->SetActive(loop->diceRoll);
    if (hint) hint->SetActive(loop->hint);
    if (turnLabelObject) turnLabelObject->SetActive(loop->yourTurn);
    const std::string turnText = engine::RtlText::EscapeTags(loop->turnText);
    if (turnLabel && turnLabel->text() != turnText) turnLabel->SetText(turnText);
    if (turnLabel) turnLabel->SetColor(loop->turnColor);
    const std::string status = engine::RtlText::EscapeTags(loop->turnStatus);
    if (turnStatus && turnStatus->text() != status) turnStatus->SetText(status);
    if (turnStatus) turnStatus->SetColor(loop->turnColor);
    if (blackPage) blackPage->SetActive(loop->blackPage);
    if (seeTreeName) {
        const std::string name = engine::RtlText::EscapeTags(loop->textSeeTree);
        if (seeTreeName->text() != name) seeTreeName->SetText(name);
        seeTreeName->SetColor(loop->seeTreeColor);
    }
    if (winner) winner->SetActive(loop->winner);
}

// root takes the game, the page and the dialogs; menuRoot takes the button that opens the page.
// menu and bots may be null: without a menu the page's error panels stay empty, without bots a
// decision component is added. Siblings are drawn in the order they are made, so moving a block
// changes what covers what.
OfflineSceneObjects BuildOfflineScene(engine::Transform* root, engine::GameObject* menuRoot,
                                      MenuManager* menu, OfflineBotMoves* bots) {
    OfflineSceneObjects o;
    // Static because the page is handed a pointer to it that must outlast this call; repeated
    // builds share the one server.
    static SessionFeeServer feeServer;

    // The board and its seats.
    GameObject* gameRoot = scenekit::Cover(root, "OfflineGame", "boot/veil");
    // Opaque: the board hides the boot screen and the menu behind it.
    auto* ground = gameRoot->GetComponent<engine::Image>();
    ground->SetSprite(nullptr);
    ground->SetColor({0.08f, 0.2f, 0.12f, 1});
    engine::Transform* g = gameRoot->transform();
    // The managers stay active while their screens are hidden, so the scene finds them.
    GameObject* managers = GameObject::Create("GameManagerOffline");
    auto* loop = managers->AddComponent<GameManagerOffline>();
    o.loop = loop;
    std::array<moveOffilen*, kOfflineSeats> seats{};
    for (int s = 0; s < kOfflineSeats; ++s) {
        seats[static_cast<std::size_t>(s)] =
            GameObject::Create("Seat" + std::to_string(s), managers->transform())
                ->AddComponent<moveOffilen>();
    }
    // A board that fails to load is replaced by a default BoardModel, and the tile loop below
    // follows whatever size that has. Bind comes before the bot decision, the view and the tiles,
    // which all work from the loop.
    auto board = LoadBoard("offline");
    loop->Bind(board.value_or(BoardModel{}), seats, bots);
    if (!bots) {
        // The shared bot decision plays the bot seats unless the caller brings its own.
        auto* decision = managers->AddComponent<OfflineBotDecision>();
        decision->Bind(loop);
        loop->SetBots(decision);
    }
    // The view sits with the managers, not under gameRoot, so hiding the board doesn't switch the
    // view off with it.
    auto* view = managers->AddComponent<OfflineView>();
    view->loop = loop;
    o.view = view;
    const BoardModel& b = loop->board().Board();
    for (int i = 0; i < b.size(); ++i) {
        GameObject* tile = UiObject("Tile" + std::to_string(i + 1), g, TilePoint(b[i]), {48, 48});
        // Made without ArtImage, so it stays a raycast target and the tile's Button gets the tap.
        auto* image = tile->AddComponent<engine::Image>();
        // Home wins over key, and the plain tiles cycle through three arts: indices 0, 1, 2, 3
        // give 1, 2, 3, 1.
        image->SetSprite(Art(b[i].homeLocation  ? "board/home"
                             : b[i].keyLocation ? "board/key"
                                                : BoardArtAddress("tile", 1 + i % 3)));
        view->tiles.emplace_back(image);
        GameObject* lit = UiObject("Lit", tile->transform(), {0, 0}, {54, 54});
        ArtImage(lit, "board/tile-highlight");
        lit->SetActive(false);
        view->lit.emplace_back(lit);
        if (b[i].tree >= 0) {
            ArtImage(UiObject("Tree", tile->transform(), {0, 12}, {40, 46}),
                     BoardArtAddress("tree", b[i].tree % 13))
                ->preserveAspect = true;
        }
        auto* button = tile->AddComponent<engine::Button>();
        const int index = i;
        // Reads the board at the time of the tap, not as it was when built. While the move has
        // keyPositionActivate set, a tap on a tile with a tree goes to TreeTap, unless that tile's
        // path is lit; then, as at other times, it is a plain tile tap.
        button->onClick.AddListener([loop, index] {
            const BoardModel& model = loop->board().Board();
            const int tree = model[index].tree;
            if (tree >= 0 && loop->move && loop->move->keyPositionActivate &&
                !model[index].pathActivate) {
                loop->TreeTap(tree);
            } else {
                BoardServices services;
                services.seat = loop;
                TapTile(loop->board(), index, services);
            }
        });
    }
    for (int s = 0; s < kOfflineSeats; ++s) {
        const SeatLook* look = SeatLookOf(s);
        GameObject* pawn = UiObject("Pawn" + std::to_string(s), g, {0, 0}, {30, 38});
        // The child must be called Body: the clips and FollowGlide find it by that name.
        ArtImage(UiObject("Body", pawn->transform(), {0, 0}, {30, 38}), PawnSprite(s, 4))
            ->preserveAspect = true;
        AddPawnClips(pawn);
        GameObject* plate = UiObject("Name", pawn->transform(), kNameOverHead, {84, 14});
        plate->AddComponent<engine::Image>()->SetColor({0.1f, 0.08f, 0.06f, 0.75f});
        view->names[static_cast<std::size_t>(s)] =
            Label(plate->transform(), "Text", "", {0, 0}, {84, 22}, 11);
        pawn->SetActive(false);
        view->pawns[static_cast<std::size_t>(s)] = pawn;
        // Counters stand 144 apart, with their marks to the right, 14 apart: seat 1 has its
        // counter at x = -236 and its first mark at -210.
        const engine::Vector2 counter{-380.f + 144.f * static_cast<float>(s), 262};
        view->cards[static_cast<std::size_t>(s)] =
            Label(g, "Cards" + std::to_string(s), "0", counter, {60, 30}, 20, look->color);
        for (int k = 0; k < kOfflineCardsToWin; ++k) {
            GameObject* mark =
                UiObject("WonCard", g, {counter.x + 26.f + 14.f * static_cast<float>(k), counter.y},
                         {12, 17});
            view->wonCards[static_cast<std::size_t>(s)][static_cast<std::size_t>(k)] =
                ArtImage(mark, "board/card-back");
        }
    }
    // The pile beside the board, the sought card on top.
    view->pilePoint = {-340, 60};
    ArtImage(UiObject("Pile", g, {view->pilePoint.x + 3, view->pilePoint.y - 3}, kCardSize),
             "board/card-back");
    view->soughtCard = ArtImage(UiObject("Sought", g, view->pilePoint, kCardSize), "");
    view->soughtCard->gameObject()->SetActive(false);
    view->turnLabelObject = UiObject("yourTurn", g, {0, 225}, {420, 40});
    view->turnLabel = Label(view->turnLabelObject->transform(), "Text", "", {0, 0}, {420, 40}, 28);
    view->turnStatus = Label(g, "turnStatus", "", {290, -270}, {220, 30}, 20);
    for (std::size_t k = 0; k < view->dice.size(); ++k) {
        GameObject* die =
            UiObject("Die" + std::to_string(k + 1), g, {k == 0 ? -28.f : 28.f, -222}, {44, 44});
        view->dice[k] = ArtImage(die, "dice/Dice0-1");
        die->SetActive(false);
    }
    view->rollButton = ButtonObject(g, "diceRoll", Say("پرتاب تاس", "Roll"), {0, -270},
                                    [loop] { loop->DiceRoll(); }, {180, 50});
    view->hint = Label(g, "hint", Say("درخت را حدس بزن", "Guess a tree"), {0, 190}, {420, 30}, 22)
                     ->gameObject();
    // Opaque black over the board made before it, so that the other players see nothing while the
    // phone changes hands, until the button is pressed.
    GameObject* privacy = scenekit::Cover(g, "blackPage", "boot/veil");
    privacy->GetComponent<engine::Image>()->SetSprite(nullptr);
    privacy->GetComponent<engine::Image>()->SetColor(engine::Color::Black());
    view->seeTreeName = Label(privacy->transform(), "textSeeTree", "", {0, 60}, {500, 50}, 34);
    Label(privacy->transform(), "Text", Say("فقط این بازیکن نگاه کند", "Only this player looks"),
          {0, 10}, {500, 40}, 24);
    ButtonObject(privacy->transform(), "SeeTree", Say("دیدن درخت", "See the tree"), {0, -60},
                 [loop] { loop->SeeTree(); });
    view->blackPage = privacy;
    // Above the board and its labels: the reveal and the flying card.
    GameObject* reveal = UiObject("Reveal", g, {0, 0}, {48, 48});
    view->revealGlow =
        ArtImage(UiObject("Glow", reveal->transform(), {0, 0}, {80, 80}), "board/reveal-glow");
    view->revealTree =
        ArtImage(UiObject("Tree", reveal->transform(), {0, 4}, {40, 46}), "board/tree");
    view->revealTree->preserveAspect = true;
    view->revealPicture =
        ArtImage(UiObject("Picture", reveal->transform(), {0, 0}, {34, 34}), "board/treasure-0");
    reveal->SetActive(false);
    view->reveal = reveal;
    view->flyingCard = ArtImage(UiObject("FlyingCard", g, view->pilePoint, kCardSize), "");
    view->flyingCard->gameObject()->SetActive(false);
    GameObject* banner = Panel(g, "winner", "", {0, 0}, {520, 240});
    auto* end = banner->AddComponent<EndGameOffline>();
    end->winer = Label(banner->transform(), "winer", "", {0, 40}, {480, 50}, 34);
    view->winner = banner;
    loop->winnerBanner = end;

    // The set-up page, above the menu and the boot screen (the boot's offline entry opens it).
    engine::Transform* m = menuRoot->transform();
    GameObject* pageObject =
        Panel(root, "offlinePage", Say("بازی آفلاین", "Offline game"), {0, 0}, {720, 520});
    // On an object of its own, so the page's logic stays active while its panel is closed.
    auto* page = GameObject::Create("OfflineMode")->AddComponent<OfflineMode>();
    o.page = page;
    page->offlinePage = pageObject;
    page->menu = menuRoot;
    page->game = gameRoot;
    // The hub's error panels may come later in the scene: the builder sets them when it has.
    page->error = menu ? menu->error : engine::Ref<GameObject>();
    page->errorNakama = menu ? menu->errorNakama : engine::Ref<GameObject>();
    page->SetTable(loop);
    page->SetFeeServer(&feeServer);
    engine::Transform* p = pageObject->transform();
    HideButton(pageObject, p, "Close", "X", {330, 230}, {48, 48});
    GameObject* sumChange = UiObject("sumChange", p, {0, 0}, {700, 460});
    page->sumChange = sumChange;
    Label(sumChange->transform(), "Title", Say("تعداد بازیکن", "Players"), {0, 90}, {400, 40}, 26);
    page->sum = Label(sumChange->transform(), "sum", "2", {0, 30}, {100, 50}, 34);
    ButtonObject(sumChange->transform(), "Plus", "+", {110, 30}, [page] { page->ChangeSumPlus(); },
                 {60, 50});
    ButtonObject(sumChange->transform(), "Dec", "-", {-110, 30}, [page] { page->ChangeSumDec(); },
                 {60, 50});
    ButtonObject(sumChange->transform(), "Next", Say("ادامه", "Next"), {0, -60},
                 [page] { page->GotoPlayer(); });
    page->resume = ButtonObject(sumChange->transform(), "Resume", Say("ادامه بازی", "Resume"),
                                {0, -130}, [page] { page->ResumeGame(); });
    page->resume->SetActive(false);
    page->onlineButton =
        Label(sumChange->transform(), "onlineButton",
              Say("بدون اتصال به سرور", "Playing without the server"), {0, -190}, {400, 30}, 18)
            ->gameObject();
    page->onlineButton->SetActive(false);

    GameObject* players = UiObject("players", p, {0, 0}, {700, 460});
    page->players = players;
    // Made under root after the page, so it opens above it, and before the rows, as each of them
    // is given the dialog.
    GameObject* dialogObject = Panel(root, "changeName", Say("نام بازیکن", "Player name"));
    auto* dialog = dialogObject->AddComponent<OfflineChangeName>();
    GameObject* field = UiObject("input", dialogObject->transform(), {0, 10}, {400, 50});
    field->AddComponent<engine::Image>();
    auto* input = field->AddComponent<engine::InputField>();
    input->textComponent =
        scenekit::AddLabel(UiObject("Text", field->transform(), {0, 0}, {380, 44}), "", 22,
                           engine::Color::Black(), engine::TextAnchor::MiddleLeft);
    dialog->input = input;
    ButtonObject(dialogObject->transform(), "OK", Say("تایید", "OK"), {0, -70},
                 [dialog] { dialog->ChangeName(); }, {200, 50});
    for (int s = 0; s < kOfflineSeats; ++s) {
        GameObject* rowObject = UiObject("Player" + std::to_string(s), players->transform(),
                                         {0, 160.f - 56.f * static_cast<float>(s)}, {660, 50});
        auto* row = rowObject->AddComponent<OfflinePlayer>();
        BuildRow(row, players->transform(), s, dialog);
        page->player[static_cast<std::size_t>(s)] = row;
    }
    ButtonObject(players->transform(), "Back", Say("بازگشت", "Back"), {-130, -200},
                 [page] { page->BackToSum(); }, {200, 50});
    ButtonObject(players->transform(), "Play", Say("شروع (۵۰ سکه)", "Play (50 coins)"), {130, -200},
                 [page] { page->StartGame(); }, {200, 50});
    players->SetActive(false);

    page->exit = Panel(root, "offlineExit",
                       Say("از بازی خارج می‌شوید؟", "Leave the game?"));
    ButtonObject(page->exit->transform(), "Leave", Say("خروج", "Leave"), {-120, -60},
                 [page] { page->ExitGame(); }, {200, 50});
    HideButton(page->exit.Get(), page->exit->transform(), "Stay", Say("ماندن", "Stay"), {120, -60},
               {200, 50});
    // Made after blackPage, so it lies above that cover and leaving stays possible while the board
    // is hidden.
    ButtonObject(g, "Exit", Say("خروج", "Exit"), {-330, -270}, [page] { page->ShowExitGame(); },
                 {120, 44});
    ButtonObject(banner->transform(), "Leave", Say("خروج", "Leave"), {0, -60},
                 [page] { page->ExitGame(); }, {200, 50});
    // Hidden once they are filled. The view turns the banner and the cover on by the loop's flags,
    // while the game root is left to the page, which holds it as game.
    banner->SetActive(false);
    privacy->SetActive(false);
    gameRoot->SetActive(false);

    o.menuButton = ButtonObject(m, "OfflineButton", Say("بازی آفلاین", "Offline"), {0, 95},
                                [page] { page->ShowOffline(); }, {200, 44});
    return o;
}

}  // namespace forest
