#include "app/scenes/TutorialScene.h"

#include <optional>
#include <string>
#include <vector>

#include "app/scenes/BoardArt.h"
#include "app/scenes/MatchBoardView.h"
#include "app/scenes/MatchScene.h"
#include "app/scenes/SceneKit.h"
#include "board/TutorialTiles.h"
#include "core/LoadServices.h"
#include "engine/Collider2D.h"
#include "engine/Image.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/RtlText.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"
#include "engine/Typewriter.h"
#include "offline/DialogManager.h"
#include "offline/DialogManagerMenu.h"
#include "offline/TutorialBoardLink.h"
#include "offline/TutorialManager.h"
#include "ui/MenuManager.h"

namespace forest {

// The tutorial's own objects that live as long as the scene: its match state, the board view
// over it, the links the script and the hints talk through. Shows the board's world (and hands
// it the screen) while the tutorial root is active.
class TutorialScreen : public engine::Behaviour {
  public:
    // The tutorial match: the local player always on turn.
    class LocalTurn final : public MatchTurnView {
      public:
        // Both names are "me", so a check of the turn against the local user holds throughout.
        // They must match the first player and the turn set in TutorialMatch.
        std::string Turn() const override { return "me"; }
        std::string LocalUserName() const override { return "me"; }
    };
    // The scripted opponent is moved by the same ClientMove component as a remote player, but its
    // side effects have nowhere to go here. The commands do nothing, and ItemOn answers false so
    // that no item is ever found on a tile.
    class OpponentLinks final : public RemoteMoveLinks {
      public:
        void SendOwnPawnHome() override {}
        void SendSeatHome(int) override {}
        void ShakeCamera() override {}
        void ZoomOut() override {}
        void ShowOpponentHint() override {}
        void UpTree(int) override {}
        bool ItemOn(int) const override { return false; }
        void CollectItem(int, Profile*) override {}
    };
    // Remembers the opponent's tile and nothing more. The value is a board index, not a tile id,
    // and stays kNoTile until BuildTutorialScene puts it on the start tile.
    class OpponentSeat final : public SeatRecord {
      public:
        int tile = kNoTile;
        int CurrentTile() const override { return tile; }
        void SetCurrentTile(int t) override { tile = t; }
        void LandedOnTree(int, bool) override {}
        void PlayRemainingDie() override {}
    };
    // Lets the hints reach the menu through the LobbyMenu interface. The menu and its profile may
    // both be missing, in which case the calls do nothing.
    class Lobby final : public LobbyMenu {
      public:
        MenuManager* menu = nullptr;
        void ShowPlayButtons() override {
            if (menu) menu->ShowPlayButtons();
        }
        void HideProfile() override {
            if (menu && menu->profile) menu->profile->SetActive(false);
        }
    };

    BoardState* match = nullptr;  // the match screen's board state
    LocalTurn turn;
    OpponentLinks opponentLinks;
    OpponentSeat opponentSeat;
    Lobby lobby;
    // Handed out by address to the script, so it has to stay a member of this component and must
    // not be replaced by a temporary.
    TutorialBoardLink link;
    engine::Ref<engine::GameObject> world;  // the match screen's root
    engine::Ref<Key> key;                   // the tutorial's own
    engine::Ref<Profile> opponentPanel;     // the scripted opponent's seat panel
    // A template that stays unchanged: each enabling sends a fresh copy to the board, so a second
    // run begins from the same deal as the first.
    MatchState deal;

  protected:
    // The pointers and references stay empty until the board part of BuildTutorialScene has run,
    // so being enabled earlier, or after a failed load, changes nothing. Once they are set, the
    // order matters: deal, then the deck's faces, then the seat, and the world last, so the board
    // is never shown with the previous state.
    void OnEnable() override {
        // The deal goes onto the board through its command path before the board shows.
        if (match) match->Apply(SetMatchFields{std::make_shared<MatchState>(deal)});
        // The deal's pictures go onto the tutorial deck's faces.
        if (Key* k = key.TryGet()) k->StartGame();
        // The opponent is seated from the start, as a match seats its players.
        if (Profile* p = opponentPanel.TryGet()) {
            // Reads the last entry of deal.Pos, which must not be empty. That holds because the
            // build fills `deal` before it sets `opponentPanel`.
            p->SetName(scenekit::Say("رقیب", "Rival"), deal.Pos.back(), "");
            p->gameObject()->SetActive(true);
        }
        if (world) world->SetActive(true);
    }
    void OnDisable() override {
        // The seat panel and the world belong to the match screen, so both are put away when the
        // tutorial closes.
        if (Profile* p = opponentPanel.TryGet()) p->gameObject()->SetActive(false);
        if (world) world->SetActive(false);
    }
};

}  // namespace forest

namespace forest::scenes {
namespace {

using engine::GameObject;
using scenekit::ButtonObject;
using scenekit::Label;
using scenekit::Panel;
using scenekit::UiObject;

// The speakers' faces, in speaker order.
constexpr const char* kPortraits[] = {"Boy-Yellow", "Girl-Purple", "Boy-Red", "Girl-Blue"};

using scenekit::Say;

// Returns the reference so that an object can be created, hidden and stored in one expression. The
// pointer must not be null.
engine::Ref<GameObject> Hidden(GameObject* o) {
    o->SetActive(false);
    return engine::Ref<GameObject>(o);
}

// The tutorial's deal: the deck seeks picture 12 first, which tree 0 hides.
MatchState TutorialMatch() {
    MatchState m;
    m.Pos = {"me", "tutorial"};
    m.turn = "me";
    // Equal, entry by entry, to the `box` list built below: t = 0 gives 12, t = 1 gives 13 % 13 =
    // 0 and t = 12 gives 24 % 13 = 11. Entry 0 has to agree in both, because step 6 of the script
    // is attached to the controller's box 0.
    m.image = {12, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (int t = 0; t < 13; ++t) m.box.push_back((t + 12) % 13);
    m.matchId = "tutorial";
    return m;
}

// A ButtonTile with `step` on `object`, tappable there.
void TapStep(GameObject* object, int step) {
    // Callers pass lookup results straight in, so a tile that was not found simply gets no tap
    // target.
    if (!object) return;
    // An existing collider keeps its size; the 0.9 square is only for objects that have none.
    if (!object->GetComponent<engine::BoxCollider2D>())
        object->AddComponent<engine::BoxCollider2D>()->size = {0.9f, 0.9f};
    // Adds a new ButtonTile on every call, so an object named in two steps carries two of them,
    // each with its own step.
    object->AddComponent<ButtonTile>()->step = step;
}

// A world-space pointer over a tile, hidden.
engine::Ref<GameObject> Arrow(const char* name, GameObject* world, const BoardPoint& at) {
    GameObject* o = GameObject::Create(name, world->transform());
    // Floats 0.8 above the tile's point, and sorting order 20 draws it over the opponent's pawn,
    // which uses 4.
    o->transform()->SetPosition({at.x, at.y + 0.8f, at.z - 0.5f});
    auto* sprite = o->AddComponent<engine::SpriteRenderer>();
    sprite->size = {0.5f, 0.5f};
    sprite->sortingOrder = 20;
    sprite->SetSpriteAddress("board/tile-highlight");  // no arrow art yet
    return Hidden(o);
}

// Makes a second Key beside the match's own, parented to the match world so that it is hidden and
// shown with it. It shares the match's state, peers and controller but works on the tutorial's
// deck, which must hold at least 13 cards.
Key* TutorialKey(GameObject* world, BoardState& state, TurnPeers& peers, move* controller,
                 CardManager* deck, const engine::Camera* camera) {
    GameObject* keyObject = GameObject::Create("KeyTutorial", world->transform());
    auto* key = keyObject->AddComponent<Key>();
    key->hint = Hidden(GameObject::Create("Hint", keyObject->transform()));
    key->showBoxTrue = Hidden(GameObject::Create("RightBanner", keyObject->transform()));
    key->showBoxFalse = Hidden(GameObject::Create("WrongBanner", keyObject->transform()));
    key->opponentHint = Hidden(GameObject::Create("OpponentHint", keyObject->transform()));
    key->controller = engine::Ref<move>(controller);
    key->Bind(&state, &peers);
    // Appends the cards in reverse: allCards gets the deck's card 12 first and card 0 last, so on
    // an empty list entry k is card 12 - k.
    for (int i = 12; i >= 0; --i)
        key->allCards.emplace_back(deck->cards[static_cast<std::size_t>(i)].TryGet());
    LoadKeyArt(*key);
    // Must follow the lines that create the banners, since it works on objects the key already
    // holds.
    DressResultBanners(*key, *camera);
    return key;
}

void BuildLobbyHints(GameObject* menuRoot, MenuManager* menu, TutorialScreen* screen,
                     TutorialSceneObjects& o) {
    (void)menu;
    const char* names[] = {"king", "princes", "red", "blue"};
    // The lobby's hints on the main menu.
    engine::Transform* m = menuRoot->transform();
    auto* hints = menuRoot->AddComponent<DialogManagerMenu>();
    o.hints = hints;
    // If the lines cannot be loaded, the hints keep the dialog they were created with and the rest
    // is still built.
    if (auto lines = LoadDialog("lobby", LobbyDialogRules())) hints->dialog = *lines;
    GameObject* panel = Panel(m, "TutorialPanel", "", {0, -170}, {680, 130});
    ButtonObject(panel->transform(), "Dialog", "", {0, 0}, [hints] { hints->Skip(); }, {680, 130});
    // The index is the speaker: label, name and portrait i must belong together, in the order of
    // kPortraits.
    for (int i = 0; i < 4; ++i) {
        engine::RtlText* label =
            Label(panel->transform(), std::string("Line-") + names[i], "", {40, 0}, {560, 110}, 22);
        label->gameObject()->AddComponent<engine::Typewriter>();
        hints->text[static_cast<std::size_t>(i)] = engine::Ref<engine::RtlText>(label);
        GameObject* face = UiObject(std::string("Portrait-") + names[i], panel->transform(),
                                    {-290, 40}, {110, 110});
        face->AddComponent<engine::Image>()->SetSpriteAddress(kPortraits[i]);
        hints->Portrait(i) = Hidden(face);
    }
    hints->panel = engine::Ref<GameObject>(panel);
    // The fingers point at the play button, then at the table row and the start beneath it.
    const engine::Vector2 fingers[] = {{190, 150}, {190, 80}, {190, -20}, {190, -230}};
    // These point at the fields inside `hints`, so the loop below can fill four separately named
    // members. The position, field and click lists must stay in the same order: i = 1 is
    // MenuFinger2 at {190, 80}, stored in menuFinger2 and calling Finger2Click.
    engine::Ref<GameObject>* fingerRefs[] = {&hints->menuFinger1, &hints->menuFinger2,
                                             &hints->menuFinger3, &hints->menuFinger4};
    void (DialogManagerMenu::*clicks[])() = {
        &DialogManagerMenu::Finger1Click, &DialogManagerMenu::Finger2Click,
        &DialogManagerMenu::Finger3Click, &DialogManagerMenu::Finger4Click};
    for (int i = 0; i < 4; ++i) {
        // Copied so that the handler does not refer to the local `clicks` array, which is gone by
        // the time of a tap.
        auto click = clicks[i];
        GameObject* finger =
            ButtonObject(m, "MenuFinger" + std::to_string(i + 1), Say("اینجا", "Here"), fingers[i],
                         [hints, click] { (hints->*click)(); }, {120, 56});
        *fingerRefs[i] = Hidden(finger);
    }
    hints->profile = Hidden(ButtonObject(m, "ProfilePointer", Say("نمایه", "Profile"), {-300, 250},
                                         [hints] { hints->ProfileClick(); }, {140, 56}));
    hints->changeName = Hidden(ButtonObject(m, "ChangeNamePointer", Say("تغییر نام", "Change name"),
                                            {0, 60}, [hints] { hints->ChangeNameClick(); }));
    hints->changeNameButton = Hidden(ButtonObject(m, "ChangeNameOkPointer", Say("تایید", "OK"),
                                                  {0, -20}, [hints] { hints->ChangeNameOk(); }));
    hints->Bind(&screen->lobby, nullptr);
    // The function put in the slot can outlive this scene, so it captures a checked reference:
    // callers get null once the hints are destroyed, not a stale pointer.
    engine::Ref<DialogManagerMenu> hintsRef(hints);
    LobbyHintOwner::Slot() = [hintsRef]() -> LobbyHintOwner* { return hintsRef.TryGet(); };
}

}  // namespace

// `menu` and `matchScreen` may be null, but `gameT` and `menuRoot` must exist. The tutorial
// borrows the match screen's board, camera, controller and second seat panel, and creates its own
// deck, key and opponent.
TutorialSceneObjects BuildTutorialScene(GameObject* gameT, GameObject* menuRoot, MenuManager* menu,
                                        MatchScreen* matchScreen, GameManager& game) {
    TutorialSceneObjects o;
    engine::Transform* t = gameT->transform();
    // The root stays see-through over the board: its panel look and title go.
    if (auto* look = gameT->GetComponent<engine::Image>()) look->SetEnabled(false);
    // Has to run before anything is added below, or it would hide the tutorial's own objects as
    // well. It walks a copy of the list, so switching objects off cannot disturb the iteration.
    for (engine::Transform* child : std::vector<engine::Transform*>(t->children()))
        child->gameObject()->SetActive(false);
    auto* screen = gameT->AddComponent<TutorialScreen>();
    screen->lobby.menu = menu;
    auto* script = gameT->AddComponent<TutorialManager>();
    auto* dialog = gameT->AddComponent<DialogManager>();
    o.dialog = dialog;
    o.script = script;
    if (auto lines = LoadDialog("tutorial", TutorialDialogRules())) dialog->dialog = *lines;

    // The dialog: a tap anywhere on the strip advances; one label and portrait per speaker.
    GameObject* strip =
        ButtonObject(t, "Dialog", "", {0, -170}, [dialog] { dialog->Skip(); }, {680, 130});
    const char* names[] = {"king", "princes", "red", "blue"};
    // Same speaker order as in the lobby hints: index i picks the label, the name and the portrait
    // alike.
    for (int i = 0; i < 4; ++i) {
        engine::RtlText* label =
            Label(strip->transform(), std::string("Line-") + names[i], "", {40, 0}, {560, 110}, 22);
        label->SetWordWrapping(true);
        label->gameObject()->AddComponent<engine::Typewriter>();
        dialog->text[static_cast<std::size_t>(i)] = engine::Ref<engine::RtlText>(label);
        GameObject* face = UiObject(std::string("Portrait-") + names[i], strip->transform(),
                                    {-290, 40}, {110, 110});
        face->AddComponent<engine::Image>()->SetSpriteAddress(kPortraits[i]);
        dialog->Portrait(i) = Hidden(face);
    }
    // Over the board's top middle, between the seat panels in the corners (either language).
    dialog->bigSkip = Hidden(ButtonObject(t, "BigSkip", Say("رد کردن آموزش", "Skip tutorial"),
                                          {0, 250}, [script] { script->ExitTutorial(); }));

    // The script's screen objects.
    GameObject* question =
        Panel(t, "Qustion", Say("ادامه‌ی آموزش؟", "Go on with the tutorial?"));
    // Continuing goes back through the dialog, at "step2", while leaving goes straight to the
    // script.
    ButtonObject(question->transform(), "Continue", Say("ادامه", "Continue"), {-120, -80},
                 [dialog] { dialog->ActiveSteps("step2"); });
    ButtonObject(question->transform(), "Leave", Say("خروج", "Leave"), {120, -80},
                 [script] { script->ExitTutorial(); });
    script->qustion = engine::Ref<GameObject>(question);
    GameObject* finish =
        Panel(t, "Finish", Say("آفرین! آموزش تمام شد", "Well done! Tutorial over"));
    ButtonObject(finish->transform(), "ToMenu", Say("ادامه", "Continue"), {0, -80},
                 [script] { script->ReconnectSecneLoad(); });
    script->finish = engine::Ref<GameObject>(finish);
    script->profilePlayer =
        Hidden(Panel(t, "ProfilePlayer", Say("نمایه", "Profile"), {-250, 200}, {180, 90}, true));
    // The three dice buttons share one position and differ only in the script function they call.
    // All start hidden, and no more than one should be visible at a time.
    script->firstDice = Hidden(ButtonObject(t, "FirstDice", Say("بینداز", "Roll"), {250, -60},
                                            [script] { script->FirstDiceFunction(); }));
    script->dice = Hidden(ButtonObject(t, "DiceDouble", Say("بینداز", "Roll"), {250, -60},
                                       [script] { script->DiceFunctionDouble(); }));
    script->dice2 = Hidden(ButtonObject(t, "Dice2", Say("بینداز", "Roll"), {250, -60},
                                        [script] { script->DiceFunction2(); }));
    script->fingerForCard = Hidden(UiObject("FingerForCard", t, {-300, 100}, {60, 60}));

    // Done before the board is checked, so the lobby's hints are there even when the tutorial
    // board is not available.
    BuildLobbyHints(menuRoot, menu, screen, o);

    // The board: the match screen's online board with the tutorial's own deck and key.
    const std::optional<TutorialTiles> tiles = LoadTutorialTiles("online");
    MatchBoardView* viewPtr = matchScreen ? matchScreen->view.get() : nullptr;
    // On this early return `screen->match` and the references in `screen` are still empty, so
    // enabling the root does not touch the match board, and the script stays unbound. `o.screen`
    // is set only past this point. The code after it also relies on the view having a camera, a
    // board and at least two seat panels.
    if (!viewPtr || !viewPtr->controller || !matchScreen->peers || !tiles) {
        engine::log().error("The tutorial board did not load: the tutorial stays idle");
        return o;
    }
    MatchBoardView& view = *viewPtr;
    o.screen = screen;
    // Points into the game manager's state instead of copying it, so `game` must outlive the
    // tutorial.
    screen->match = &game.state();
    screen->deal = TutorialMatch();
    GameObject* world = matchScreen->gameObject();
    screen->world = engine::Ref<GameObject>(world);
    // The tutorial's deck is drawn like the match screen's, in the same place.
    CardManager* deck = BuildBoardDeck(*view.screen.camera, game.state(), "DeckTutorial");
    Key* key = TutorialKey(world, game.state(), *matchScreen->peers, view.controller, deck,
                           view.screen.camera);
    screen->key = engine::Ref<Key>(key);

    // The scripted opponent.
    PathManager* board = view.screen.board;
    // StartTile is an index into the model, whereas the script's tile lists further down hold ids.
    // Ids go through TileById or IndexOfId first.
    const BoardModel& model = board->model();
    const BoardPoint home = model[model.StartTile()].position;
    GameObject* opponent = GameObject::Create("player2", world->transform());
    opponent->transform()->SetPosition({home.x, home.y + 0.55f, home.z});
    auto* body = opponent->AddComponent<engine::SpriteRenderer>();
    body->size = {0.5f, 0.62f};
    body->sortingOrder = 4;
    body->SetSpriteAddress("board/pawn-Red-down");
    auto* remote = opponent->AddComponent<ClientMove>();
    // The pawn and the screen use the same seat panel, so the name set in OnEnable appears on the
    // panel this pawn reports to.
    remote->profile = engine::Ref<Profile>(view.panels[1]);
    screen->opponentPanel = engine::Ref<Profile>(view.panels[1]);
    remote->anim = engine::Ref<engine::Animation>(opponent->AddComponent<engine::Animation>());
    screen->opponentSeat.tile = model.StartTile();
    // All but the board and the match state are members of `screen`, passed by address, so the
    // pawn depends on that component staying alive.
    remote->Bind(board, screen->match, &screen->turn, &screen->opponentLinks,
                 &screen->opponentSeat);
    // Hidden only after it is fully bound; the script reaches it later through the link.
    opponent->SetActive(false);

    TutorialBoardLink& link = screen->link;
    link.board = board;
    link.match = screen->match;
    link.controller = engine::Ref<move>(view.controller);
    link.opponent = engine::Ref<ClientMove>(remote);
    link.opponentAnim = remote->anim;
    link.key = engine::Ref<Key>(key);
    link.deck = engine::Ref<CardManager>(deck);
    link.camera = engine::Ref<CameraController>(view.camera);
    // The link is filled in before it is handed over, so the script never sees it half set.
    script->Bind(&link, nullptr);
    script->SetTiles(*tiles);
    // These are tile ids. The first two lists also decide which tiles get tap targets below, so
    // changing them moves the taps, but not the arrows, whose tiles 5 and 18 are written out
    // separately.
    script->tileStep1 = {2, 3, 4, 5};
    script->tileStep2 = {6, 18};
    script->tileStep2Opp = {6};
    script->tileStep3Opp = {21};

    // The tap targets: steps 1 and 2 on their walks' tiles, 3 to 5 on the jump's and walks'
    // targets, 6 on the tree of the sought picture.
    auto highlight = [&](int id) -> GameObject* {
        PathObj* tile = board->TileById(id);
        return tile ? tile->colliderPosition.TryGet() : nullptr;
    };
    for (int id : script->tileStep1) TapStep(highlight(id), 1);
    for (int id : script->tileStep2) TapStep(highlight(id), 2);
    TapStep(highlight(tiles->pathDouble), 3);
    TapStep(highlight(tiles->path1), 4);
    TapStep(highlight(tiles->path2), 5);
    // Skips TapStep, so no collider is added here and the tap depends on the one the tree already
    // has. An empty list or an empty first entry leaves step 6 without a target.
    if (!view.controller->box.empty() && view.controller->box[0])
        view.controller->box[0]->gameObject()->AddComponent<ButtonTile>()->step = 6;
    // An id the model does not know falls back to the start tile, so an arrow always gets a valid
    // position.
    auto at = [&](int id) {
        const int i = model.IndexOfId(id);
        return i == kNoTile ? home : model[i].position;
    };
    // Arrows 1 and 2 stand on the last tile of each walk, 5 for step 1 and 18 for step 2; the
    // third marks the tile that step 3 asks for.
    script->arrowStepMove1 = Arrow("ArrowStepMove1", world, at(5));
    script->arrowStepMove2 = Arrow("ArrowStepMove2", world, at(18));
    script->arrowStepMove3 = Arrow("ArrowStepMove3", world, at(tiles->pathDouble));
    return o;
}

}  // namespace forest::scenes
