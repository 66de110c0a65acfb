// The game leaderboard screen against the stand-in server on the virtual clock: own-rank rows,
// list fills and their name fetches, the failure paths, the reset countdown and the snap-back.
#include "liveops/Leadrbord.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/Loopback.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace forest {
namespace {

using Board = leadrbord::Board;
// The screen finds the row builder by this name, so the registration and rowTemplate have to use
// the same one.
constexpr const char* kRowTemplate = "leaderboard test row";
// Differs from the template's gray and from white, so a name's colour alone tells which gold rule
// was applied.
constexpr engine::Color kGold{1.0f, 0.84f, 0.0f, 1.0f};

struct GoldStandIn : LeaderboardLinks {
    std::optional<engine::Color> GoldColor() const override { return kGold; }
};

engine::RtlText* Label(engine::GameObject& parent, const char* name) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent.transform());
    return go->AddComponent<engine::RtlText>();
}

// Serves both the template and the five own-rank rows, so they share one shape. The RectTransform
// is what the layout test reads its positions from.
leadrbordObj* MakeRow(engine::GameObject& go) {
    go.AddComponent<engine::RectTransform>();
    auto* row = go.AddComponent<leadrbordObj>();
    row->playerName = Label(go, "name");
    row->playerName->SetColor(engine::Color::Gray());  // the template's name colour
    row->record = Label(go, "score");
    row->position = Label(go, "rank");
    return row;
}

// Wires a whole screen by hand: pages, five row lists, five own-rank rows, five scrollers and two
// countdown labels. The accessors below pick the part for a board, so one test body can run over
// several boards.
struct BoardWorld : loopback::Loopback {
    GoldStandIn gold;
    leadrbord* screen = nullptr;
    std::vector<engine::GameObject*> parents;
    // The language is global state; it is read here before a test changes it, and the destructor
    // puts it back.
    std::string savedLanguage = engine::Localization::CurrentLanguage();

    BoardWorld() {
        LeaderboardLinks::Current() = &gold;
        engine::Object::RegisterTemplate(kRowTemplate,
                                         [](engine::GameObject& root) { MakeRow(root); });
        auto* go = engine::GameObject::Create("leaderboards");
        screen = go->AddComponent<leadrbord>();
        screen->rowTemplate = kRowTemplate;
        screen->loading = Panel("loading indicator");
        for (auto* page : {&screen->allPage, &screen->weeklyPage, &screen->dailyPage,
                           &screen->allOn, &screen->weeklyOn, &screen->dailyOn})
            *page = Panel("page");
        // The order is that of the Board values, because Rows uses the value as an index into
        // parents. A swap here would make a test look at another board's list.
        for (auto* p : {&screen->parent, &screen->parentTrue, &screen->ParentKick,
                        &screen->parentWeekly, &screen->parentDaily}) {
            parents.push_back(engine::GameObject::Create("rows"));
            parents.back()->AddComponent<engine::RectTransform>();
            *p = parents.back()->transform();
        }
        for (auto* r : {&screen->myRankAll, &screen->myRankTrue, &screen->myRankKick,
                        &screen->myRankWeekly, &screen->myRankDaily})
            *r = MakeRow(*engine::GameObject::Create("own rank"));
        for (auto* s : {&screen->snapAll, &screen->snapTrue, &screen->snapKick, &screen->snapWeekly,
                        &screen->snapDaily})
            *s = engine::GameObject::Create("scroller")->AddComponent<ScrollSanpLeadrbord>();
        screen->weeklyEndTime = Label(*go, "weekly end");
        screen->dailyEndTime = Label(*go, "daily end");
        // The screen gets its first frame before Connect, so it has started by the time the
        // session is connected.
        h.RunFrames(1);
        Connect();
    }
    // Clears what would outlast the world: the links pointer to the member gold, the registered
    // template and the changed language.
    ~BoardWorld() {
        LeaderboardLinks::Current() = nullptr;
        engine::Object::ClearTemplates();
        engine::Localization::SetLanguage(savedLanguage);
    }

    // Counts on the Board values running from 0 in the order All, True, Kick, Weekly, Daily; each
    // table below is written in that order and must change together with the enum.
    static int Index(Board b) { return static_cast<int>(b); }
    engine::Transform* Rows(Board b) const { return parents[Index(b)]->transform(); }
    leadrbordObj* Row(Board b, int i) const {
        return Rows(b)->GetChild(i)->gameObject()->GetComponent<leadrbordObj>();
    }
    leadrbordObj* Own(Board b) const {
        const engine::Ref<leadrbordObj>* rows[] = {&screen->myRankAll, &screen->myRankTrue,
                                                   &screen->myRankKick, &screen->myRankWeekly,
                                                   &screen->myRankDaily};
        return rows[Index(b)]->Get();
    }
    // Hands out the screen's own flag by reference, so each call shows its present state.
    bool& Received(Board b) const {
        bool* flags[] = {&screen->_leadAllReceived, &screen->_leadTrueReceived,
                         &screen->_leadKickReceived, &screen->_leadWeeklyReceived,
                         &screen->_leadDailyReceived};
        return *flags[Index(b)];
    }
    ScrollSanpLeadrbord* Snap(Board b) const {
        const engine::Ref<ScrollSanpLeadrbord>* s[] = {&screen->snapAll, &screen->snapTrue,
                                                       &screen->snapKick, &screen->snapWeekly,
                                                       &screen->snapDaily};
        return s[Index(b)]->Get();
    }
    // Starts the own-rank method that belongs to the board and returns its task, which the caller
    // awaits before it looks at the row.
    engine::Task<void> OwnRank(Board b) {
        switch (b) {
            case Board::All:
                return screen->GetLeaderBoard();
            case Board::True:
                return screen->GetLeaderBoardTrue();
            case Board::Kick:
                return screen->GetLeaderBoardKick();
            case Board::Weekly:
                return screen->GetMoneyWeekly();
            case Board::Daily:
                return screen->GetMoneyDaily();
        }
        // Reached only by a value outside the five cases above.
        return screen->GetLeaderBoard();
    }
    // Waits until the board's fill has run through its records.
    bool Filled(Board b, int rows) {
        // Both parts are needed: the row count alone could match before the scroller has its end
        // rows. A fill without records leaves _isSet false, so waiting for 0 rows would run to the
        // limit. Returns whether the state was reached, for the test to assert.
        return h.RunUntil([&] { return Rows(b)->childCount() == rows && Snap(b)->_isSet; }, 10);
    }
    std::string Player(const std::string& device, const std::string& displayName,
                       const std::string& metadata = "{}") {
        const std::string id = server.CreateDeviceAccount(device);
        // Stored as given, so a test can also pass text that is not JSON.
        server.SetMetadata(id, metadata);
        backend::AccountUpdate update;
        update.displayName = displayName;
        // The update runs under a session restored from this player's own token; with the world's
        // session it would rename the connected player instead.
        Await(session->Client().UpdateAccountAsync(backend::Session::Restore(server.IssueToken(id)),
                                                   update));
        return id;
    }
    // Makes a record without the server, so the fill methods can be tested with ranks, owners and
    // expiry texts of the test's choosing. Without an expiry argument the record has no reset
    // time.
    static backend::LeaderboardRecord Record(std::string owner, std::int64_t rank,
                                             std::int64_t score, std::string expiry = {}) {
        backend::LeaderboardRecord r;
        r.ownerId = std::move(owner);
        r.rank = rank;
        r.score = score;
        r.expiryTime = std::move(expiry);
        return r;
    }
};

std::string Text(const engine::Ref<engine::RtlText>& label) {
    return label->text();
}

// A well-formed user id that belongs to nobody.
std::string Ghost(int i) {
    // The text takes 24 fixed characters and 12 digits, 36 in all, plus the closing zero, so 40 is
    // enough. Ghost(7) ends in 000000000007, and each index gives a different id.
    char id[40];
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012d", i);
    return id;
}

// Each case gets a world of its own, so flags and rows from one board cannot carry over to the
// next.
TEST(LeaderboardOwnRank, EachBoardWritesItsLabelRankAndScore) {
    struct Case {
        const char* name;
        Board board;
        const char* language;
        // The expected own label depends on the board as well as the language: weekly expects the
        // Persian word even in English.
        const char* label;
    };
    const Case cases[] = {
        {"all-time, Persian", Board::All, "Persian", "شما"},
        {"all-time, English", Board::All, "English", "you"},
        {"true answers, English", Board::True, "English", "you"},
        {"kicks, Persian", Board::Kick, "Persian", "شما"},
        {"weekly, English still Persian", Board::Weekly, "English", "شما"},
        {"daily, English", Board::Daily, "English", "you"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardWorld w;
        // Set before the fetch, which picks the label and the digit script while it writes the
        // row.
        engine::Localization::SetLanguage(c.language);
        const char* id = leadrbord::BoardId(c.board);
        w.server.CreateLeaderboard(id);
        // Registered for every case, though only the two timed boards are checked for having
        // stored the answer in startTime.
        w.server.RegisterRpc("getTime", [](const std::string&, const std::string&) {
            return testkit::RpcReply::Ok(R"({"time": 1700000000000})");
        });
        const auto other = w.Player("other-device-0001", "Other");
        // The other player's 90 beats the own 40, which puts the own record at rank 2.
        w.server.WriteLeaderboardRecord(id, other, 90);
        w.server.WriteLeaderboardRecord(id, w.userId, 40);
        w.Await(w.OwnRank(c.board));
        auto* own = w.Own(c.board);
        EXPECT_EQ(Text(own->playerName), c.label);
        EXPECT_EQ(Text(own->position), "2");
        EXPECT_EQ(Text(own->record), "40");
        // Digits in the Persian script only in Persian.
        EXPECT_EQ(own->position->preserveNumbers, std::string(c.language) != "Persian");
        EXPECT_TRUE(w.Filled(c.board, 2));
        // These records carry no reset time: a timed board is fetched again next time.
        const bool timed = c.board == Board::Weekly || c.board == Board::Daily;
        EXPECT_EQ(w.Received(c.board), !timed);
        EXPECT_FALSE(w.Shown(w.screen->loading));
        if (c.board == Board::Weekly || c.board == Board::Daily) {
            EXPECT_EQ(w.screen->startTime, 1700000000000.0);
        }
    }
}

TEST(LeaderboardOwnRank, OnlyTheOwnRecordFillsTheRow) {
    BoardWorld w;
    engine::Localization::SetLanguage("English");
    w.server.CreateLeaderboard("allWin");
    // The player has no record: whatever the listing returns around them is somebody else's.
    const auto other = w.Player("other-device-0001", "Other");
    w.server.WriteLeaderboardRecord("allWin", other, 7);
    // Marker texts: if a foreign record were written into the own row, they would be overwritten.
    // The list still gets its one row for the other player.
    w.Own(Board::All)->SetUserLeaderBoard("before", "r", "s");
    w.Await(w.screen->GetLeaderBoard());
    EXPECT_EQ(Text(w.Own(Board::All)->playerName), "before");
    EXPECT_EQ(Text(w.Own(Board::All)->record), "s");
    EXPECT_TRUE(w.Filled(Board::All, 1));
}

// Fills both boards with score 3, raises the server scores to 50 and opens the boards again. Rows
// that still read 3 show that no records were fetched the second time.
TEST(LeaderboardOwnRank, AReceivedBoardFetchesNoRecords) {
    BoardWorld w;
    w.server.CreateLeaderboard("allWin");
    w.server.CreateLeaderboard("allWinWeekly");
    w.server.WriteLeaderboardRecord("allWin", w.userId, 3);
    w.server.WriteLeaderboardRecord("allWinWeekly", w.userId, 3);
    double time = 1000;
    // Captures time by reference, so changing the variable later changes the server's answer
    // without registering the call again.
    w.server.RegisterRpc("getTime", [&time](const std::string&, const std::string&) {
        return testkit::RpcReply::Ok("{\"time\": " + std::to_string(time) + "}");
    });
    w.Await(w.screen->GetLeaderBoard());
    // Filled by hand with a far expiry, because a record without a reset time would not leave the
    // weekly board marked as received.
    w.screen->FillMoneyWeekly({BoardWorld::Record(w.userId, 1, 3, "2099-01-05T00:00:00Z")});
    ASSERT_TRUE(w.Filled(Board::All, 1));
    ASSERT_TRUE(w.Filled(Board::Weekly, 1));
    w.screen->_leadWeeklyShow = false;  // keep the clock from moving the server time
    w.server.WriteLeaderboardRecord("allWin", w.userId, 50);
    w.server.WriteLeaderboardRecord("allWinWeekly", w.userId, 50);
    time = 5000;
    // Switched on by hand: the short path for a received board must hide the indicator too, or it
    // would stay over the list.
    w.screen->loading->SetActive(true);
    w.Await(w.screen->GetLeaderBoard());
    EXPECT_FALSE(w.Shown(w.screen->loading));
    w.screen->loading->SetActive(true);
    w.Await(w.screen->GetMoneyWeekly());
    EXPECT_FALSE(w.Shown(w.screen->loading));
    EXPECT_EQ(w.screen->startTime, 5000);  // the server time is read again
    // Gives a refill time to appear, so the checks below do not pass merely because they ran too
    // early.
    w.h.RunFrames(5);
    for (Board b : {Board::All, Board::Weekly}) {
        EXPECT_EQ(w.Rows(b)->childCount(), 1);
        EXPECT_EQ(Text(w.Row(b, 0)->record), "3");
    }
}

// A step fails either because the board does not exist or because no getTime call is registered.
// The second half supplies both and repeats the same call, which works only if the failure left no
// flag behind.
TEST(LeaderboardOwnRank, AFailedStepShowsTheErrorAndKeepsTheFlagClear) {
    struct Case {
        const char* name;
        Board board;
        bool boardExists;
        bool timeAnswers;
    };
    const Case cases[] = {
        {"all-time board missing", Board::All, false, true},
        {"kicks board missing", Board::Kick, false, true},
        {"no server time", Board::Daily, true, false},
        {"weekly board missing", Board::Weekly, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardWorld w;
        if (c.boardExists) w.server.CreateLeaderboard(leadrbord::BoardId(c.board));
        if (c.timeAnswers)
            w.server.RegisterRpc("getTime", [](const std::string&, const std::string&) {
                return testkit::RpcReply::Ok(R"({"time": 1})");
            });
        // Shown by hand first, so that finding it hidden afterwards proves the failure path closed
        // it.
        w.menu->loadingInMenu->SetActive(true);
        w.Await(w.OwnRank(c.board));
        w.h.RunFrames(2);
        EXPECT_FALSE(w.Shown(w.menu->loadingInMenu));
        EXPECT_TRUE(w.Shown(w.menu->error));
        EXPECT_FALSE(w.Received(c.board));
        // With a missing board the screen's own indicator is expected to stay on; the case without
        // a server time leaves it unchecked.
        if (c.timeAnswers) {
            EXPECT_TRUE(w.Shown(w.screen->loading));
        }
        // Not stuck: the next tap tries again.
        w.menu->error->SetActive(false);
        w.server.CreateLeaderboard(leadrbord::BoardId(c.board));
        w.server.RegisterRpc("getTime", [](const std::string&, const std::string&) {
            return testkit::RpcReply::Ok(R"({"time": 1})");
        });
        w.Await(w.OwnRank(c.board));
        w.h.RunFrames(5);
        EXPECT_FALSE(w.Shown(w.menu->error));
    }
}

// No board is created, so each listing is refused. The listing methods are called directly,
// without the own-rank step, so any error seen comes from the listing itself.
TEST(LeaderboardList, AFailedListingKeepsTheBoardUnfilled) {
    struct Case {
        const char* name;
        Board board;
        bool errorPanel;  // else a warning only
    };
    const Case cases[] = {
        {"all-time", Board::All, true},
        {"true answers", Board::True, true},
        {"weekly", Board::Weekly, false},
        {"daily", Board::Daily, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BoardWorld w;
        w.screen->loading->SetActive(true);
        w.menu->loadingInMenu->SetActive(true);
        switch (c.board) {
            case Board::All:
                w.Await(w.screen->ShowGlobalLeaderboards());
                break;
            case Board::True:
                w.Await(w.screen->ShowGlobalLeaderboardsTrue());
                break;
            case Board::Weekly:
                w.Await(w.screen->ShowMoneyWeekly());
                break;
            default:
                w.Await(w.screen->ShowMoneyDaily());
                break;
        }
        // One column decides two things: the boards that open the error panel also close the
        // menu's loading indicator, and the others leave both as they were.
        EXPECT_EQ(w.Shown(w.menu->error), c.errorPanel);
        EXPECT_EQ(w.Shown(w.menu->loadingInMenu), !c.errorPanel);
        // Holds for all four boards: the screen's indicator stays on and the board is not marked
        // received, so it can be fetched again.
        EXPECT_TRUE(w.Shown(w.screen->loading));
        EXPECT_FALSE(w.Received(c.board));
    }
}

// The second ShowAll comes before any frame has run, while the first is still under way. If both
// filled the list, it would hold six rows instead of three.
TEST(LeaderboardOwnRank, ADoubleTapFillsOnce) {
    BoardWorld w;
    w.server.CreateLeaderboard("allWin");
    for (int i = 0; i < 3; ++i)
        w.server.WriteLeaderboardRecord(
            "allWin", w.Player("device-row-" + std::to_string(i), "P" + std::to_string(i)), i);
    w.screen->ShowAll();
    w.screen->ShowAll();
    ASSERT_TRUE(w.Filled(Board::All, 3));
    // Extra frames after the first complete fill, so late rows from a second one would be counted.
    w.h.RunFrames(10);
    EXPECT_EQ(w.Rows(Board::All)->childCount(), 3);
    EXPECT_TRUE(w.Shown(w.screen->allPage));
    EXPECT_TRUE(w.Shown(w.screen->allOn));
    EXPECT_FALSE(w.Shown(w.screen->weeklyPage));
}

TEST(LeaderboardFill, RowsAreLaidOutAndHandedToTheScroller) {
    // Fifty rows test the spacing over a long list; with one row the first and the last are the
    // same object and the scroller must get it for both ends.
    for (int count : {50, 1}) {
        SCOPED_TRACE(count);
        BoardWorld w;
        std::vector<backend::LeaderboardRecord> records;
        for (int i = 0; i < count; ++i)
            records.push_back(BoardWorld::Record(Ghost(i), i + 1, 100 - i));
        w.screen->FillLeaderboardKick(records);
        ASSERT_TRUE(w.Filled(Board::Kick, count));
        auto pos = [&](int i) {
            return w.Row(Board::Kick, i)->GetComponent<engine::RectTransform>()->anchoredPosition();
        };
        EXPECT_EQ(pos(0).y, 0);
        // Rows go down in steps of 95 from 0, so row 49 of 50 sits at -95 * 49 = -4655.
        EXPECT_EQ(pos(count - 1).y, -95.0f * static_cast<float>(count - 1));
        EXPECT_EQ(w.Snap(Board::Kick)->_firstRect.Get(),
                  w.Rows(Board::Kick)->GetChild(0)->gameObject());
        EXPECT_EQ(w.Snap(Board::Kick)->_lastRect.Get(),
                  w.Rows(Board::Kick)->GetChild(count - 1)->gameObject());
        // Records without a reset time are enough here: the kicks board has no countdown and
        // counts as received after the fill.
        EXPECT_TRUE(w.Received(Board::Kick));
    }
}

TEST(LeaderboardFill, EachRowTakesItsOwnersNameAndGoldRule) {
    BoardWorld w;
    engine::Localization::SetLanguage("Persian");
    // The moment the goldName values are compared with: 5000 has already ended at 5000, while 5001
    // is still running.
    w.session->nowTime = 5000;
    const auto plain = w.Player("device-plain", "Plain");
    const auto expired = w.Player("device-expired", "Expired", R"({"goldName": 5000})");
    const auto golden = w.Player("device-golden", "Golden", R"({"goldName": 5001})");
    // This metadata cannot be parsed, which must count as no gold name and must not stop the fill.
    const auto faker = w.Player("device-faker", "<color=#FFD700>Faker</color>", "{not json");
    // The records stand in the same order as the expected rows below, since both are matched by
    // index. The second owner has no account and gets the guest name.
    w.screen->FillLeaderboard({
        BoardWorld::Record(plain, 1, 9),
        BoardWorld::Record(Ghost(1), 0, 8),  // stays pending for the next fetch
        BoardWorld::Record(expired, 3, 7),
        BoardWorld::Record(golden, 4, 6),
        BoardWorld::Record(faker, 5, 5),
    });
    ASSERT_TRUE(w.Filled(Board::All, 5));
    struct Row {
        const char* name;
        engine::Color color;
    };
    // Without a running gold name the template's colour stays; an ended one turns white.
    const Row rows[] = {{"Plain", engine::Color::Gray()},
                        {"مهمان", engine::Color::Gray()},
                        {"Expired", engine::Color::White()},
                        {"Golden", kGold},
                        {"<color=#FFD700>Faker</color>", engine::Color::Gray()}};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(rows[i].name);
        auto* row = w.Row(Board::All, i);
        EXPECT_NE(row->playerName->text().find(rows[i].name), std::string::npos);
        EXPECT_EQ(row->playerName->color(), rows[i].color);
        EXPECT_FALSE(row->record->preserveNumbers);
    }
    // The record with rank 0 shows a dash in place of a number.
    EXPECT_EQ(Text(w.Row(Board::All, 1)->position), "-");
    // Shown as typed: markup in a name is not applied.
    EXPECT_NE(w.Row(Board::All, 4)->playerName->displayedText().find("<color"), std::string::npos);
    // A row keeps its full size after it is put under the list.
    EXPECT_EQ(w.Row(Board::All, 0)->transform()->localScale(), engine::Vector3::one());
}

// The two records carry different reset times, so the stored value shows which one was used: the
// later 2030 date must not win.
TEST(LeaderboardFill, AWeeklyBoardStartsItsCountdownFromTheFirstExpiry) {
    BoardWorld w;
    w.screen->FillMoneyWeekly({BoardWorld::Record(Ghost(1), 1, 2, "2027-01-04T00:00:00Z"),
                               BoardWorld::Record(Ghost(2), 2, 1, "2030-01-01T00:00:00Z")});
    ASSERT_TRUE(w.Filled(Board::Weekly, 2));
    EXPECT_TRUE(w.screen->_leadWeeklyShow);
    // Midnight UTC on 4 January 2027 is 1,799,020,800 seconds after the Unix epoch; the countdown
    // keeps it in milliseconds.
    EXPECT_EQ(w.screen->_timeWeeklyExpire, 1799020800000.0);
}

TEST(LeaderboardFill, NoRecordsOrNoExpiryStartsNoCountdown) {
    for (const char* expiry : {"", "next monday"}) {
        SCOPED_TRACE(expiry);
        BoardWorld w;
        std::vector<backend::LeaderboardRecord> records;
        // Only an entry with text makes a record, so the loop covers an empty list and also a
        // record whose expiry cannot be read as a time.
        if (*expiry) records.push_back(BoardWorld::Record(Ghost(1), 1, 2, expiry));
        w.screen->loading->SetActive(true);
        w.Await(w.screen->FillMoneyDaily(records));
        EXPECT_FALSE(w.screen->_leadDailyShow);
        EXPECT_FALSE(w.Received(Board::Daily));  // the next opening fetches again
        // The scroller is set exactly when there were rows to hand over, even though no countdown
        // started.
        EXPECT_EQ(w.Snap(Board::Daily)->_isSet, !records.empty());  // rows still shown
        EXPECT_FALSE(w.Shown(w.screen->loading));
    }
}

TEST(LeaderboardCountdown, RemainingTimeReadsAsDaysHoursMinutesSeconds) {
    struct Case {
        double ms;
        const char* text;
    };
    // 90,061 seconds are one day, one hour, one minute and one second. Days may grow to three
    // digits, part of a second is dropped, so 999 reads as zero, and a negative rest stops at
    // zero. The 100.0 keeps the product in floating point, as 8,640,000,000 does not fit a 32-bit
    // int.
    const Case cases[] = {{90'061'000, "01:01:01:01"},
                          {100.0 * 86'400'000, "100:00:00:00"},
                          {0, "00:00:00:00"},
                          {999, "00:00:00:00"},
                          {-5000, "00:00:00:00"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(leadrbord::FormatRemaining(c.ms), c.text);
    }
}

TEST(LeaderboardCountdown, BothBoardsCountOneClockAndResetAtZero) {
    BoardWorld w;
    w.screen->startTime = 1'000'000;
    // The far expiry dates keep both boards from running out while the fills are awaited; the
    // short times are set afterwards.
    w.screen->FillMoneyWeekly({BoardWorld::Record(Ghost(1), 1, 2, "2099-01-05T00:00:00Z")});
    w.screen->FillMoneyDaily({BoardWorld::Record(Ghost(2), 1, 2, "2099-01-05T00:00:00Z")});
    ASSERT_TRUE(w.Filled(Board::Weekly, 1));
    ASSERT_TRUE(w.Filled(Board::Daily, 1));
    // Waiting for the fills lets the clock run, so the server time and the part-second timer are
    // set back to known values before counting.
    w.screen->startTime = 1'000'000;
    w.screen->_timer = 0;
    w.screen->_timeWeeklyExpire = 1'000'000 + 10'000;
    w.screen->_timeDailyExpire = 1'000'000 + 3'000;
    // In 2.5 seconds two whole steps pass, so the server time grows by 2000. Daily goes from 3 to
    // 1 second and weekly from 10 to 8; the remaining half second stays in the timer.
    w.h.RunFor(2.5);
    EXPECT_EQ(w.screen->startTime, 1'002'000);  // once per second, not once per board
    EXPECT_EQ(Text(w.screen->dailyEndTime), "00:00:00:01");
    EXPECT_EQ(Text(w.screen->weeklyEndTime), "00:00:00:08");
    // The half second left over plus this one gives the third step, which brings daily to zero
    // while weekly still has seven seconds.
    w.h.RunFor(1.0);
    // Exactly zero: reset in the same step, the label keeps its text.
    EXPECT_EQ(Text(w.screen->dailyEndTime), "00:00:00:00");
    EXPECT_FALSE(w.screen->_leadDailyShow);
    EXPECT_FALSE(w.Received(Board::Daily));
    EXPECT_FALSE(w.Snap(Board::Daily)->_isSet);
    // The daily rows are counted only after two more frames, while the flags above change in the
    // step itself.
    w.h.RunFrames(2);
    EXPECT_EQ(w.Rows(Board::Daily)->childCount(), 0);
    // The reset touches one board only: weekly keeps its countdown and its row.
    EXPECT_TRUE(w.screen->_leadWeeklyShow);
    EXPECT_EQ(w.Rows(Board::Weekly)->childCount(), 1);
    // An inactive screen keeps still.
    w.screen->gameObject()->SetActive(false);
    const double before = w.screen->startTime;
    w.h.RunFor(3.0);
    EXPECT_EQ(w.screen->startTime, before);
}

// Takes the scroller through three states: without end rows, dragged, and released. The two rows
// are children of the content, so they move along with it and the first one shows where it came to
// rest.
TEST(LeaderboardScroller, EasesBackPastAnEndUnlessDragged) {
    BoardWorld w;
    auto* content = engine::GameObject::Create("content");
    auto* rect = content->AddComponent<engine::RectTransform>();
    auto* first = engine::GameObject::Create("first");
    auto* last = engine::GameObject::Create("last");
    first->transform()->SetParent(content->transform());
    last->transform()->SetParent(content->transform());
    // Positions are set after the parenting and with the content at 0, so a later shift of the
    // content moves both rows by the same amount.
    first->transform()->SetPosition({0, 1.0f, 0});  // first row below the snap height
    last->transform()->SetPosition({0, -3.0f, 0});
    auto* snap = w.Snap(Board::All);
    snap->ScrollPanel = rect;
    w.h.RunFor(1.0);
    EXPECT_EQ(content->transform()->position().y, 0);  // unset: never moves
    // Gives the scroller its two end rows, which is what lets it act at all; until then the
    // content stayed at 0.
    snap->LastBtn(first, last);
    snap->startDraging();
    w.h.RunFor(1.0);
    EXPECT_EQ(content->transform()->position().y, 0);
    // A drag holds back the movement but not the detection: the list already counts as out of
    // range.
    EXPECT_TRUE(snap->outRange);
    snap->endDraging();
    w.h.RunFrames(3);
    const float eased = content->transform()->position().y;
    EXPECT_GT(eased, 0);
    EXPECT_LT(eased, 1.0f);  // eased, not jumped
    w.h.RunFor(5.0);
    // Compared with a tolerance, since easing comes close to the snap height without having to hit
    // it exactly.
    EXPECT_NEAR(first->transform()->position().y, ScrollSanpLeadrbord::kSnapHeight, 1e-3);
}

}  // namespace
}  // namespace forest
