// The offline set-up page: the entry fee with the server, without it and with the set-up
// failing after the charge; the seat count; the seat rows' keys; new game, exit and resume.
#include "offline/OfflineMode.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/scenes/GamePorts.h"
#include "core/CurancyManager.h"
#include "engine/GameObject.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "testkit/Harness.h"
#include "ui/MenuManager.h"

namespace forest {
namespace {

// The comma expression calls WireGamePorts while the file's statics are initialised, before the
// first test runs; the constant itself is not read.
[[maybe_unused]] const bool kPortsWired = (WireGamePorts(), true);

// The highest tile id that CheckSavedGame accepts in these tests: a pawn on 60 is valid, one on 61
// is not.
constexpr int kBoardTiles = 60;

// The turn loop behind the page: counts its calls; a set-up can be made to fail.
class CountingTable : public OfflineTable {
  public:
    int starts = 0, resumes = 0, resets = 0;
    bool failStart = false;
    void StartGame() override {
        // Throws before counting, so starts holds only the set-ups that went through.
        if (failStart) throw std::runtime_error("board missing");
        ++starts;
    }
    void ResumeGame() override { ++resumes; }
    void ResetScenes() override { ++resets; }
    int BoardTiles() const override { return kBoardTiles; }
};

// Answers each "DecCoin" with the next scripted reply (nullopt: the call fails); a held call
// stays out until Release.
class ScriptedFee : public OfflineFeeServer {
  public:
    std::vector<std::optional<std::string>> replies;
    bool hold = false;
    int calls = 0;
    engine::Task<std::string> DecCoin() override {
        // at() throws when the page calls more often than the test has scripted, so an extra
        // charge cannot pass unseen.
        const auto reply = replies.at(static_cast<std::size_t>(calls++));
        engine::TaskCompletionSource<std::string> source;
        if (hold) {
            // The held copy and the task returned below belong to the same source, so completing
            // the copy in Release wakes the page that is waiting.
            held_.push_back({source, reply});
        } else {
            // Completed before it is returned: the page gets a task that is already finished.
            Complete(source, reply);
        }
        return source.GetTask();
    }
    void Release() {
        for (auto& [source, reply] : held_) Complete(source, reply);
        held_.clear();
    }

  private:
    static void Complete(engine::TaskCompletionSource<std::string>& source,
                         const std::optional<std::string>& reply) {
        // No reply becomes an exception in the task, which is how the page learns that the server
        // cannot be reached.
        if (reply) {
            source.SetResult(*reply);
        } else {
            source.SetException(std::make_exception_ptr(std::runtime_error("no network")));
        }
    }
    std::vector<std::pair<engine::TaskCompletionSource<std::string>, std::optional<std::string>>>
        held_;
};

// Hidden unless asked otherwise, so a panel found shown later was switched on by the page or the
// test.
engine::GameObject* Panel(const char* name, bool shown = false) {
    auto* go = engine::GameObject::Create(name);
    go->SetActive(shown);
    return go;
}

bool Shown(const engine::Ref<engine::GameObject>& go) {
    return go && go->activeSelf();
}

struct Page {
    // Declared first, so the harness exists before the constructor body creates any game object.
    testkit::Harness h{0.02};
    MenuManager* hub = nullptr;
    CurancyManager* wallet = nullptr;
    OfflineMode* page = nullptr;
    CountingTable table;
    ScriptedFee fee;

    Page() {
        hub = engine::GameObject::Create("menu hub")->AddComponent<MenuManager>();
        hub->loadingInMenu = Panel("loading");
        hub->error = Panel("error");
        hub->errorNakama = Panel("errorNakama");
        wallet = engine::GameObject::Create("wallet")->AddComponent<CurancyManager>();
        wallet->noCurrency = Panel("noCurrency");
        wallet->coin = 1000;
        page = engine::GameObject::Create("offline")->AddComponent<OfflineMode>();
        page->menu = Panel("menu", true);
        page->game = Panel("game");
        page->exit = Panel("exit");
        page->offlinePage = Panel("page");
        page->sumChange = Panel("sumChange");
        page->players = Panel("players");
        page->resume = Panel("resume");
        page->onlineButton = Panel("onlineButton");
        // Page and hub share the two error panels, so the tests can look at either one's pointer.
        page->error = hub->error;
        page->errorNakama = hub->errorNakama;
        page->sum = engine::GameObject::Create("sum")->AddComponent<engine::RtlText>();
        for (int i = 0; i < kOfflineSeats; ++i) {
            auto* row = Panel("row", true)->AddComponent<OfflinePlayer>();
            // The default name is also the stem of the row's keys, so it must be set before the
            // row is used.
            row->playerName = SeatLookOf(i)->defaultName;
            row->playerNameUsed = row->playerName;
            row->color = SeatLookOf(i)->colorWord;
            row->bot = engine::GameObject::Create("bot")->AddComponent<engine::Toggle>();
            page->player[static_cast<std::size_t>(i)] = row;
        }
        page->SetTable(&table);
        page->SetFeeServer(&fee);
        // One frame lets the new components start before a test calls them.
        h.RunFrames(1);
    }

    // One tap on play, run until the exchange has settled.
    void Play() {
        page->StartGame();
        // The exchange ends in a later frame; checking straight after the tap would see the state
        // before the reply was handled.
        EXPECT_TRUE(h.RunUntil([&] { return !page->Exchanging(); }, 5));
    }
};

// Any reply that parses decides by its status; a failed call or an unparsable reply goes to the
// ledger, which counts owed games and leaves the wallet's coins alone. The ledger rows fit a rule
// that more than fifty must be left after fifty for each owed game: 100 - 0 passes, 50 - 0 and 100
// - 50 do not.
TEST(OfflineFee, OneTableOfOutcomes) {
    struct Case {
        const char* name;
        std::vector<std::optional<std::string>> replies;
        std::optional<int> myG;  // stored balance; absent: the key is missing
        std::optional<int> owed;
        bool failSetUp;
        int games;
        double coinAfter;
        int owedAfter;
        bool noCoinPanel;
        bool errorPanel;
    };
    const std::string ok = R"({"status":"ok"})";
    const Case cases[] = {
        {"ok: a game, one charge", {ok}, {}, {}, false, 1, 950, 0, false, false},
        {"noCoin: the panel, nothing stored",
         {R"({"status":"noCoin"})"},
         {},
         {},
         false,
         0,
         1000,
         0,
         true,
         false},
        {"another status: the error panel",
         {R"({"status":"busy"})"},
         {},
         {},
         false,
         0,
         1000,
         0,
         false,
         true},
        {"no server, fresh device: a ledger game",
         {std::nullopt},
         {},
         {},
         false,
         1,
         1000,
         1,
         false,
         false},
        {"an unparsable reply goes to the ledger",
         {"<html>"},
         {},
         {},
         false,
         1,
         1000,
         1,
         false,
         false},
        {"no server, 100 and nothing owed: one game",
         {std::nullopt},
         100,
         0,
         false,
         1,
         1000,
         1,
         false,
         false},
        {"no server, 50: none", {std::nullopt}, 50, 0, false, 0, 1000, 0, true, false},
        {"no server, 100 with one owed: none",
         {std::nullopt},
         100,
         1,
         false,
         0,
         1000,
         1,
         true,
         false},
        {"set-up fails after ok: one charge, no ledger",
         {ok},
         {},
         {},
         true,
         0,
         950,
         0,
         false,
         true},
        {"set-up fails without a server: not owed",
         {std::nullopt},
         {},
         {},
         true,
         0,
         1000,
         0,
         false,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page p;
        if (c.myG) engine::Prefs::SetInt("MyG", *c.myG);
        if (c.owed) engine::Prefs::SetInt("OfflineM", *c.owed);
        p.fee.replies = c.replies;
        p.table.failStart = c.failSetUp;
        p.Play();
        EXPECT_EQ(p.fee.calls, 1);
        EXPECT_EQ(p.table.starts, c.games);
        // The server's fifty stays charged when the set-up fails afterwards (950), while a ledger
        // game that failed is not added to what is owed.
        EXPECT_EQ(p.wallet->coin, c.coinAfter);
        EXPECT_EQ(engine::Prefs::GetInt("OfflineM", 0), c.owedAfter);
        EXPECT_EQ(Shown(p.wallet->noCurrency), c.noCoinPanel);
        EXPECT_EQ(Shown(p.hub->error), c.errorPanel);
        EXPECT_FALSE(Shown(p.hub->loadingInMenu));
        // The conditional binds last, so this reads (games > 0 || failSetUp) ? 1 : 0. A failed
        // set-up still leaves the game marked active and its panel shown, because both happen
        // before the table throws.
        EXPECT_EQ(engine::Prefs::GetInt("gameActive", 0), c.games > 0 || c.failSetUp ? 1 : 0);
        EXPECT_EQ(Shown(p.page->game), c.games > 0 || c.failSetUp);
    }
}

// The count fits a balance of 1000 at fifty a game: before game 19 there is 1000 - 18 * 50 = 100
// left, which passes; before game 20 there is 50, which does not.
TEST(OfflineFee, FreshDeviceWithoutServerPlaysNineteenGames) {
    Page p;
    p.fee.replies.assign(20, std::nullopt);
    for (int game = 1; game <= 20; ++game) p.Play();
    EXPECT_EQ(p.table.starts, 19);
    EXPECT_EQ(engine::Prefs::GetInt("OfflineM", 0), 19);
    EXPECT_TRUE(Shown(p.wallet->noCurrency));
}

TEST(OfflineFee, ASecondTapWhileTheExchangeRunsDoesNothing) {
    Page p;
    // Two replies are scripted so that a second call, if it came, would show up in the counts
    // below and not as an exception from at().
    p.fee.replies = {R"({"status":"ok"})", R"({"status":"ok"})"};
    p.fee.hold = true;
    p.page->StartGame();
    // The call is still held after three frames, so the second tap falls inside the exchange.
    p.h.RunFrames(3);
    EXPECT_TRUE(p.page->Exchanging());
    p.page->StartGame();
    p.fee.Release();
    EXPECT_TRUE(p.h.RunUntil([&] { return !p.page->Exchanging(); }, 5));
    EXPECT_EQ(p.fee.calls, 1);
    EXPECT_EQ(p.table.starts, 1);
    EXPECT_EQ(p.wallet->coin, 950);
}

TEST(OfflineFee, ErrorPanelsAreHiddenBeforeTheLedgerSettles) {
    Page p;
    // Both panels are left over from an earlier failure; the game that starts on the ledger must
    // not open with them on top.
    p.hub->error->SetActive(true);
    p.hub->errorNakama->SetActive(true);
    p.fee.replies = {std::nullopt};
    p.Play();
    EXPECT_FALSE(Shown(p.hub->error));
    EXPECT_FALSE(Shown(p.hub->errorNakama));
    EXPECT_EQ(p.table.starts, 1);
}

TEST(OfflinePage, SeatCountStaysInTwoToSixAndOpensAtTheLastGames) {
    Page p;
    engine::Prefs::SetInt("allPlayers", 5);
    p.page->ShowOffline();
    EXPECT_EQ(p.page->sum->text(), "5");
    // From 5 the first plus gives 6 and the second changes nothing. The six minuses below give 5,
    // 4, 3, 2 and then stay at 2.
    p.page->ChangeSumPlus();
    p.page->ChangeSumPlus();
    EXPECT_EQ(p.page->allPlayer, 6);
    EXPECT_EQ(p.page->sum->text(), "6");
    for (int i = 0; i < 6; ++i) p.page->ChangeSumDec();
    EXPECT_EQ(p.page->allPlayer, 2);
    EXPECT_EQ(p.page->sum->text(), "2");
    EXPECT_EQ(engine::Prefs::GetInt("allPlayers", 0), 5);  // stored only by a new game

    // The count goes from 2 to 3, so rows 0 to 2 are shown and the rest, active since they were
    // made, are hidden.
    p.page->ChangeSumPlus();
    p.page->GotoPlayer();
    for (int i = 0; i < kOfflineSeats; ++i) {
        EXPECT_EQ(p.page->player[static_cast<std::size_t>(i)]->gameObject()->activeSelf(), i < 3)
            << i;
    }
    EXPECT_TRUE(Shown(p.page->players));
    EXPECT_FALSE(Shown(p.page->sumChange));
}

TEST(OfflinePage, ANewGameOfTwoSeatsResetsAllSixSeatsKeys) {
    Page p;
    // Leftovers of an earlier six-seat game. The new game has two seats, so a reset of just the
    // playing seats would leave seats 2 to 5 with old values.
    for (int n = 0; n < kOfflineSeats; ++n) {
        engine::Prefs::SetInt(SeatKey(n, "Pos"), 20 + n);
        engine::Prefs::SetInt(SeatKey(n, "True"), 2);
        engine::Prefs::SetInt(SeatKey(n, "imageSee"), 4);
    }
    p.fee.replies = {R"({"status":"ok"})"};
    p.Play();
    const SavedGame g = ReadSavedGame();
    EXPECT_EQ(g.allPlayers, 2);
    // The starting seat is drawn, so either of the two is right.
    EXPECT_TRUE(g.turn == 0 || g.turn == 1);
    EXPECT_EQ(g.currentImageNumber, 0);
    EXPECT_EQ(g.pos, (std::array<int, 6>{-1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(g.cards, (std::array<int, 6>{}));
    EXPECT_EQ(g.imageSee, (std::array<int, 6>{-1, -1, -1, -1, -1, -1}));
    EXPECT_EQ(CheckSavedGame(g, kBoardTiles), std::nullopt);
    EXPECT_EQ(engine::Prefs::GetInt("gameActive", 0), 1);
}

TEST(OfflinePage, SeatRowsKeepTheirKeysUnderTheDefaultName) {
    Page p;
    auto* row = p.page->player[1].Get();
    // ChangeName alters playerNameUsed and the value under this key, never the key: the stem stays
    // the default name.
    const std::string stem = row->playerName;
    row->ChangeAvatarGirl();
    // Sets the toggle without raising its event, so the call to BotActive below is the one that
    // stores the choice.
    row->bot->SetIsOnWithoutNotify(true);
    row->BotActive();
    row->ChangeName("<b>Sara</b>");
    EXPECT_EQ(row->playerNameUsed, "<b>Sara</b>");
    EXPECT_EQ(engine::Prefs::GetString(stem), "<b>Sara</b>");
    EXPECT_EQ(engine::Prefs::GetString(stem + "sex"), "girl");
    EXPECT_EQ(engine::Prefs::GetInt(stem + "bot"), 1);
    EXPECT_EQ(row->avatarAddress(), "Girl-Blue");
    row->ChangeName("");  // any text, the empty one too
    // The fallback "unset" tells a stored empty name from a missing key.
    EXPECT_EQ(engine::Prefs::GetString(stem, "unset"), "");

    // A row made afresh (the next run) reads them back; the name shows as text, tags escaped.
    row->ChangeName("<b>Sara</b>");
    // Created inactive so that the fields are filled in first; the row reads its keys when it
    // becomes active, and needs the stem by then.
    auto* again = Panel("row")->AddComponent<OfflinePlayer>();
    again->playerName = stem;
    again->color = "Blue";
    again->bot = engine::GameObject::Create("bot")->AddComponent<engine::Toggle>();
    again->textName = engine::GameObject::Create("name")->AddComponent<engine::RtlText>();
    again->gameObject()->SetActive(true);  // the row first becomes active
    EXPECT_EQ(again->playerNameUsed, "<b>Sara</b>");
    EXPECT_EQ(again->textName->text(), engine::RtlText::EscapeTags("<b>Sara</b>"));
    EXPECT_TRUE(again->bot->isOn());
    EXPECT_EQ(again->avatarAddress(), "Girl-Blue");
}

TEST(OfflinePage, ExitThenNewGameKeepsTheSeatsAndRenewsTheBoard) {
    Page p;
    // A fixed seed makes both deals repeatable, so the two boards cannot turn out equal by chance
    // on some runs.
    engine::Random::Seed(7);
    p.page->player[0]->ChangeName("Ali");
    p.page->player[0]->ChangeAvatarGirl();
    p.fee.replies = {R"({"status":"ok"})", R"({"status":"ok"})"};
    p.Play();
    const SavedGame first = ReadSavedGame();
    // Stands in for play, giving exit something to leave alone and the next game something to
    // reset.
    engine::Prefs::SetInt(SeatKey(0, "Pos"), 12);

    p.page->offline = true;
    p.page->ExitGame();
    EXPECT_EQ(engine::Prefs::GetInt("gameActive", -1), 0);
    EXPECT_EQ(p.table.resets, 1);
    EXPECT_TRUE(Shown(p.page->menu));
    EXPECT_FALSE(Shown(p.page->game));
    EXPECT_EQ(engine::Prefs::GetInt(SeatKey(0, "Pos")), 12);  // left until the next game

    p.Play();
    const SavedGame second = ReadSavedGame();
    EXPECT_NE(second.boxList, first.boxList);
    EXPECT_EQ(second.pos[0], -1);
    EXPECT_EQ(engine::Prefs::GetString(p.page->player[0]->playerName), "Ali");
    EXPECT_EQ(engine::Prefs::GetString(p.page->player[0]->playerName + "sex"), "girl");
    EXPECT_EQ(p.table.starts, 2);
}

TEST(OfflinePage, ResumeIsOfferedOnlyForAnActiveWellFormedGame) {
    struct Case {
        const char* name;
        int gameActive;
        void (*spoil)(SavedGame&);
        bool offered;
    };
    const Case cases[] = {
        {"active and whole", 1, [](SavedGame&) {}, true},
        {"exited", 0, [](SavedGame&) {}, false},
        {"a repeated picture", 1, [](SavedGame& g) { g.boxList[1] = g.boxList[0]; }, false},
        {"a short deck", 1, [](SavedGame& g) { g.imageList.pop_back(); }, false},
        {"seven seats", 1, [](SavedGame& g) { g.allPlayers = 7; }, false},
        {"turn past the seats", 1, [](SavedGame& g) { g.turn = g.allPlayers; }, false},
        {"deck index 14", 1, [](SavedGame& g) { g.currentImageNumber = 14; }, false},
        {"a pawn off the board", 1, [](SavedGame& g) { g.pos[1] = kBoardTiles + 1; }, false},
        {"four cards", 1, [](SavedGame& g) { g.cards[0] = 4; }, false},
        {"a seat that does not play may hold anything", 1, [](SavedGame& g) { g.pos[5] = 999; },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Page p;
        // The base game sits on the limits that are still allowed for three seats: turn 2, a pawn
        // on the last tile, three cards, deck index 13. Most rows then break a single rule, some
        // by just one step, such as index 14 or tile 61.
        SavedGame g = DealNewGame(3);
        g.turn = 2;
        g.pos = {5, -1, 1, kBoardTiles, -1, -1};
        g.cards = {3, 0, 2, 0, 0, 0};
        g.currentImageNumber = 13;
        c.spoil(g);
        WriteNewGame(g);
        // Written after the game so that the row's value is the one that stands.
        engine::Prefs::SetInt("gameActive", c.gameActive);
        // Shown beforehand, so a refused game passes only if ShowOffline actively hides the
        // button.
        p.page->resume->SetActive(true);
        p.page->ShowOffline();
        EXPECT_EQ(Shown(p.page->resume), c.offered);
        // Called even when the button is hidden: ResumeGame has to refuse by itself and not rely
        // on the page.
        p.page->ResumeGame();
        EXPECT_EQ(p.table.resumes, c.offered ? 1 : 0);
        // Refusing must not repair or clear the saved game, and offering it must not change it
        // either.
        EXPECT_EQ(ReadSavedGame(), g);  // keys left as they were
    }
}

}  // namespace
}  // namespace forest
