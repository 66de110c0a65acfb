#include "app/scenes/OfflineScene.h"

#include <string>

#include "app/scenes/SceneKit.h"
#include "board/BoardFile.h"
#include "board/BoardTap.h"
#include "engine/Button.h"
#include "engine/InputField.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "engine/Text.h"
#include "engine/Toggle.h"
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

engine::Vector2 TilePoint(const BoardTile& t) {
    return {kBoardOrigin.x + t.position.x * kTileStep, kBoardOrigin.y + t.position.y * kTileStep};
}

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

void OfflineView::Update() {
    if (!loop) return;
    const BoardModel& b = loop->board().Board();
    for (int i = 0; i < b.size() && i < static_cast<int>(tiles.size()); ++i) {
        auto& tile = tiles[static_cast<std::size_t>(i)];
        if (!tile) continue;
        const BoardTile& t = b[i];
        tile->SetColor(t.pathActivate   ? engine::Color{1, 1, 0.4f, 1}
                       : t.keyLocation  ? engine::Color{1, 0.8f, 0.2f, 1}
                       : t.tree >= 0    ? engine::Color{0.2f, 0.6f, 0.2f, 1}
                       : t.homeLocation ? engine::Color{0.7f, 0.7f, 1, 1}
                                        : engine::Color{0.85f, 0.8f, 0.7f, 1});
    }
    for (int s = 0; s < kOfflineSeats; ++s) {
        moveOffilen* seat = loop->players[static_cast<std::size_t>(s)];
        auto& pawn = pawns[static_cast<std::size_t>(s)];
        if (!seat || !pawn) continue;
        pawn->SetActive(seat->shown);
        const int tile = seat->currentPosition();
        if (b.Valid(tile)) {
            // Pawns at home stand side by side; elsewhere a tile holds one pawn.
            engine::Vector2 at = TilePoint(b[tile]);
            if (tile == loop->HomeTile()) at.y += 14.f * static_cast<float>(s) - 35.f;
            pawn->GetComponent<engine::RectTransform>()->SetAnchoredPosition(at);
        }
        if (auto& c = cards[static_cast<std::size_t>(s)]) c->SetText(seat->sumTrueAnswer);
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

OfflineSceneObjects BuildOfflineScene(engine::Transform* root, engine::GameObject* menuRoot,
                                      MenuManager* menu, OfflineBotMoves* bots) {
    OfflineSceneObjects o;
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
    auto board = LoadBoard("offline");
    loop->Bind(board.value_or(BoardModel{}), seats, bots);
    if (!bots) {
        // The shared bot decision plays the bot seats unless the caller brings its own.
        auto* decision = managers->AddComponent<OfflineBotDecision>();
        decision->Bind(loop);
        loop->SetBots(decision);
    }
    auto* view = managers->AddComponent<OfflineView>();
    view->loop = loop;
    o.view = view;
    const BoardModel& b = loop->board().Board();
    for (int i = 0; i < b.size(); ++i) {
        GameObject* tile = UiObject("Tile" + std::to_string(i + 1), g, TilePoint(b[i]), {44, 44});
        auto* image = tile->AddComponent<engine::Image>();
        view->tiles.emplace_back(image);
        auto* button = tile->AddComponent<engine::Button>();
        const int index = i;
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
        GameObject* pawn = UiObject("Pawn" + std::to_string(s), g, {0, 0}, {26, 26});
        auto* image = pawn->AddComponent<engine::Image>();
        image->SetColor(look->color);
        image->raycastTarget = false;
        pawn->SetActive(false);
        view->pawns[static_cast<std::size_t>(s)] = pawn;
        view->cards[static_cast<std::size_t>(s)] =
            Label(g, "Cards" + std::to_string(s), "0", {-360.f + 144.f * s, 262}, {60, 30}, 20,
                  look->color);
    }
    view->turnLabelObject = UiObject("yourTurn", g, {0, 225}, {420, 40});
    view->turnLabel = Label(view->turnLabelObject->transform(), "Text", "", {0, 0}, {420, 40}, 28);
    view->turnStatus = Label(g, "turnStatus", "", {290, -270}, {220, 30}, 20);
    view->rollButton = ButtonObject(g, "diceRoll", Say("پرتاب تاس", "Roll"), {0, -270},
                                    [loop] { loop->DiceRoll(); }, {180, 50});
    view->hint = Label(g, "hint", Say("درخت را حدس بزن", "Guess a tree"), {0, 190}, {420, 30}, 22)
                     ->gameObject();
    GameObject* privacy = scenekit::Cover(g, "blackPage", "boot/veil");
    privacy->GetComponent<engine::Image>()->SetSprite(nullptr);
    privacy->GetComponent<engine::Image>()->SetColor(engine::Color::Black());
    view->seeTreeName = Label(privacy->transform(), "textSeeTree", "", {0, 60}, {500, 50}, 34);
    Label(privacy->transform(), "Text", Say("فقط این بازیکن نگاه کند", "Only this player looks"),
          {0, 10}, {500, 40}, 24);
    ButtonObject(privacy->transform(), "SeeTree", Say("دیدن درخت", "See the tree"), {0, -60},
                 [loop] { loop->SeeTree(); });
    view->blackPage = privacy;
    GameObject* banner = Panel(g, "winner", "", {0, 0}, {520, 240});
    auto* end = banner->AddComponent<EndGameOffline>();
    end->winer = Label(banner->transform(), "winer", "", {0, 40}, {480, 50}, 34);
    view->winner = banner;
    loop->winnerBanner = end;

    // The set-up page, above the menu and the boot screen (the boot's offline entry opens it).
    engine::Transform* m = menuRoot->transform();
    GameObject* pageObject =
        Panel(root, "offlinePage", Say("بازی آفلاین", "Offline game"), {0, 0}, {720, 520});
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
    ButtonObject(g, "Exit", Say("خروج", "Exit"), {-330, -270}, [page] { page->ShowExitGame(); },
                 {120, 44});
    ButtonObject(banner->transform(), "Leave", Say("خروج", "Leave"), {0, -60},
                 [page] { page->ExitGame(); }, {200, 50});
    banner->SetActive(false);
    privacy->SetActive(false);
    gameRoot->SetActive(false);

    o.menuButton = ButtonObject(m, "OfflineButton", Say("بازی آفلاین", "Offline"), {0, 95},
                                [page] { page->ShowOffline(); }, {200, 44});
    return o;
}

}  // namespace forest
