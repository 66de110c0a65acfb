// The player-statistics panel: the fill from a user record (metadata keys, gold names, the
// new-user window, guest names, the name prompt, avatars, escaped names), the creation-time
// reader, and the random-avatar submit against the stand-in server.
#include "liveops/GetPlayerStat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "core/Loopback.h"
#include "core/NakamaSessionManager.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Prefs.h"
#include "testkit/Harness.h"
#include "testkit/server/StatsHandlers.h"

namespace forest {
namespace {

using engine::Color;

// 2026-12-31T12:00:00Z in epoch milliseconds.
const double kNow = static_cast<double>(
    std::chrono::sys_days(std::chrono::year(2026) / 12 / 31).time_since_epoch().count() *
        86'400'000LL +
    12LL * 3'600'000);
constexpr Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};
constexpr Color kGoldColour{0.9f, 0.7f, 0.1f, 1.0f};

// Takes the place of the panel's links to the rest of the game and records the calls, so tests can
// check counts, arguments and order.
struct RecordingLinks : PlayerStatLinks {
    int shows = 0, hides = 0, prompts = 0;
    std::vector<std::pair<double, double>> starterPacks;
    std::vector<engine::Behaviour*> drawn;
    std::vector<std::string> loaded;
    std::vector<std::string> skins;
    // The only skin that UseSkin accepts; another name, such as "NoSuchSkin", is still recorded in
    // skins but returns false.
    std::vector<std::string> known{"Skin2"};
    void ShowLoading() override { ++shows; }
    void HideLoading() override { ++hides; }
    void StartNameMenu() override { ++prompts; }
    void StartTimeStarterPack(double start, double end) override {
        starterPacks.emplace_back(start, end);
    }
    void DrawOwnAvatar(engine::Behaviour& set) override { drawn.push_back(&set); }
    void LoadAvatar(engine::Image&, const std::string& url) override { loaded.push_back(url); }
    bool UseSkin(const std::string& name) override {
        skins.push_back(name);
        return std::find(known.begin(), known.end(), name) != known.end();
    }
};

engine::RtlText* Text(const char* name, const std::string& initial = "-") {
    auto* label = engine::GameObject::Create(name)->AddComponent<engine::RtlText>();
    label->SetText(initial);
    label->SetColor(kGrey);
    return label;
}

// The panel with every label, both avatar pictures and the name input, in a scene with the
// session manager; labels start at "-" and grey.
struct Panel {
    std::string savedLanguage = engine::Localization::CurrentLanguage();
    NakamaSessionManager* session = nullptr;
    GetPlayerStat* stat = nullptr;
    std::shared_ptr<RecordingLinks> links = std::make_shared<RecordingLinks>();

    Panel() {
        // A second manager is not made when one exists. Time and account are set anew below,
        // because an instance already there may carry values from earlier use.
        if (!NakamaSessionManager::Instance())
            engine::GameObject::Create("session")->AddComponent<NakamaSessionManager>();
        session = NakamaSessionManager::Instance();
        session->nowTime = kNow;
        session->Account = backend::Account{};
        stat = engine::GameObject::Create("stat")->AddComponent<GetPlayerStat>();
        stat->links = links;
        stat->gold = kGoldColour;
        for (auto* label :
             {&stat->playerName, &stat->playerNameProfile, &stat->playerNameAvatar, &stat->allGame,
              &stat->allMoney, &stat->win2, &stat->win4, &stat->win6, &stat->trueAnswer,
              &stat->falseAnswer, &stat->kickPlayer, &stat->doubleDice, &stat->userId})
            *label = Text("label");
        stat->avatar = engine::GameObject::Create("avatar")->AddComponent<engine::Image>();
        stat->avatarProfile =
            engine::GameObject::Create("avatarProfile")->AddComponent<engine::Image>();
        stat->avatarInfo = engine::GameObject::Create("avatarInfo")->AddComponent<engine::Image>();
        stat->avatarSkin = engine::GameObject::Create("avatarSkin")->AddComponent<engine::Image>();
        stat->input = engine::GameObject::Create("input")->AddComponent<engine::InputField>();
    }
    ~Panel() { engine::Localization::SetLanguage(savedLanguage); }

    // GetData must be complete on return, since no frame is run before the result is read. A fill
    // that began to wait for something would fail here.
    bool Fill(const backend::User& user) {
        auto task = stat->GetData(user);
        EXPECT_TRUE(task.IsCompleted());
        return task.Result();
    }
};

// The default creation date is years before kNow, and the default name is not a guest's, so a test
// gets neither the new-user nor the name-prompt path unless it asks for it.
backend::User UserWith(std::string metadata, std::string displayName = "Sara",
                       std::string createTime = "2020-01-01T00:00:00Z") {
    backend::User u;
    u.username = "sara77";
    u.displayName = std::move(displayName);
    u.metadata = std::move(metadata);
    u.createTime = std::move(createTime);
    return u;
}

std::string GoldAt(double ms) {
    return "{\"goldName\":" + std::to_string(static_cast<long long>(ms)) + "}";
}

// --- fill, one table ---------------------------------------------------------------------

struct FillCase {
    // Inputs come first, expectations after them. The defaults describe a fill from "{}" for an
    // ordinary old account, so a row states only what departs from that.
    const char* name;
    std::string metadata = "{}";
    std::string displayName = "Sara";
    std::string createTime = "2020-01-01T00:00:00Z";
    const char* language = "Persian";
    // Zero stands for an unknown server time: the row using it expects a white name, an untouched
    // newUser and no starter pack, although its account is only an hour old at kNow.
    double now = kNow;
    int tutorial = 0;
    int win2Before = 0;
    bool newUserBefore = false;
    // expected
    std::string allGame = "0";
    // "-" means the label was not written. The games total above differs: it is written as "0"
    // even when the metadata has no keys.
    std::string allMoney = "-";
    std::string win2 = "-";
    int Win2 = 0;
    std::optional<Color> nameColour = kGrey;
    std::string shownName = "Sara";
    bool newUser = false;
    // When set, the end is the creation time plus the 48-hour window: an account made at
    // 2026-12-29T12:00:00.001Z ends at kNow + 1. Left empty, no starter-pack call is expected.
    std::optional<double> starterEnd;
    int prompts = 0;
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class FillTable : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTable, WritesWhatTheRecordHolds) {
    const FillCase& c = GetParam();
    testkit::Harness h;
    engine::Localization::SetLanguage(c.language);
    Panel p;
    p.session->nowTime = c.now;
    engine::Prefs::SetInt("Tutorial", c.tutorial);
    // Values set before the fill show what it keeps and what it replaces: Win2 survives when
    // "GamesWin2" is missing, while gamePlayed must lose its 99 in every row.
    p.stat->Win2 = c.win2Before;
    p.stat->newUser = c.newUserBefore;
    p.stat->gamePlayed = 99;

    ASSERT_TRUE(p.Fill(UserWith(c.metadata, c.displayName, c.createTime)));

    EXPECT_EQ(p.stat->allGame->text(), c.allGame);
    EXPECT_EQ(p.stat->gamePlayed, std::stoi(c.allGame));
    EXPECT_EQ(p.stat->allMoney->text(), c.allMoney);
    EXPECT_EQ(p.stat->win2->text(), c.win2);
    EXPECT_EQ(p.stat->Win2, c.Win2);
    for (auto* label : {p.stat->playerName.Get(), p.stat->playerNameProfile.Get()})
        EXPECT_EQ(label->color(), c.nameColour.value_or(kGrey));
    EXPECT_EQ(p.stat->playerNameAvatar->color(), kGrey)
        << "the avatar view's name keeps its colour";
    for (auto* label : {p.stat->playerName.Get(), p.stat->playerNameProfile.Get(),
                        p.stat->playerNameAvatar.Get()})
        EXPECT_EQ(label->text(), c.shownName);
    // Labels may show a translated or escaped form, the input may not, because SetName submits the
    // input as it stands. For the English guest the labels read "guest" while the input keeps the
    // stored Persian word; for a tagged name only the labels gain the noparse wrapping.
    EXPECT_EQ(p.stat->input->text(), c.displayName) << "the input holds the name as stored";
    EXPECT_EQ(p.stat->newUser, c.newUser);
    if (c.starterEnd) {
        ASSERT_EQ(p.links->starterPacks.size(), 1u);
        EXPECT_EQ(p.links->starterPacks[0].first, c.now);
        EXPECT_EQ(p.links->starterPacks[0].second, *c.starterEnd);
    } else {
        EXPECT_TRUE(p.links->starterPacks.empty());
    }
    EXPECT_EQ(p.links->prompts, c.prompts);
}

// The rows sit on the edges of each rule. Counts adds the three GamesPlayed keys, 3 + "2" + 1 = 6,
// taking quoted numbers as well. Gold needs a time strictly later than the server's: kNow gives
// white, kNow + 1 gives gold. An account made exactly 48 hours ago is no longer new, one
// millisecond less and it is. The name prompt needs a guest name, a win and "Tutorial" at 4; 3 is
// too early. Broken metadata is read as having no keys, and the fill still succeeds.
INSTANTIATE_TEST_SUITE_P(
    GetPlayerStat, FillTable,
    ::testing::Values(
        FillCase{.name = "EmptyObjectWritesOnlyTheGamesTotal", .win2Before = 3, .Win2 = 3},
        FillCase{.name = "NonObjectReadsAsNoKeys", .metadata = "[1,2]", .win2Before = 3, .Win2 = 3},
        FillCase{.name = "UnreadableReadsAsNoKeys", .metadata = "{oops", .Win2 = 0},
        FillCase{.name = "Counts",
                 .metadata = R"({"GamesPlayed2":3,"GamesPlayed4":"2","GamesPlayed6":1,)"
                             R"("GamesWin2":4,"MoneyWins":500})",
                 .allGame = "6",
                 .allMoney = "500<sprite=0>",
                 .win2 = "4",
                 .Win2 = 4},
        FillCase{.name = "GoldAtServerTimeIsWhite",
                 .metadata = GoldAt(kNow),
                 .nameColour = Color::White()},
        FillCase{.name = "GoldOneMillisecondLater",
                 .metadata = GoldAt(kNow + 1),
                 .nameColour = kGoldColour},
        FillCase{.name = "NoGoldKeyKeepsTheColour"},
        FillCase{.name = "UnknownServerTimeDrawsWhiteAndSkipsTheAge",
                 .metadata = GoldAt(kNow),
                 .createTime = "2026-12-31T11:00:00Z",
                 .now = 0,
                 .newUserBefore = true,
                 .nameColour = Color::White(),
                 .newUser = true},
        FillCase{.name = "CreatedWholeWindowAgoIsNotNew",
                 .createTime = "2026-12-29T12:00:00Z",
                 .newUserBefore = true},
        FillCase{.name = "CreatedOneMillisecondInsideIsNew",
                 .createTime = "2026-12-29T12:00:00.001Z",
                 .newUser = true,
                 .starterEnd = kNow + 1},
        FillCase{.name = "UnparsableCreationKeepsTheFlag",
                 .createTime = "yesterday",
                 .newUserBefore = true,
                 .newUser = true},
        FillCase{.name = "EnglishGuest",
                 .displayName = "مهمان",
                 .language = "English",
                 .shownName = "guest"},
        FillCase{.name = "PersianGuest", .displayName = "مهمان", .shownName = "مهمان"},
        FillCase{.name = "GuestWithAWinAfterTheHintsIsPrompted",
                 .metadata = R"({"GamesWin2":1})",
                 .displayName = "مهمان",
                 .tutorial = 4,
                 .win2 = "1",
                 .Win2 = 1,
                 .shownName = "مهمان",
                 .prompts = 1},
        FillCase{.name = "GuestBeforeTheHintsIsNotPrompted",
                 .metadata = R"({"GamesWin2":1})",
                 .displayName = "مهمان",
                 .tutorial = 3,
                 .win2 = "1",
                 .Win2 = 1,
                 .shownName = "مهمان"},
        FillCase{.name = "GuestWithoutAWinIsNotPrompted",
                 .displayName = "مهمان",
                 .tutorial = 4,
                 .shownName = "مهمان"},
        FillCase{.name = "TaggedNameIsText",
                 .metadata = R"({"MoneyWins":"<sprite=3>9"})",
                 .displayName = "<color=#FFD700>Sara</color>",
                 .allMoney = "<noparse><sprite=3>9</noparse><sprite=0>",
                 .shownName = "<noparse><color=#FFD700>Sara</color></noparse>"}),
    [](const ::testing::TestParamInfo<FillCase>& info) { return std::string(info.param.name); });

// Counters take a number or a quoted number alike, and a label shows the value without quotes.
// Zero counts as present: "KickPlayer":0 writes "0" where a missing key would leave "-".
TEST(GetPlayerStatFill, LaterKeysShowTheirJsonText) {
    testkit::Harness h;
    Panel p;
    ASSERT_TRUE(p.Fill(UserWith(
        R"({"GamesWin4":2,"GamesWin6":"5","TrueAnswer":9,"FalseAnswer":"3","KickPlayer":0,)"
        R"("DoubleDice":12})")));
    EXPECT_EQ(p.stat->win4->text(), "2");
    EXPECT_EQ(p.stat->win6->text(), "5");
    EXPECT_EQ(p.stat->Win4, 2);
    EXPECT_EQ(p.stat->Win6, 5);
    EXPECT_EQ(p.stat->trueAnswer->text(), "9");
    EXPECT_EQ(p.stat->falseAnswer->text(), "3");
    EXPECT_EQ(p.stat->kickPlayer->text(), "0");
    EXPECT_EQ(p.stat->doubleDice->text(), "12");
    EXPECT_EQ(p.stat->userId->text(), "شناسه : sara77");
}

TEST(GetPlayerStatFill, PromptsAtEveryFillAndGoldStaysWithoutTheKey) {
    testkit::Harness h;
    Panel p;
    engine::Prefs::SetInt("Tutorial", 4);
    const backend::User guest = UserWith(R"({"GamesWin2":1,"goldName":9e15})", "مهمان");
    ASSERT_TRUE(p.Fill(guest));
    // This record has no "goldName", so the fill leaves the colour alone instead of going back to
    // white. The same fill raises the prompt count to 2, as prompting is not limited to once per
    // panel.
    ASSERT_TRUE(p.Fill(UserWith(R"({"GamesWin2":1})", "مهمان")));
    EXPECT_EQ(p.links->prompts, 2);
    EXPECT_EQ(p.stat->playerName->color(), p.stat->gold) << "an earlier gold stays";
}

TEST(GetPlayerStatFill, AvatarFollowsTheOwnAccountUnlessEmpty) {
    testkit::Harness h;
    Panel p;
    backend::User other = UserWith("{}");
    other.avatarUrl = "Girl-Black";  // the argument's avatar is not the one drawn
    ASSERT_TRUE(p.Fill(other));
    EXPECT_TRUE(p.links->drawn.empty());
    EXPECT_TRUE(p.links->loaded.empty());

    p.session->Account->user.avatarUrl = "Boy-Blue";
    ASSERT_TRUE(p.Fill(other));
    // Two pictures are drawn, avatar and then avatarProfile; avatarInfo and avatarSkin are set on
    // the panel as well but are not handed to the links.
    EXPECT_EQ(p.links->drawn,
              (std::vector<engine::Behaviour*>{p.stat->avatar.Get(), p.stat->avatarProfile.Get()}));
    EXPECT_EQ(p.links->loaded, (std::vector<std::string>{"Boy-Blue", "Boy-Blue"}));
}

TEST(GetPlayerStatFill, WithoutAnInputTheProfileNamesStay) {
    testkit::Harness h;
    Panel p;
    // playerName is filled without the input, but the profile and avatar names depend on it. A
    // null input is not a failure: Fill still returns true.
    p.stat->input = nullptr;
    ASSERT_TRUE(p.Fill(UserWith("{}", "Nima")));
    EXPECT_EQ(p.stat->playerName->text(), "Nima");
    EXPECT_EQ(p.stat->playerNameProfile->text(), "-");
    EXPECT_EQ(p.stat->playerNameAvatar->text(), "-");
}

// Each count is read on its own, so one bad value does not stop the rest. "GamesPlayed4":"x" adds
// nothing and the total is 1; "many" and [3] leave Win2 at 2 and Win4 at 1; "GamesWin6":"4" behind
// them still arrives.
TEST(GetPlayerStatFill, UnreadableCountsAreReadAsAbsent) {
    testkit::Harness h;
    Panel p;
    p.stat->Win2 = 2;
    p.stat->Win4 = 1;
    ASSERT_TRUE(p.Fill(UserWith(R"({"GamesPlayed2":1,"GamesPlayed4":"x","GamesWin2":"many",)"
                                R"("GamesWin4":[3],"GamesWin6":"4"})")));
    EXPECT_EQ(p.stat->allGame->text(), "1");
    EXPECT_EQ(p.stat->Win2, 2);
    EXPECT_EQ(p.stat->win2->text(), "-");
    EXPECT_EQ(p.stat->Win4, 1);
    EXPECT_EQ(p.stat->Win6, 4) << "the keys after it are still read";
    EXPECT_EQ(p.stat->input->text(), "Sara") << "and the fill runs to its end";
}

// --- gold rule and creation time -----------------------------------------------------------

TEST(GetPlayerStatGoldName, ByServerTime) {
    struct Row {
        const char* metadata;
        double now;
        // True is gold, false is white, and no value means the key is missing or the metadata
        // can't be read, in which case the colour stays. A null goldName is a present key, hence
        // false. At time 0 even a goldName of 5 is not gold, though it is the larger number.
        std::optional<bool> gold;
    };
    for (const Row& r :
         {Row{R"({"goldName":101})", 100, true}, Row{R"({"goldName":100})", 100, false},
          Row{R"({"goldName":"101"})", 100, true}, Row{R"({"goldName":5})", 0, false},
          Row{R"({"goldName":null})", 100, false}, Row{"{}", 100, std::nullopt},
          Row{"not json", 100, std::nullopt}})
        EXPECT_EQ(GetPlayerStat::GoldName(r.metadata, r.now), r.gold)
            << r.metadata << " @ " << r.now;
}

TEST(GetPlayerStatCreateTime, ReadsRfc3339) {
    struct Row {
        const char* text;
        std::optional<double> ms;
    };
    // Offsets are taken off to reach UTC: 03:30 at +03:30 is 0, and midnight of the second day at
    // -01:00 is 24 + 1 = 25 hours, or 90,000,000 ms. Fractions are cut to whole milliseconds, not
    // rounded, so .0009 s gives 0. An impossible date, a space for the "T", a missing zone or
    // trailing text gives no value.
    for (const Row& r :
         {Row{"1970-01-01T00:00:00Z", 0.0}, Row{"1970-01-01T00:00:01.5Z", 1500.0},
          Row{"1970-01-01T00:00:00.0009Z", 0.0}, Row{"1970-01-01T03:30:00+03:30", 0.0},
          Row{"1970-01-02T00:00:00-01:00", 90'000'000.0}, Row{"2026-12-31T12:00:00Z", kNow},
          Row{"", std::nullopt}, Row{"2026-02-30T00:00:00Z", std::nullopt},
          Row{"2026-12-31 12:00:00Z", std::nullopt}, Row{"2026-12-31T12:00:00", std::nullopt},
          Row{"2026-12-31T12:00:00Zjunk", std::nullopt}})
        EXPECT_EQ(GetPlayerStat::ParseCreateTime(r.text), r.ms) << r.text;
}

// --- edits against the stand-in server -----------------------------------------------------

struct Online : loopback::Loopback {
    std::shared_ptr<RecordingLinks> links = std::make_shared<RecordingLinks>();
    GetPlayerStat* stat = nullptr;

    // The connection has to exist before the account can be fetched, and the account is stored
    // before the panel is used, since the look it holds decides whether Randomize sends an account
    // update.
    Online() {
        Connect();
        session->Account = Await(session->GetAccountAsync());
        stat = engine::GameObject::Create("stat")->AddComponent<GetPlayerStat>();
        stat->links = links;
        stat->input = engine::GameObject::Create("input")->AddComponent<engine::InputField>();
        stat->playerName = Text("name");
        menu->myGetPlayerStat = stat;
    }
    // Fetches the account afresh instead of reading the session's copy, so it shows what the
    // server holds. "?" is returned when the fetch fails and equals no avatar name used here.
    std::string AvatarOnServer() {
        auto account = Await(session->GetAccountAsync());
        return account ? account->user.avatarUrl : "?";
    }
};

TEST(GetPlayerStatRandomize, NewLookUpdatesTheAccountEquipsTheSkinAndTellsTheServer) {
    Online o;
    loopback::RpcRecord set(o.server, "RandomizeSet");
    o.Await(o.stat->Randomize("Girl-Blue", "Skin2"));
    EXPECT_EQ(engine::Prefs::GetInt("randomize"), 1);
    EXPECT_EQ(engine::Prefs::GetString("avatarUrl"), "Girl-Blue");
    EXPECT_EQ(o.links->skins, std::vector<std::string>{"Skin2"});
    EXPECT_EQ(set.Payloads().size(), 1u);
    EXPECT_EQ(o.links->shows, 1);
    EXPECT_EQ(o.links->hides, 1);
    // The session's copy of the account may change after Randomize has finished, so this waits for
    // it, whereas the stored settings are checked at once.
    EXPECT_TRUE(o.h.RunUntil([&] { return o.session->Account->user.avatarUrl == "Girl-Blue"; }));
    EXPECT_EQ(o.AvatarOnServer(), "Girl-Blue");
}

TEST(GetPlayerStatRandomize, SameLookStillStoresAndTellsTheServer) {
    Online o;
    o.Await(o.session->UpdateUserAvatarAsync("Boy-Red"));
    o.session->Account = o.Await(o.session->GetAccountAsync());
    loopback::RpcRecord set(o.server, "RandomizeSet");
    // Taken after the setup so that its own account requests do not count. Calling AvatarOnServer
    // before the comparison would raise the number too.
    const std::size_t accountCalls = o.server.RequestCount("/v2/account");
    o.Await(o.stat->Randomize("Boy-Red", ""));
    EXPECT_EQ(o.server.RequestCount("/v2/account"), accountCalls) << "no account update";
    EXPECT_EQ(engine::Prefs::GetString("avatarUrl"), "Boy-Red");
    EXPECT_EQ(set.Payloads().size(), 1u);
    EXPECT_TRUE(o.links->skins.empty()) << "no face skin named";
}

TEST(GetPlayerStatRandomize, FailingCallIsLoggedWithoutAPanel) {
    Online o;
    // With this handler RandomizeSet fails, a path on which the loading cover could be left up:
    // one hide is still expected, and neither error panel.
    o.server.RegisterRpc("RandomizeSet", [](const std::string&, const std::string&) {
        return testkit::RpcReply::Error(13, "internal");
    });
    o.Await(o.stat->Randomize("Boy-Green", "NoSuchSkin"));
    EXPECT_EQ(engine::Prefs::GetString("avatarUrl"), "Boy-Green") << "settings stay";
    EXPECT_EQ(o.links->hides, 1);
    EXPECT_FALSE(o.Shown(o.menu->error));
    EXPECT_FALSE(o.Shown(o.menu->errorNakama));
}

TEST(GetPlayerStatName, SubmitsTheInputUnchangedAndRefills) {
    Online o;
    o.stat->input->SetText("  Nima <b>  ");
    o.stat->SetName();
    // Checked before a frame runs: the loading cover goes up inside SetName itself. The rename and
    // the refill come later and are waited for.
    EXPECT_EQ(o.links->shows, 1);
    EXPECT_TRUE(
        o.h.RunUntil([&] { return o.session->Account->user.displayName == "  Nima <b>  "; }));
    EXPECT_TRUE(o.h.RunUntil(
        [&] { return o.stat->playerName->text() == engine::RtlText::EscapeTags("  Nima <b>  "); }));
}

// --- the panel and the stand-in's statistics, end to end -----------------------------------

struct Statistics : Online {
    // Built after the Online base, whose server it needs, and destroyed before it.
    testkit::StatsHandlers handlers{server};
    Statistics() {
        // NowUnix counts seconds, while the panel's time is in milliseconds. Taking the server's
        // own clock keeps goldName and creation times comparable with it.
        session->nowTime = static_cast<double>(server.NowUnix()) * 1000.0;
        stat->win2 = Text("win2");
        stat->allGame = Text("allGame");
    }
    void Refill() { Await(session->GetMyAccount()); }
};

TEST(GetPlayerStatLoopback, SeededMetadataShowsCountsGoldNameAndTheTableGates) {
    Statistics s;
    // goldName lies 60,000 ms ahead of the server's clock, so the name turns gold, and the games
    // total is 3 + 1 = 4. SetMetadata changes only the server; the panel sees nothing of it until
    // Refill.
    s.server.SetMetadata(s.userId,
                         R"({"GamesPlayed2":3,"GamesPlayed4":1,"GamesWin2":2,"GamesWin4":1,)"
                         R"("goldName":)" +
                             std::to_string(s.server.NowUnix() * 1000 + 60'000) + "}");
    s.Refill();
    EXPECT_EQ(s.stat->allGame->text(), "4");
    EXPECT_EQ(s.stat->win2->text(), "2");
    EXPECT_EQ(s.stat->Win4, 1);
    EXPECT_EQ(s.stat->playerName->color(), s.stat->gold);
    EXPECT_EQ(s.menu->myGetPlayerStat->Win2, 2) << "the menu's gates read the same counters";
}

TEST(GetPlayerStatLoopback, WinCountedByTheClientAgreesWithTheNextFill) {
    Statistics s;
    s.Refill();
    ASSERT_EQ(s.stat->Win2, 0);
    ++s.stat->Win2;  // the match hub's raise after a first place at "city1"
    testkit::StatsHandlers::RecordMatch(
        s.server, {testkit::MatchEndSeat{.userId = s.userId, .table = "city1", .place = 1}});
    // The fill replaces the counter with the server's figure and does not add to it: raised to 1
    // by hand, then read as 1, it ends at 1 and not 2.
    s.Refill();
    EXPECT_EQ(s.stat->Win2, 1);
    EXPECT_EQ(s.stat->gamePlayed, 1);
    // An event match counts neither a game nor a win, and the client raises no counter for it.
    testkit::StatsHandlers::RecordMatch(s.server, {testkit::MatchEndSeat{
                                                      .userId = s.userId,
                                                      .table = "city1",
                                                      .event = true,
                                                      .place = 1,
                                                  }});
    s.Refill();
    EXPECT_EQ(s.stat->Win2, 1);
}

TEST(GetPlayerStatLoopback, RenameAndRandomAvatarSurviveALogin) {
    Statistics s;
    s.stat->input->SetText("Nima");
    s.stat->SetName();
    EXPECT_TRUE(s.h.RunUntil([&] { return s.stat->playerName->text() == "Nima"; }));
    s.Await(s.stat->Randomize("Girl-Green", "Skin2"));
    EXPECT_TRUE(s.h.RunUntil([&] { return s.session->Account->user.avatarUrl == "Girl-Green"; }));

    // A fresh session of the same account reads both back, and the check says the look is set.
    s.session->Account.reset();
    s.session->Session = backend::Session::Restore(s.server.IssueToken(s.userId));
    const auto account = s.Await(s.session->GetAccountAsync());
    ASSERT_TRUE(account);
    EXPECT_EQ(account->user.displayName, "Nima");
    EXPECT_EQ(account->user.avatarUrl, "Girl-Green");
    EXPECT_EQ(s.Await(s.session->RpcJson("RandomizeCheck")).value("status", ""), "done");
    // Still one entry: the skin was equipped by Randomize, and reading the account back did not
    // equip it again.
    EXPECT_EQ(s.links->skins, std::vector<std::string>{"Skin2"});
}

}  // namespace
}  // namespace forest
