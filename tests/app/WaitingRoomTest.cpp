// The waiting room as the login scene dresses it: the hub fills the four-player view's slots
// (names, gold name, guest, avatars) and its own seat, and the match start swaps the dice for the
// pot while every seat's coins fly in; a reference picture in both languages.
#include "app/scenes/WaitingRoom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/scenes/MatchScene.h"
#include "app/scenes/SceneKit.h"
#include "board/GameManager.h"
#include "engine/Application.h"
#include "engine/AssetCatalogue.h"
#include "engine/Font.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Localization.h"
#include "engine/Presentation.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/RtlText.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "match/MatchOpCode.h"
#include "testkit/Harness.h"
#include "testkit/Screenshot.h"
#include "ui/MoveSampleMatchMake.h"

namespace forest {
namespace {

// Replaces the hub's server functions with local lambdas, builds the match scene and the waiting
// rooms on a canvas, and steps time with the harness. Room does this wiring: its `users` list
// answers the hub's user lookups, and Search opens the four-player view and makes it the current
// room, which has to happen before players are added. The tests then add players or hand the hub a
// match start, let time run, and read labels, colours, animations and coins from the view or
// compare a picture.
constexpr int kWidth = 960, kHeight = 600;
// A clock that stands still. Sara's goldName of 9000000000000 lies above it and the own account's
// 0 below, so the outcome does not depend on the day the test runs.
constexpr double kNow = 1e12;

// The id is derived from the username, "sara" giving "id.sara", so different usernames also get
// different ids.
backend::User Player(const std::string& username, const std::string& displayName,
                     const std::string& avatar, const std::string& metadata) {
    backend::User u;
    u.id = "id." + username;
    u.username = username;
    u.displayName = displayName;
    u.avatarUrl = avatar;
    u.metadata = metadata;
    return u;
}

struct Room {
    testkit::Harness h;
    GameManager* game = nullptr;
    NakamaManager* hub = nullptr;
    scenes::MatchSceneObjects objects;
    std::vector<backend::User> users;

    explicit Room(const char* language) {
        engine::Random::Seed(15);  // the spinners' faces
        engine::Localization::SetLanguage(language);
        engine::Application::SetScreenSize(kWidth, kHeight);
        engine::FontLibrary::SetDefault(nullptr);
        engine::Presentation::EnsureInstalled();
        engine::AssetCatalogue::Initialize();
        game = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        hub = engine::GameObject::Create("hub")->AddComponent<NakamaManager>();
        // Empties the whole set first, so that only the functions assigned below are the test's
        // own.
        hub->core = {};
        hub->core.ownUserName = [] { return std::string("me"); };
        hub->server = {};
        hub->server.nowTime = [] { return kNow; };
        hub->server.account = [] {
            backend::Account a;
            a.user = Player("me", "Nima", "Boy-Blue", R"({"goldName":0})");
            return std::optional<backend::Account>(a);
        };
        // Captures this and reads `users` at the time of the call, so a test may fill the list
        // after the Room is built, but the Room must stay where it is. An unknown name gives an
        // empty list, not a missing result, and the task is already complete.
        hub->server.users = [this](std::string username) {
            backend::Users found;
            for (const auto& u : users) {
                if (u.username == username) found.users.push_back(u);
            }
            return engine::FromResult(std::optional<backend::Users>(found));
        };
        engine::GameObject* canvas =
            scenekit::ScreenCanvas(scenekit::MainCamera(), kWidth, kHeight);
        engine::GameObject* menu = scenekit::UiObject("menu", canvas->transform(), {0, 0}, {1, 1});
        engine::GameObject* mode = scenekit::UiObject("mode", canvas->transform(), {0, 0}, {1, 1});
        // Comes before BuildWaitingRooms, which receives nothing but the hub and so has to work
        // from what the hub already holds.
        objects = scenes::BuildMatchScene(*hub, *game, nullptr, canvas->transform(), menu,
                                          mode->transform());
        scenes::BuildWaitingRooms(*hub);
        h.RunFrame();
    }
    ~Room() { engine::Localization::SetLanguage("Persian"); }

    // The four-player search, as a start shows it.
    MatchMakerHandler& Search() {
        // The surrounding screen is switched on before the view is shown and the hub's status is
        // set.
        objects.searchScreen->SetActive(true);
        // Index 1 has three opponent slots, which with the own seat makes four; index 0 has one
        // slot and index 2 has five.
        MatchMakerHandler& view = *hub->room[1];
        view.Show();
        // The later AddPlayerPlayer calls pass only a username, so the room they are meant for is
        // chosen here.
        hub->currentRoom = hub->room[1];
        hub->SetStatus();
        return view;
    }
};

TEST(WaitingRoom, SlotsFilledByTheHub) {
    Room r("English");
    r.users = {Player("sara", "Sara", "Girl-Red", R"({"goldName":9000000000000})"),
               Player("guest7", "مهمان", "Boy-Green", "{}")};
    MatchMakerHandler& view = r.Search();
    ASSERT_EQ(view.playerRomeName.size(), 3u);
    // The task is started without being awaited; the half second below lets it finish. The order
    // of the two calls decides the slots: sara gets 0 and guest7 gets 1.
    engine::Forget(r.hub->AddPlayerPlayer("sara"));
    engine::Forget(r.hub->AddPlayerPlayer("guest7"));
    r.h.RunFor(0.5);
    // An empty username marks the slot that is still free.
    EXPECT_EQ(view.UserName, (std::vector<std::string>{"sara", "guest7", ""}));
    EXPECT_EQ(view.playerRomeName[0]->text(), engine::RtlText::EscapeTags("Sara"));
    EXPECT_EQ(view.playerRomeName[0]->color(), r.hub->matchmakingPorts().GoldColor());
    // The stored display name is the Persian word for guest, yet the English view shows "guest".
    // Without a goldName the label stays white.
    EXPECT_EQ(view.playerRomeName[1]->text(), engine::RtlText::EscapeTags("guest"));
    EXPECT_EQ(view.playerRomeName[1]->color(), engine::Color::White());
    EXPECT_EQ(view.myRomeName->text(), "Nima");
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const bool taken = i < 2;
        EXPECT_EQ(view.playerRomeAnimation[i]->currentClip(),
                  taken ? MatchMakerHandler::kFindOpponent : MatchMakerHandler::kSearching);
        engine::GameObject* slot = view.playerRomeAnimation[i]->gameObject();
        EXPECT_EQ(slot->transform()->Find("Avatar")->gameObject()->activeSelf(), taken);
        EXPECT_EQ(slot->transform()->Find("Spinner")->gameObject()->activeSelf(), !taken);
    }
    EXPECT_TRUE(view.light2->activeSelf());
    EXPECT_FALSE(view.light3->activeSelf());
}

// Each view: its lights, one fee burst per seat, and the seats in one row from the reading side
// (the own seat first: the right in Persian, the left in English).
TEST(WaitingRoom, EveryViewIsDressedForItsTable) {
    struct Case {
        const char* language;
        float ownSide;  // sign of the own seat's x
    };
    for (const Case& c :
         {Case{.language = "Persian", .ownSide = 1}, Case{.language = "English", .ownSide = -1}}) {
        SCOPED_TRACE(c.language);
        Room r(c.language);
        // Opponent slots by room index. The coin bursts number one more, for the own seat: 2, 4
        // and 6.
        const std::size_t slots[] = {1, 3, 5};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            MatchMakerHandler& view = *r.hub->room[static_cast<std::size_t>(i)];
            ASSERT_EQ(view.playerRomeName.size(), slots[i]);
            EXPECT_EQ(view.sum, i);
            EXPECT_EQ(view.coin.size(), slots[i] + 1);
            ASSERT_EQ(view.playerRomeAnimation.size(), slots[i]);
            // The own seat comes first, followed by the opponents in slot order, so neighbours in
            // the list are neighbours in the row.
            std::vector<float> xs = {
                view.myRomeName->GetComponent<engine::RectTransform>()->anchoredPosition().x};
            for (const auto& label : view.playerRomeName)
                xs.push_back(label->GetComponent<engine::RectTransform>()->anchoredPosition().x);
            // Multiplying by the sign lets one check serve both languages: an own seat at x = -300
            // in English gives 300, as does +300 in Persian.
            EXPECT_GT(xs[0] * c.ownSide, 0);
            // The step to the next seat must lead away from the own side. In English a move from
            // -300 to -100 gives 200 * -1 = -200, which passes.
            for (std::size_t k = 1; k < xs.size(); ++k)
                EXPECT_LT((xs[k] - xs[k - 1]) * c.ownSide, 0) << "seat " << k;
        }
    }
}

TEST(WaitingRoom, MatchStartFliesEverySeatsCoinsIntoThePot) {
    Room r("English");
    MatchMakerHandler& view = r.Search();
    r.h.RunFor(0.5);
    ASSERT_EQ(view.coin.size(), 4u);  // the own seat and three others
    backend::MatchState start;
    start.opCode = MatchOpCode::Start;
    start.state = R"({"Table":"city2","Coin":0,"Pos":["me","a","b","c"],"Turn":"me",)"
                  R"("allTurnNumber":1})";
    // Hands the message straight to the hub's handler, so no socket or second thread is involved.
    r.hub->GetEvenetExecutedOnTheMainThread(start);
    r.h.RunFrame();
    EXPECT_TRUE(view.dice->IsPlaying(MatchMakerHandler::kMatchFound));
    std::vector<engine::GameObject*> coins;
    for (const auto& burst : view.coin) {
        // An empty reference or a burst of another type both end as null here, and the assertion
        // catches either before the coins are read.
        auto* spawner = dynamic_cast<MoveSampleMatchMake*>(burst.TryGet());
        ASSERT_NE(spawner, nullptr);
        for (const auto& c : spawner->_obj) coins.push_back(c->gameObject());
    }
    // Four bursts of three coins.
    ASSERT_EQ(coins.size(), 12u);
    for (auto* c : coins) EXPECT_FALSE(c->activeSelf());
    // The moment matters: just past one second the pot has replaced the dice and 4 of the 12 coins
    // are visible, while the rest are still to come.
    r.h.RunFor(1.05);
    EXPECT_TRUE(view.coinObject->activeSelf());
    EXPECT_FALSE(view.dicObject->activeSelf());
    int on = 0;
    for (auto* c : coins) on += c->activeSelf() ? 1 : 0;
    EXPECT_EQ(on, 4);  // each seat's first coin
}

TEST(WaitingRoomScreenshot, FourPlayerViewBothLanguages) {
    for (const char* language : {"Persian", "English"}) {
        SCOPED_TRACE(language);
        Room r(language);
        r.users = {Player("sara", "سارا", "Girl-Red", R"({"goldName":9000000000000})"),
                   Player("guest7", "مهمان", "Boy-Green", "{}")};
        r.Search();
        engine::Forget(r.hub->AddPlayerPlayer("sara"));
        engine::Forget(r.hub->AddPlayerPlayer("guest7"));
        // The waiting time is written by hand, so the picture does not depend on how far the timer
        // has run; a missing label is skipped.
        if (auto* label = r.hub->timerMatchMake.TryGet())
            label->SetText(NakamaManager::WaitText(20));
        // With the random seed, the clock and this running time fixed, the spinners and animations
        // reach the same state on each run.
        r.h.RunFor(1.0);
        testkit::ExpectFrameMatchesReference("app", std::string("waiting_room_") + language, kWidth,
                                             kHeight);
    }
}

}  // namespace
}  // namespace forest
