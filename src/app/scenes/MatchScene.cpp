#include "app/scenes/MatchScene.h"

#include <set>
#include <vector>

#include "app/scenes/EventItemsScene.h"
#include "app/scenes/GamePorts.h"
#include "app/scenes/InMatchChat.h"
#include "app/scenes/MatchBoardView.h"
#include "app/scenes/MatchSeats.h"
#include "app/scenes/SceneKit.h"
#include "app/scenes/ScoreBoard.h"
#include "core/NakamaSessionManager.h"
#include "engine/Collider2D.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/RtlText.h"
#include "engine/SpriteRenderer.h"
#include "engine/Text.h"
#include "engine/ToggleTween.h"
#include "match/EndGameHandler.h"
#include "match/MatchMakerHandler.h"
#include "ui/ActivateOnEnable.h"

namespace forest::scenes {

namespace {

using engine::GameObject;
using scenekit::ButtonObject;
using scenekit::Label;

using scenekit::Say;

// The local user and the turn owner of the shared match fields.
class HubTurnView final : public MatchTurnView {
  public:
    explicit HubTurnView(NakamaManager& hub) : hub_(&hub) {}
    std::string Turn() const override {
        const auto* game = GameManager::Instance();
        return game ? game->match().turn : std::string();
    }
    std::string LocalUserName() const override {
        NakamaManager* hub = hub_.TryGet();
        return hub && hub->core.ownUserName ? hub->core.ownUserName() : std::string();
    }

  private:
    engine::Ref<NakamaManager> hub_;
};

// The session's realtime socket is the match socket: handed to the hub once it is connected,
// and again whenever the session holds another one.
class MatchSocketLink : public engine::Behaviour {
  public:
    void Update() override {
        auto* session = NakamaSessionManager::Instance();
        auto* hub = gameObject()->GetComponent<NakamaManager>();
        if (!session || !hub || !session->IsConnectedSocket()) return;
        std::shared_ptr<backend::Socket> socket = session->SocketNakama();
        if (socket == handed_.lock()) return;
        handed_ = socket;
        hub->SetSocket(std::move(socket));
    }

  private:
    std::weak_ptr<backend::Socket> handed_;
};

// The roll control: the controller's roll object takes the tap while it is shown.
class RollTap : public engine::Behaviour, public engine::MouseHandler {
  public:
    engine::Ref<move> controller;
    void OnMouseDown() override {
        if (auto* c = controller.TryGet()) c->DiceRoll();
    }
};

engine::Transform* RootOf(engine::Transform* t) {
    while (t && t->parent()) t = t->parent();
    return t;
}

// A waiting-room view with `slots` opponent slots in a row.
MatchMakerHandler* RoomView(engine::Transform* parent, const std::string& name, int slots) {
    GameObject* view = scenekit::UiObject(name, parent, {0, 40}, {900, 200});
    auto* handler = view->AddComponent<MatchMakerHandler>();
    handler->myRomeName = Label(view->transform(), "Me", "", {0, 90}, {300, 40}, 24);
    for (int i = 0; i < slots; ++i) {
        const float x = (static_cast<float>(i) - static_cast<float>(slots - 1) / 2) * 170.f;
        handler->playerRomeName.emplace_back(
            Label(view->transform(), "Slot" + std::to_string(i), "", {x, -10}, {160, 40}, 22));
        handler->UserName.emplace_back();
        handler->playerRomeImage.emplace_back();
        handler->playerRomeAnimation.emplace_back();
    }
    view->SetActive(false);
    return handler;
}

}  // namespace

MatchScreen::MatchScreen() = default;
MatchScreen::~MatchScreen() = default;

void MatchScreen::OnEnable() {
    if (auto* cam = menuCamera.TryGet()) cam->SetEnabled(false);
}

void MatchScreen::OnDisable() {
    if (auto* cam = menuCamera.TryGet()) cam->SetEnabled(true);
}

MatchSceneObjects BuildMatchScene(NakamaManager& hub, GameManager& game, engine::Camera* menuCamera,
                                  engine::Transform* root, GameObject* menuRoot,
                                  engine::Transform* modePanel) {
    MatchSceneObjects o;

    // The picker: the two-player table on the picker panel, the chosen table and Play on the
    // menu.
    GameObject* pickerObject = GameObject::Create("ModeManager");
    auto* picker = pickerObject->AddComponent<ModeManager>();
    o.picker = picker;
    engine::Transform* m = menuRoot->transform();
    // Under the avatars: the table's name and fee side by side (right to left in Persian), Start
    // below them.
    const float nameX = engine::Localization::IsPersian() ? 110.f : -110.f;
    picker->modeNameText = Label(m, "ModeName", "", {nameX, -222}, {220, 30}, 20);
    picker->feeTable = Label(m, "ModeFee", "", {-nameX, -222}, {220, 30}, 18);
    o.playButton = ButtonObject(m, "PlayGame", Say("شروع", "Start"), {0, -266},
                                [picker] { picker->MatchMaker(); }, {200, 44});
    picker->playButton = o.playButton;
    o.city1Button = ButtonObject(modePanel, "City1", Say("دو نفره", "2 players"), {0, 90},
                                 [picker] { picker->SetMode("city1"); }, {200, 56});

    // The search screen over the match screen, closed by its end tween when the board starts.
    GameObject* search = scenekit::Panel(
        root, "matchMakeMenu", Say("جستجوی حریف", "Finding opponents"), {0, 0}, {960, 420});
    o.searchScreen = search;
    hub.timerMatchMake =
        scenekit::AddLabel(scenekit::UiObject("Timer", search->transform(), {0, -120}, {600, 40}),
                           "", 22, engine::Color::White(), engine::TextAnchor::MiddleCenter);
    const int slots[3] = {1, 3, 5};
    for (std::size_t i = 0; i < hub.room.size(); ++i)
        hub.room[i] = RoomView(search->transform(), "Room" + std::to_string(i), slots[i]);
    auto* opens = search->AddComponent<engine::ToggleTween>();
    auto* closes = search->AddComponent<engine::ToggleTween>();
    closes->openScale = {0, 0, 0};
    closes->closedScale = {1, 1, 1};
    auto* popup = search->AddComponent<ActivateOnEnable>();
    popup->startTween = opens;
    popup->endTween = closes;
    engine::Ref<ActivateOnEnable> popupRef(popup);
    closes->onOpened.AddListener([popupRef] {
        if (auto* p = popupRef.TryGet()) p->Deactivate();
    });
    hub.matchMakeMenu = search;
    hub.menu = menuRoot;

    // The match screen: the board view's world under one root the hub shows and hides.
    GameObject* world = GameObject::Create("Game");
    auto* screen = world->AddComponent<MatchScreen>();
    screen->menuCamera = menuCamera;
    screen->turn = std::make_unique<HubTurnView>(hub);
    auto seats = std::make_unique<MatchSeats>(hub);
    MatchSeats* seatsRaw = seats.get();
    screen->peers = std::move(seats);
    screen->view = std::make_unique<MatchBoardView>(
        BuildMatchBoardView(game.state(), *screen->turn, *screen->peers, seatsRaw));
    hub.game = world;
    MatchBoardView& view = *screen->view;
    if (!view.controller) {
        engine::log().error("The online board did not load: no match screen");
        world->SetActive(false);
        return o;
    }
    o.screen = screen;
    const BoardModel& model = view.screen.board->model();
    view.screen.camera->SetEnabled(true);

    // The roll control in the board camera's lower corner (the lower left in Persian).
    if (GameObject* roll = view.controller->diceRoll.TryGet()) {
        const engine::Camera* cam = view.screen.camera;
        const engine::Vector3 centre = cam->transform()->position();
        const float aspect = cam->aspect() > 0 ? cam->aspect() : 16.0f / 9.0f;
        const float side = engine::Localization::IsPersian() ? -1.f : 1.f;
        roll->transform()->SetPosition({centre.x + side * (cam->orthographicSize * aspect - 1.2f),
                                        centre.y - cam->orthographicSize + 1.2f, centre.z + 9.5f});
        auto* face = roll->AddComponent<engine::SpriteRenderer>();
        face->size = {1.2f, 1.2f};
        face->sortingOrder = 10;
        face->SetSpriteAddress("Dice0");
        roll->AddComponent<engine::BoxCollider2D>()->size = {1.2f, 1.2f};
        roll->AddComponent<RollTap>()->controller = view.controller;
    }

    std::set<engine::Transform*> roots;
    for (GameObject* g :
         {view.screen.camera->gameObject(), view.screen.board->gameObject(),
          view.controller->gameObject(), view.controller->playerPet.TryGet(),
          view.controller->diceRoll.TryGet(), view.panels[0]->gameObject(), view.rank->gameObject(),
          view.key->gameObject(), view.reveal->gameObject(), view.deck->gameObject(),
          GameObject::Find("Ground")}) {
        if (g) roots.insert(RootOf(g->transform()));
    }
    roots.erase(world->transform());
    for (engine::Transform* r : roots) r->SetParent(world->transform());

    // The other seats: the n-th other seat takes pawn, panel and tick row n.
    seatsRaw->Build(view, game.state(), *screen->turn, world->transform());
    // The event items lie under their own parent in the match's world.
    WireEventItems(*view.screen.board, GameObject::Create("tile", world->transform())->transform());
    hub.myAvatar = view.panels[0]->gameObject();
    hub.moveController = view.controller;
    hub.keyOnline = view.key;
    hub.cardOnline = view.deck;
    hub.rankInGame = view.rank;
    hub.onlineTileCount = model.size();
    world->SetActive(false);

    hub.gameObject()->AddComponent<MatchSocketLink>();
    BuildInMatchChat(hub, root, world->transform());
    BuildScoreBoard(hub, view, root, world->transform());
    WireMatchHub(hub, *picker, game);
    return o;
}

}  // namespace forest::scenes
