// The match scene's score board and zoom switch on the interface: the board's button asks the
// server once per 5 s and follows the match screen, a rank record opens the board with the rows
// drawn best first (marked players last, the place labels on the shown places) in both
// languages, the close control hides it; the zoom switch's face follows the stored setting and a
// tap flips it, stores it and records the design event.
#include "app/scenes/ScoreBoard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/scenes/MatchScene.h"
#include "app/scenes/SceneKit.h"
#include "board/GameManager.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Prefs.h"
#include "engine/Presentation.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/RtlText.h"
#include "engine/SpriteRenderer.h"
#include "match/MatchOpCode.h"
#include "match/MatchStateSocket.h"
#include "platform/Analytics.h"
#include "testkit/Harness.h"
#include "testkit/InputDriver.h"
#include "testkit/Screenshot.h"
#include "testkit/SentMatchStates.h"

namespace forest {
namespace {

// The default screen size of the rig and the size of the score board's reference pictures.
constexpr int kWidth = 960, kHeight = 540;

using SentStates = testkit::SentMatchStates;

// The login scene's interface canvas with the match scene built on it, the match world shown.
struct ScoreRig {
    // Declared first, so the harness is ready before the constructor creates objects and goes away
    // after the other members.
    testkit::Harness h;
    GameManager* game = nullptr;
    NakamaManager* hub = nullptr;
    scenes::MatchSceneObjects objects;
    // The rig keeps its own share of the socket after handing it to the hub, so that tests can
    // count what was sent.
    std::shared_ptr<SentStates> socket = std::make_shared<SentStates>();

    // `zoomStored`: the stored "zoomActive" before the scene starts (none: a fresh install).
    explicit ScoreRig(const char* language, std::optional<int> zoomStored = std::nullopt,
                      int width = kWidth, int height = kHeight) {
        // A fixed seed makes random choices repeat, which the reference pictures depend on.
        engine::Random::Seed(15);
        engine::Localization::SetLanguage(language);
        engine::Application::SetScreenSize(width, height);
        engine::FontLibrary::SetDefault(nullptr);
        engine::Presentation::EnsureInstalled();
        engine::AssetCatalogue::Initialize();
        // The setting is written before the scene is built. Without a stored value the key is
        // deleted, so that one left by an earlier test cannot pass for a fresh install.
        if (zoomStored) {
            engine::Prefs::SetInt("zoomActive", *zoomStored);
        } else {
            engine::Prefs::DeleteKey("zoomActive");
        }
        game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        hub = engine::GameObject::Create("hub")->AddComponent<NakamaManager>();
        // The ports are emptied first and then given just the functions these tests need.
        hub->core = {};
        hub->core.ownUserName = [] { return std::string("me"); };
        hub->server = {};
        // The own account's display name, Nima, differs from its user name, me, so a row that
        // shows the wrong one of the two is noticed.
        hub->server.account = [] {
            backend::Account a;
            a.user.username = "me";
            a.user.displayName = "Nima";
            return std::optional<backend::Account>(a);
        };
        // Stands in for the server's user lookup: it makes up a user for each name asked for and
        // seats them at once, without a round trip. It captures the rig's address, so the rig has
        // to stay where it was made.
        hub->core.GetUserAccount = [this](std::vector<std::string> names) {
            backend::Users users;
            for (const std::string& name : names) {
                backend::User user;
                user.id = "id-" + name;
                user.username = name;
                user.displayName = name;
                users.users.push_back(user);
            }
            hub->PlaceSeats(users);
        };
        // The menu's camera draws the interface; the match screen turns it off, as in the game.
        engine::Camera* menuCamera = scenekit::MainCamera();
        // The canvas is given 800 by 600 whatever the screen size, so the wide and narrow cases
        // start from the same layout.
        engine::GameObject* canvas = scenekit::ScreenCanvas(menuCamera, 800, 600);
        engine::GameObject* menu = scenekit::UiObject("menu", canvas->transform(), {0, 0}, {1, 1});
        engine::GameObject* mode = scenekit::UiObject("mode", canvas->transform(), {0, 0}, {1, 1});
        objects = scenes::BuildMatchScene(*hub, *game, menuCamera, canvas->transform(), menu,
                                          mode->transform());
        menu->SetActive(false);  // the lobby's picker, behind the match screen in the game
        mode->SetActive(false);
        // The socket and the match are set by hand in place of a login and a join, so the hub has
        // a match to send its requests for.
        hub->SetSocket(socket);
        hub->match = backend::Match{};
        hub->match->matchId = "m.1";
        // The match screen is missing when the board did not load. The rig then still builds, and
        // the tests stop at their own check of objects.screen.
        if (hub->game) hub->game->SetActive(true);
        h.RunFrame();
    }
    // The language is global. Restoring it in the destructor also covers a test that an ASSERT
    // ends early.
    ~ScoreRig() { engine::Localization::SetLanguage("Persian"); }

    // Hands a server message straight to the hub's dispatcher, bypassing the socket. Effects that
    // show on screen may need a frame, so the tests run some before they look.
    void Receive(std::int64_t op, const std::string& body) {
        backend::MatchState state;
        state.opCode = op;
        state.state = body;
        hub->GetEvenetExecutedOnTheMainThread(state);
    }

    // A match of `seats` (a JSON list) under way, its intro over.
    void Start(const char* table, const char* seats) {
        // The seats and the table are pasted into the text as they are, so the seats must be a
        // valid JSON list. It should include Sara, who is named as having the turn.
        Receive(MatchOpCode::Start,
                std::string(R"({"Table":")") + table +
                    R"(","Coin":0,"Image":[4,0,1,2,3,5,6,7,8,9,10,11,12],)"
                    R"("Box":[0,1,2,3,4,5,6,7,8,9,10,11,12],"Pos":)" +
                    seats +
                    R"(,"Turn":"Sara","CurrentImageNumber":0,"BotUserHandle":"",)"
                    R"("allTurnNumber":1})");
        // The wait covers the intro, so that the controls and panels have settled when a test
        // starts to use them.
        h.RunFor(14);
    }
    void StartFourSeats() { Start("city3", R"(["me","Sara","Dariush","Kian"])"); }

    engine::GameObject* Ui(const char* name) const { return engine::GameObject::Find(name); }
    engine::GameObject* Board() const { return hub->rankInGame->rankPanel.Get(); }
    // The switch is the common parent of its two faces, so this finds it whichever face is
    // showing. It goes through objects.screen, which a test must have checked for null.
    engine::GameObject* Switch() const {
        return objects.screen->view->camera->zoomOn->transform()->parent()->gameObject();
    }
};

// Null counts as hidden, and an active object under a hidden parent does too.
bool Shown(const engine::GameObject* o) {
    return o && o->activeInHierarchy();
}

TEST(ScoreBoard, TheButtonAsksOncePerFiveSecondsAndFollowsTheMatchScreen) {
    ScoreRig rig("English");
    ASSERT_NE(rig.objects.screen, nullptr) << "the online board did not load";
    // The button is reached as a neighbour of the board panel, because it is still hidden at this
    // point.
    engine::GameObject* button =
        rig.Board()->transform()->parent()->Find("ScoreBoardButton")->gameObject();
    EXPECT_FALSE(Shown(button)) << "shown with no match to ask (the tutorial's screen)";
    EXPECT_TRUE(Shown(rig.Switch()));
    rig.Start("city1", R"(["me","Sara"])");
    ASSERT_TRUE(Shown(button));
    testkit::InputDriver input(rig.h);
    input.Tap(button);
    // The second tap comes about 2 s after the first, inside the 5 s, and must not send another
    // request.
    rig.h.RunFor(2);
    input.Tap(button);
    rig.h.RunFrames(2);
    EXPECT_EQ(rig.socket->Count(MatchOpCode::Rank), 1);
    // 2 + 3.2 = 5.2 s and a few frames have now passed since the first tap, so the third one is
    // let through.
    rig.h.RunFor(3.2);  // past 5 s after the first
    input.Tap(button);
    rig.h.RunFrames(2);
    EXPECT_EQ(rig.socket->Count(MatchOpCode::Rank), 2);
    EXPECT_FALSE(Shown(rig.Board())) << "the request opened the board itself";

    // The match screen goes: its controls and an open board go with it.
    rig.Board()->SetActive(true);
    rig.hub->game->SetActive(false);
    rig.h.RunFrame();
    EXPECT_FALSE(Shown(button));
    EXPECT_FALSE(Shown(rig.Switch()));
    // This looks at the board's own state and not at its visibility: it has to be switched off
    // itself, or it would come back with the match screen.
    EXPECT_FALSE(rig.Board()->activeSelf());
    rig.hub->game->SetActive(true);
    rig.h.RunFrame();
    EXPECT_TRUE(Shown(button));
    EXPECT_TRUE(Shown(rig.Switch()));
}

// The parameter is the interface language, which decides the side the columns are read from.
class ScoreBoardRecord : public ::testing::TestWithParam<const char*> {};

// Sara leads on right guesses; Nima (the own seat) has fewer; Dariush left the match with the
// most right guesses and Kian ran out of turn passes: both come last, Dariush first between them.
TEST_P(ScoreBoardRecord, OpensWithTheRowsBestFirstAndMarkedPlayersLast) {
    const std::string language = GetParam();
    ScoreRig rig(language.c_str());
    ASSERT_NE(rig.objects.screen, nullptr);
    rig.StartFourSeats();
    MatchBoardView& view = *rig.objects.screen->view;
    // Seat 3 is Kian, the last in the list of seats. His mark comes from this panel having no
    // passes left, as the record below says nothing about him leaving.
    view.panels[3]->TurnPass(0);
    // Some figures are left out, such as FalseAnswer3 and PlayerKick4, and must show as 0 in the
    // table below.
    rig.Receive(
        MatchOpCode::Rank,
        R"({"User1":"me","TrueAnswer1":1,"FalseAnswer1":2,"DoubleDice1":1,"PlayerKick1":2,)"
        R"("User2":"Sara","TrueAnswer2":3,"FalseAnswer2":0,"DoubleDice2":2,"PlayerKick2":0,)"
        R"("User3":"Dariush","TrueAnswer3":4,"PlayerKick3":1,"ExitPlayer3":1,)"
        R"("User4":"Kian","TrueAnswer4":0,"FalseAnswer4":5})");
    rig.h.RunFrames(2);
    engine::GameObject* panel = rig.Board();
    ASSERT_TRUE(Shown(panel));

    struct Row {
        const char* place;
        const char* name;
        const char* right;
        const char* wrong;
        const char* doubles;
        const char* captures;
        const char* mark;  // the mark shown: "Kicked", "Left" or none
    };
    // By right guesses alone Dariush would lead with 4, ahead of Sara's 3. His mark puts him
    // behind Nima, who has 1, and Kian follows with 0.
    const Row want[] = {
        {"1", "Sara", "3", "0", "2", "0", ""},
        {"2", "Nima", "1", "2", "1", "2", ""},
        {"3", "Dariush", "4", "0", "0", "1", "Left"},
        {"4", "Kian", "0", "5", "0", "0", "Kicked"},
    };
    // Just the active rows are collected, since the board may hold rows for seats that this match
    // does not fill.
    std::vector<engine::Transform*> rows;
    for (engine::Transform* t : panel->transform()->Find("Rows")->children()) {
        if (t->gameObject()->activeSelf()) rows.push_back(t);
    }
    // An ASSERT is needed here, because the loop below uses the same index for the rows and for
    // the expected table.
    ASSERT_EQ(rows.size(), std::size(want)) << "rows of seats absent from the record show";
    // A missing cell gives a text that matches none of the expected values, so the check fails and
    // the loop goes on.
    const auto text = [](engine::Transform* row, const char* cell) {
        engine::Transform* t = row->Find(cell);
        return t ? t->GetComponent<engine::RtlText>()->text() : std::string("(none)");
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(want[i].name);
        EXPECT_EQ(text(rows[i], "Place"), want[i].place);
        EXPECT_EQ(text(rows[i], "Name"), want[i].name);
        EXPECT_EQ(text(rows[i], "Right"), want[i].right);
        EXPECT_EQ(text(rows[i], "Wrong"), want[i].wrong);
        EXPECT_EQ(text(rows[i], "Doubles"), want[i].doubles);
        EXPECT_EQ(text(rows[i], "Captures"), want[i].captures);
        // Both marks are checked on each row. An empty expected mark equals neither name, so both
        // must then be off.
        for (const char* mark : {"Kicked", "Left"}) {
            EXPECT_EQ(rows[i]->Find(mark)->gameObject()->activeSelf(),
                      std::string(mark) == want[i].mark)
                << mark;
        }
    }
    // Persian reads the columns from the right: the place leads on that side.
    const float placeX = rows[0]->Find("Place")->position().x;
    const float nameX = rows[0]->Find("Name")->position().x;
    // The comparison has to be true in Persian and false in English, so one line covers both
    // reading directions.
    EXPECT_EQ(placeX > nameX, language == "Persian");
    testkit::ExpectFrameMatchesReference("app", "score_board_" + language, kWidth, kHeight);

    testkit::InputDriver input(rig.h);
    input.Tap(panel->transform()->Find("Close")->gameObject());
    // Read right after the tap with no frame in between, so the control has to act at once.
    EXPECT_FALSE(panel->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Languages, ScoreBoardRecord, ::testing::Values("Persian", "English"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

// Screen rectangles, y up.
struct Box {
    float left, bottom, right, top;
    // The comparisons are strict, so boxes that merely touch do not overlap: one ending at x = 10
    // and one starting at 10 give 10 < 10, which is false.
    bool Overlaps(const Box& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

// Takes the least and greatest coordinates of the four corners, so neither their order nor a
// rotation of the object matters.
Box ScreenBox(const engine::Vector2 (&c)[4]) {
    // The box starts from the first corner and not from zero, which would stretch it to the
    // origin: corners from 5 to 9 would give a left edge of 0.
    Box b{c[0].x, c[0].y, c[0].x, c[0].y};
    for (const engine::Vector2& p : c) {
        b = {std::min(b.left, p.x), std::min(b.bottom, p.y), std::max(b.right, p.x),
             std::max(b.top, p.y)};
    }
    return b;
}

// Gives a control's rectangle in screen coordinates, the same space WorldBox uses, so that the two
// can be compared. The layout pass comes first, because the corners are otherwise those of the
// last layout.
Box UiBox(const engine::GameObject& o) {
    engine::Presentation::LayoutPass();
    engine::Vector3 w[4];
    o.GetComponent<engine::RectTransform>()->GetWorldCorners(w);
    const engine::Canvas* canvas = o.GetComponentInParent<engine::Canvas>(true)->rootCanvas();
    engine::Vector2 c[4];
    for (int i = 0; i < 4; ++i) c[i] = canvas->WorldToScreen(w[i]);
    return ScreenBox(c);
}

// A sprite's rectangle grown by a tenth of its size on each side: a seat panel's turn pulse.
Box WorldBox(const engine::SpriteRenderer& r, const engine::Camera& cam) {
    engine::Vector3 w[4];
    r.GetWorldCorners(w);
    engine::Vector2 c[4];
    for (int i = 0; i < 4; ++i) {
        // The depth of the projected point is dropped, as the overlap is judged on the flat
        // screen.
        const engine::Vector3 s = cam.WorldToScreenPoint(w[i]);
        c[i] = {s.x, s.y};
    }
    Box b = ScreenBox(c);
    // A sprite 100 wide grows by 10 on the left and 10 on the right, to 120 in total.
    const float dx = (b.right - b.left) / 10, dy = (b.top - b.bottom) / 10;
    return {b.left - dx, b.bottom - dy, b.right + dx, b.top + dy};
}

// Walks from the transform itself up to the root, so the ground object counts as well as what
// hangs below it. Null gives false.
bool UnderGround(const engine::Transform* t) {
    for (; t; t = t->parent()) {
        if (t->gameObject()->name() == "Ground") return true;
    }
    return false;
}

// One screen to check. The name serves both as the test's suffix and as part of the picture's file
// name.
struct PlaceCase {
    const char* name;
    const char* language;
    int width, height;
};

class MarginControls : public ::testing::TestWithParam<PlaceCase> {};

// Six seats, the roll control and its tip shown: the score-board button and the zoom switch
// cover no tile, tree, pawn, seat panel, card, die or the roll control, nor the chat button.
TEST_P(MarginControls, CoverNothingOfTheMatchView) {
    const PlaceCase& c = GetParam();
    ScoreRig rig(c.language, std::nullopt, c.width, c.height);
    ASSERT_NE(rig.objects.screen, nullptr);
    rig.Start("city6", R"(["me","Sara","Dariush","Kian","Roya","Dara"])");
    MatchBoardView& view = *rig.objects.screen->view;
    // The roll control and its tip are switched on by hand, so they are part of the check whoever
    // has the turn.
    view.controller->diceRoll->SetActive(true);
    view.controller->arrowDice->SetActive(true);
    rig.h.RunFrames(2);
    // Hidden sprites are skipped below, so a missing panel would make the overlap check pass
    // without testing it. This count rules that out.
    int panels = 0;
    for (Profile* p : view.panels) panels += p->gameObject()->activeInHierarchy() ? 1 : 0;
    ASSERT_EQ(panels, 6);

    const engine::Camera& cam = *view.screen.camera;
    engine::GameObject* chat = rig.Ui("ChatButton");
    ASSERT_NE(chat, nullptr);
    for (engine::GameObject* control : {rig.Ui("ScoreBoardButton"), rig.Switch()}) {
        ASSERT_TRUE(Shown(control));
        SCOPED_TRACE(control->name());
        const Box b = UiBox(*control);
        // The control must also lie within the screen's width, or it could avoid an overlap by
        // sliding off the side.
        EXPECT_GE(b.left, 0);
        EXPECT_LE(b.right, static_cast<float>(c.width));
        EXPECT_FALSE(b.Overlaps(UiBox(*chat)));
        for (auto* r : rig.hub->game->GetComponentsInChildren<engine::SpriteRenderer>()) {
            // Hidden sprites cover nothing, and the ground is left out because it is the backdrop
            // the controls may lie on.
            if (!r->isActiveAndEnabled() || UnderGround(r->transform())) continue;
            EXPECT_FALSE(b.Overlaps(WorldBox(*r, cam))) << r->gameObject()->name();
        }
    }
    testkit::ExpectFrameMatchesReference("app", std::string("margin_controls_") + c.name, c.width,
                                         c.height);
}

// The empty prefix leaves the test's name starting with the suite. The wide, narrow and long
// screens are listed because the margins beside the board change with the proportions.
INSTANTIATE_TEST_SUITE_P(, MarginControls,
                         ::testing::Values(PlaceCase{"PersianWide", "Persian", 960, 540},
                                           PlaceCase{"EnglishWide", "English", 960, 540},
                                           PlaceCase{"PersianNarrow", "Persian", 800, 600},
                                           PlaceCase{"EnglishNarrow", "English", 800, 600},
                                           PlaceCase{"EnglishLong", "English", 1170, 540}),
                         [](const ::testing::TestParamInfo<PlaceCase>& info) {
                             return std::string(info.param.name);
                         });

struct ZoomCase {
    const char* name;
    // An empty value means that the key is absent, which differs from a stored 0: the cases below
    // expect off for the one and on for the other.
    std::optional<int> stored;
    bool on;  // the face shown at the start
};

class ZoomSwitch : public ::testing::TestWithParam<ZoomCase> {};

TEST_P(ZoomSwitch, TheFaceFollowsTheStoredSettingAndATapFlipsIt) {
    const ZoomCase& c = GetParam();
    ScoreRig rig("English", c.stored);
    ASSERT_NE(rig.objects.screen, nullptr);
    CameraController& camera = *rig.objects.screen->view->camera;
    // Both faces are read before the tap, so that the same two objects can be compared before and
    // after it.
    engine::GameObject* on = camera.zoomOn.TryGet();
    engine::GameObject* off = camera.zoomOff.TryGet();
    ASSERT_TRUE(on && off);
    // The stored number runs against its name: 1 means off and 0 means on, and with no stored
    // value the zoom is off.
    EXPECT_EQ(camera.zoomActive, c.on);
    EXPECT_EQ(Shown(on), c.on);
    EXPECT_EQ(Shown(off), !c.on);

    // The event list belongs to the process and may hold entries from building the scene, so the
    // test counts from its present length.
    const std::size_t before = platform::Analytics::Events().size();
    testkit::InputDriver input(rig.h);
    // The tap goes to the face that shows, since the other one is hidden at this moment.
    input.Tap(c.on ? on : off);
    rig.h.RunFrame();
    EXPECT_EQ(camera.zoomActive, !c.on);
    EXPECT_EQ(Shown(on), !c.on);
    EXPECT_EQ(Shown(off), c.on);
    // Starting from on, the tap turns zoom off and stores 1; starting from off it stores 0. The
    // fallback of -1 tells a key that was not written from a stored 0.
    EXPECT_EQ(engine::Prefs::GetInt("zoomActive", -1), c.on ? 1 : 0);
    const std::string event = c.on ? "ButtonInGame:ZoomOff" : "ButtonInGame:ZoomOn";
    // The camera's own list must hold this one event alone, so nothing may have been recorded
    // while the scene was starting.
    EXPECT_EQ(camera.events, std::vector<std::string>{event});
    const std::vector<std::string> sent = platform::Analytics::Events();
    // Exactly one event more is expected, which catches a tap that is reported twice. The ASSERT
    // also guarantees that back() has an element to read.
    ASSERT_EQ(sent.size(), before + 1);
    EXPECT_EQ(sent.back(), event);
}

INSTANTIATE_TEST_SUITE_P(, ZoomSwitch,
                         ::testing::Values(ZoomCase{.name = "FreshInstallOff", .on = false},
                                           ZoomCase{.name = "StoredOff", .stored = 1, .on = false},
                                           ZoomCase{.name = "StoredOn", .stored = 0, .on = true}),
                         [](const ::testing::TestParamInfo<ZoomCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace forest
