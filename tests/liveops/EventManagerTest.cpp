// The two event screens: reply tables into panels, labels and `activeEvent`; countdowns on the
// virtual clock; the claim, retry and wheel requests against a scripted server.
#include "liveops/EventManager.h"

#include <gtest/gtest.h>

#include <chrono>

#include "EventFixture.h"
#include "core/RewardBurst.h"
#include "engine/Time.h"

namespace forest::eventtest {
namespace {

// Reply times are in milliseconds, while the screens count in seconds: a window ending at 3000
// closes after three seconds.
constexpr double kHour = 3600000;
// The text an ended event leaves in the timer label, on either screen.
constexpr const char* kEnd = "رویداد پایان یافته!";

// One reply to the win ladder and the screen expected after it. The defaults describe a visible,
// active event with its panels off and its labels empty, so a row names just what differs from
// that.
struct LadderCase {
    const char* name;
    json reply;
    // State of the play panel before the reply. Rows that set it prove that the reply switches the
    // panel off, and not merely that it was never on.
    bool playOnBefore = false;
    // `active` is the flag on the screen and `live` the entry button. The next four are panels,
    // while `running` and `preStart` are the two countdown flags.
    bool active = true, live = true, play = false, again = false, notStarted = false, ended = false,
         running = false, preStart = false;
    // Number of loss marks lit, at most three however many losses the reply reports.
    int marks = 0;
    const char* timerText = "";
    const char* textBar = "";
    const char* winText = "";
    // Compared for live rows; for the others the bar has to stay at 1, untouched by the reply.
    float fill = 0;
};

// gtest prints a failing parameter through this operator, so the message shows the row's name
// instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const LadderCase& c) {
    return out << c.name;
}

// A running event whose Status is replaced, or removed when `status` is null. It names the table
// "event2", so a screen that still holds "event1" afterwards has ignored the reply.
json WithStatus(json status) {
    json reply = Reply(0, -kHour, kHour, {{"Table", "event2"}});
    if (status.is_null())
        reply["data"].erase("Status");
    else
        reply["data"]["Status"] = status;
    return reply;
}

// Reply takes now, start and end, then the event's data, then the player's own values. The window
// includes its start and excludes its end: now equal to start runs, now equal to end is over. The
// bar is wins out of 12, so 4 wins fill 4/12. Three losses offer the retry, but twelve wins end
// the ladder even with three losses. In that row the countdown still runs, because the window
// itself is open.
const LadderCase kLadder[] = {
    {.name = "EndEqualsNow",
     .reply = Reply(kHour, 0, kHour),
     .ended = true,
     .timerText = kEnd,
     .textBar = "0 برد",
     .winText = "بردها: 0 از 12"},
    {.name = "NowEqualsStart",
     .reply = Reply(kHour, kHour, 2 * kHour),
     .play = true,
     .running = true,
     .textBar = "0 برد",
     .winText = "بردها: 0 از 12"},
    {.name = "BeforeStart",
     .reply = Reply(0, kHour, 2 * kHour),
     .notStarted = true,
     .preStart = true,
     .textBar = "0 برد",
     .winText = "بردها: 0 از 12"},
    {.name = "StatusFalse", .reply = WithStatus(false), .active = false, .live = false},
    {.name = "StatusMissing", .reply = WithStatus(nullptr), .active = false, .live = false},
    {.name = "StatusText", .reply = WithStatus("true"), .active = false, .live = false},
    {.name = "ThirdLossOffersRetry",
     .reply = Reply(0, -kHour, kHour, {{"ticket", 2}}, {{"lose", 3}, {"v", 4}}),
     .playOnBefore = true,
     .again = true,
     .running = true,
     .marks = 3,
     .textBar = "4 برد",
     .winText = "بردها: 4 از 12",
     .fill = 4.0f / 12},
    {.name = "FiveLossesThreeMarks",
     .reply = Reply(0, -kHour, kHour, {}, {{"lose", 5}}),
     .again = true,
     .running = true,
     .marks = 3,
     .textBar = "0 برد",
     .winText = "بردها: 0 از 12"},
    {.name = "TwelveWinsEndTheLadder",
     .reply = Reply(0, -kHour, kHour, {{"ticket", 2}}, {{"lose", 3}, {"v", 12}}),
     .playOnBefore = true,
     .ended = true,
     .running = true,
     .marks = 3,
     .textBar = "12",
     .winText = "بردها: 12 از 12",
     .fill = 1},
    {.name = "FiveWins",
     .reply = Reply(0, -kHour, kHour, {}, {{"v", 5}, {"lose", 1}}),
     .play = true,
     .running = true,
     .marks = 1,
     .textBar = "5 برد",
     .winText = "بردها: 5 از 12",
     .fill = 5.0f / 12},
};

class LadderReplies : public ::testing::TestWithParam<LadderCase> {};

TEST_P(LadderReplies, PanelsLabelsAndActiveEvent) {
    const LadderCase& c = GetParam();
    EventWorld w;
    auto* e = w.ladder;
    // Set before the reply, since the reply is what has to change it.
    e->playGame->SetActive(c.playOnBefore);
    e->GetEvent(c.reply);
    // One frame passes before the checks, so picture loads started by the reply can finish.
    w.h.RunFrame();
    EXPECT_EQ(e->activeEvent, c.active);
    EXPECT_EQ(On(e->liveEvent), c.live);
    EXPECT_EQ(On(e->playGame), c.play);
    EXPECT_EQ(On(e->playAgain), c.again);
    EXPECT_EQ(On(e->noStarted), c.notStarted);
    EXPECT_EQ(On(e->ended), c.ended);
    EXPECT_EQ(e->_timerShow, c.running);
    EXPECT_EQ(e->_timerShow2, c.preStart);
    int marks = 0;
    // Counts the lit marks and does not check which ones they are.
    for (auto& m : e->loses) marks += On(m) ? 1 : 0;
    EXPECT_EQ(marks, c.marks);
    EXPECT_EQ(Text(e->timer), c.timerText);
    EXPECT_EQ(Text(e->textBar), c.textBar);
    EXPECT_EQ(Text(e->winText), c.winText);
    EXPECT_FLOAT_EQ(e->bar->fillAmount(), c.live ? c.fill : 1.0f);
    // Status has to be the boolean true. False, a missing field and the text "true" all leave the
    // default table and load no picture.
    if (!c.active) {
        EXPECT_EQ(e->eventTable, "event1");
        EXPECT_EQ(Shows(e->eventImage), "");
    } else {
        // The picture names are built from the event's name plus a suffix, one suffix for each
        // image.
        EXPECT_EQ(Shows(e->eventImage), "forest_week-pic");
        EXPECT_EQ(Shows(e->iconImage), "forest_week-icon");
        EXPECT_EQ(Shows(e->backImage), "forest_week-back");
    }
}

// The row name becomes part of the test name, so it must be unique in the table and hold just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Replies, LadderReplies, ::testing::ValuesIn(kLadder),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WinLadder, RetryOfferShowsBothPricesAndGoesBackAfterReset) {
    EventWorld w;
    auto* e = w.ladder;
    e->GetEvent(Reply(0, -kHour, kHour, {{"ticket", 2}, {"Table", "event2"}}, {{"v", 4}}));
    ASSERT_TRUE(On(e->playGame));
    // The third loss swaps the play panel for the retry panel. With a price of 2 in the reply,
    // starting over shows 2 tickets and keeping the wins shows 6.
    e->GetEvent(Reply(0, -kHour, kHour, {{"ticket", 2}}, {{"lose", 3}, {"v", 4}}));
    EXPECT_FALSE(On(e->playGame));
    EXPECT_TRUE(On(e->playAgain));
    EXPECT_EQ(Text(e->tryAgainFirst), "2 بلیت");
    EXPECT_EQ(Text(e->tryAgainContinue), "6 بلیت");
    // The refresh goes through SetMissionValue and not GetEvent, and has to switch the panels back
    // as well once the losses are zero.
    e->SetMissionValue(Reply(0, -kHour, kHour, {{"ticket", 2}}, {{"lose", 0}}));
    EXPECT_TRUE(On(e->playGame));
    EXPECT_FALSE(On(e->playAgain));
}

TEST(WinLadder, PlayGameUsesTheTableOfTheReply) {
    EventWorld w;
    // Before any reply the screen already has a table, "event1", so this call works without a
    // load.
    w.ladder->PlayGame();
    w.ladder->GetEvent(Reply(0, -kHour, kHour, {{"Table", "event2"}}));
    w.ladder->PlayGame();
    EXPECT_EQ(w.matchmaking, (std::vector<std::string>{"event1", "event2"}));
}

// ---- item collection ---------------------------------------------------------------------------

TEST(ItemCollection, CountsGoalAndLanguage) {
    struct Case {
        const char* name;
        const char* language;
        int count;
        const char* itemText;
        const char* textBar;
        float fill;
        bool ended, textGame;
    };
    // The goal is 300 items. At 299 the bar stands just short of full and the game text is still
    // up; at 300 it is full and the ended panel replaces the text. The fill is written as a
    // multiplication by the same rounded factor, and the English row covers the other shape of
    // both labels.
    const Case cases[] = {
        {"299", "Persian", 299, "299 عدد", "299 آیتم", 299 * 0.0033333334f, false, true},
        {"300", "Persian", 300, "300 عدد", "300 آیتم", 1, true, false},
        {"English 5", "English", 5, "x5", "5 Items", 5 * 0.0033333334f, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The language is given at construction, so each row needs a world of its own.
        EventWorld w(6, 5, c.language);
        auto* e = w.items;
        e->GetEvent(Reply(0, -kHour, kHour, {{"EventName", "forest_items"}}, {{"item", c.count}}));
        w.h.RunFrame();
        EXPECT_EQ(Text(e->itemText), c.itemText);
        EXPECT_EQ(Text(e->textBar), c.textBar);
        EXPECT_FLOAT_EQ(e->bar->fillAmount(), c.fill);
        EXPECT_EQ(On(e->ended), c.ended);
        EXPECT_EQ(On(e->textGame), c.textGame);
        EXPECT_TRUE(e->activeEvent);  // the window decides, not the goal
        EXPECT_EQ(Shows(e->itemImage), "forest_items-item");
        ASSERT_TRUE(e->items);
        // The sprite kept in `items` is the same picture as the one on the page, loaded under the
        // event's name with "-item" added.
        EXPECT_EQ(e->items->address, "forest_items-item");
    }
}

TEST(ItemCollection, ActiveOnlyWhileRunning) {
    EventWorld w;
    auto* e = w.items;
    // One screen goes through all three phases in turn: an hour early, exactly at the start,
    // exactly at the end. That shows the flag and the panels being switched off again as well as
    // on.
    e->GetEvent(Reply(0, kHour, 2 * kHour));
    EXPECT_FALSE(e->activeEvent);
    EXPECT_TRUE(On(e->noStarted));
    e->GetEvent(Reply(kHour, kHour, 2 * kHour));
    EXPECT_TRUE(e->activeEvent);
    EXPECT_TRUE(On(e->textGame));
    e->GetEvent(Reply(2 * kHour, kHour, 2 * kHour));
    EXPECT_FALSE(e->activeEvent);
    EXPECT_FALSE(On(e->textGame));
    EXPECT_TRUE(On(e->ended));
    EXPECT_EQ(Text(e->timer), kEnd);
}

TEST(ItemCollection, AfterMatchLogsTheDifferenceAndPlaysTheBurst) {
    EventWorld w;
    auto* e = w.items;
    auto* burst = GameObject::Create("burst")->AddComponent<StandInBurst>();
    e->itemParticle = burst;
    auto flyer = Picture(e->gameObject(), "flyer");
    e->itemFlyers.emplace_back(flyer);
    // This first load sets the count of 7 that the first step below is compared with.
    e->GetEvent(Reply(0, -kHour, kHour, {{"EventName", "forest_items"}}, {{"item", 7}}));
    w.h.RunFrame();
    ASSERT_TRUE(flyer->sprite());
    EXPECT_EQ(flyer->sprite()->address, "forest_items-item");
    // Emptied here so that the last check in the loop can tell whether a refresh after a match
    // loads the picture again.
    e->eventImage->SetSprite(nullptr);

    struct Step {
        const char* name;
        json reply;
        int amount;
        bool active, noStarted, countdown2;
    };
    // The steps share one screen and depend on their order, because the logged amount is the new
    // count minus the previous one: 7 to 7 logs 0, 7 to 10 logs 3, and 10 to 10 logs 0 twice.
    const Step steps[] = {
        {"same count", Reply(0, -kHour, kHour, {{"EventName", "forest_items"}}, {{"item", 7}}), 0,
         true, false, false},
        {"three more", Reply(0, -kHour, kHour, {{"EventName", "forest_items"}}, {{"item", 10}}), 3,
         true, false, false},
        {"not started", Reply(0, kHour, 2 * kHour, {{"EventName", "forest_items"}}, {{"item", 10}}),
         0, false, false, true},
        {"ended",
         Reply(3 * kHour, kHour, 2 * kHour, {{"EventName", "forest_items"}}, {{"item", 10}}), 0,
         false, false, false},
    };
    // Starts from whatever has been recorded so far. Each step then expects exactly one more
    // burst, even when the amount is 0.
    std::size_t bursts = burst->starts.size();
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // Cleared for each step, so the single event found below belongs to this reply.
        platform::Analytics::Clear();
        e->GetEventAfterGame(s.reply);
        w.h.RunFrame();
        const auto events = platform::Analytics::ResourceEvents();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].amount, s.amount);
        EXPECT_EQ(events[0].itemType, "eventItem");
        EXPECT_EQ(events[0].itemId, "forest_items");
        EXPECT_EQ(burst->starts.size(), ++bursts);
        EXPECT_EQ(e->activeEvent, s.active);
        EXPECT_EQ(On(e->noStarted), s.noStarted);
        EXPECT_EQ(e->_timerShow2, s.countdown2);
        EXPECT_EQ(Shows(e->eventImage), "");  // no pictures after a match
    }
}

// ---- countdowns --------------------------------------------------------------------------------

TEST(Countdown, TextShapes) {
    struct Case {
        double seconds;
        bool running;
        const char* text;
    };
    // 90061 seconds are one day, one hour, one minute and one second; once days are shown the
    // seconds are dropped. Fractions are cut and not rounded, so 59.9 gives 59. The last row has
    // the same time as the second but counts towards the start, which changes the leading words.
    const Case cases[] = {
        {90061, true, "زمان باقی مانده: 1 روز1 ساعت 1 دقیقه "},
        {3661, true, "زمان باقی مانده: 1 ساعت 1 دقیقه 1 ثانیه"},
        {61, true, "زمان باقی مانده: 1 دقیقه 1 ثانیه"},
        {59.9, true, "زمان باقی مانده: 59 ثانیه"},
        {0, true, "زمان باقی مانده: 0 ثانیه"},
        {3661, false, "شروع رویداد تا: 1 ساعت 1 دقیقه 1 ثانیه"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(EventManager::TimeLeft(c.seconds, c.running), c.text) << c.seconds;
}

TEST(Countdown, ClosedPanelStillEndsOnTimeWithTheEndText) {
    EventWorld w;
    auto* e = w.ladder;
    // The window closes in three seconds. At 2.5 the label is still empty, because the closed
    // panel gets no running text; at 3.5 the end text is there all the same and the countdown has
    // stopped.
    e->GetEvent(Reply(0, -kHour, 3000));
    w.h.RunFor(2.5);
    EXPECT_EQ(Text(e->timer), "");
    EXPECT_TRUE(e->_timerShow);
    w.h.RunFor(1.0);
    EXPECT_EQ(Text(e->timer), kEnd);
    EXPECT_FALSE(e->_timerShow);

    e->GetEvent(Reply(0, -kHour, 5000));
    e->ShowEvent();
    // Slightly more than a second, so exactly one tick has passed: 5 minus 1 leaves 4.
    w.h.RunFor(1.01);
    EXPECT_EQ(Text(e->timer), "زمان باقی مانده: 4 ثانیه");
}

TEST(Countdown, PreStartZeroFetchesOnce) {
    EventWorld w;
    // Both events start in two seconds. One tick leaves 1 second on the open ladder.
    w.ladder->GetEvent(Reply(0, 2000, kHour));
    w.items->GetEvent(Reply(0, 2000, kHour));
    w.ladder->ShowEvent();
    w.h.RunFor(1.01);
    EXPECT_EQ(Text(w.ladder->timer), "شروع رویداد تا: 1 ثانیه");
    // Runs well past zero, so a screen that asked again on later ticks would add further entries.
    // One fetch from each is expected, the ladder's first.
    w.h.RunFor(5);
    EXPECT_EQ(w.refetches, (std::vector<EventRefetch>{EventRefetch::WinLadder,
                                                      EventRefetch::ItemCollectionClaim}));
}

TEST(Countdown, EnabledAgainCatchesUpTheWallTimeOnce) {
    EventWorld w;
    auto* e = w.ladder;
    e->GetEvent(Reply(0, -kHour, kHour));
    ASSERT_DOUBLE_EQ(e->startTime, 0);
    // The clock moves one for each whole second, so 5.001 seconds give 5.
    w.h.RunFor(5.001);
    EXPECT_DOUBLE_EQ(e->startTime, 5);
    e->HideEvent();
    e->gameObject()->SetActive(false);
    // The wall clock jumps 30 seconds while the object is inactive and its countdown stands still.
    // Enabling it adds the gap once: 5 plus 30 makes 35. The tolerance leaves room for the
    // fraction of a second already passed.
    engine::Time::SetVirtualWallTime(engine::Time::UtcNow() + std::chrono::seconds(30));
    e->gameObject()->SetActive(true);
    EXPECT_TRUE(e->_timerShow);
    EXPECT_NEAR(e->startTime, 35, 0.05);
}

TEST(Countdown, EndedCountdownIsNotResumed) {
    EventWorld w;
    auto* e = w.ladder;
    e->GetEvent(Reply(0, -kHour, 1000));
    // The one-second window runs out here. Switching the object off and on must not start the
    // countdown again or overwrite the end text.
    w.h.RunFor(1.5);
    ASSERT_FALSE(e->_timerShow);
    e->gameObject()->SetActive(false);
    e->gameObject()->SetActive(true);
    EXPECT_FALSE(e->_timerShow);
    EXPECT_EQ(Text(e->timer), kEnd);
}

// ---- claims ------------------------------------------------------------------------------------

struct ClaimCase {
    const char* name;
    json reply;  // null: the call fails
    // The defaults describe a reply that changes nothing: no error, coins, wheel, refetch or
    // grant.
    int errors = 0;
    double coins = 0;
    bool spin = false;
    int refetches = 0;
    // Pets and cards handed on through the grant port; gold is counted in `coins` instead.
    std::size_t grants = 0;
};

std::ostream& operator<<(std::ostream& out, const ClaimCase& c) {
    return out << c.name;
}

// Gold pays as a number or as text holding a whole number; "5x" pays nothing, yet the event is
// still fetched again. A wheel opens without a refetch, since the turn does that later. An empty
// object is neither an error nor a grant. Card names and sums are passed on unchecked, even an
// unknown name or a sum of -1, while an unknown kind of grant leads just to the refetch.
const ClaimCase kClaims[] = {
    {.name = "Error", .reply = {{"Error", "error"}}, .errors = 1},
    {.name = "Empty", .reply = json::object()},
    {.name = "GoldNumber", .reply = {{"item", {{"Gold", 500}}}}, .coins = 500, .refetches = 1},
    {.name = "GoldText", .reply = {{"item", {{"Gold", "500"}}}}, .coins = 500, .refetches = 1},
    {.name = "GoldNotWhole", .reply = {{"item", {{"Gold", "5x"}}}}, .refetches = 1},
    {.name = "Spiner", .reply = {{"item", {{"Spiner", 1}}}}, .spin = true},
    {.name = "PetWithSum",
     .reply = {{"item", {{"Pet", "Pet2"}, {"Sum", -1}}}},
     .refetches = 1,
     .grants = 1},
    {.name = "UnknownCard",
     .reply = {{"item", {{"Suit", "nothing"}, {"Sum", 2}}}},
     .refetches = 1,
     .grants = 1},
    {.name = "UnknownGrant", .reply = {{"item", {{"Hat", 1}}}}, .refetches = 1},
    {.name = "Exception", .reply = nullptr, .errors = 1},
};

class Claims : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(Claims, BothScreensApplyTheGrantAndReleaseTheGuard) {
    const ClaimCase& c = GetParam();
    // The two screens share the claim code path through EventRewardScreen, so each row runs
    // against both, each time in a fresh world.
    for (bool ver2 : {false, true}) {
        SCOPED_TRACE(ver2 ? "item collection" : "win ladder");
        EventWorld w;
        EventRewardScreen* screen = ver2 ? static_cast<EventRewardScreen*>(w.items) : w.ladder;
        screen->GetRewardMission("rew2", {1, 2, 0});
        EXPECT_EQ(w.menu.loading, 1);
        screen->GetRewardMission("rew3", {1, 2, 0});  // in flight: ignored
        ASSERT_EQ(w.sent.size(), 1u);
        // A null reply stands for a call that fails, which is different from the empty object, an
        // answer without content.
        if (c.reply.is_null())
            w.Fail();
        else
            w.Answer(c.reply);
        EXPECT_EQ(w.menu.loading, 0);
        EXPECT_EQ(w.menu.errors, c.errors);
        EXPECT_DOUBLE_EQ(w.wallet->coin, c.coins);
        EXPECT_EQ(ver2 ? On(w.items->spin) : On(w.ladder->spin), c.spin);
        EXPECT_EQ(static_cast<int>(w.refetches.size()), c.refetches);
        EXPECT_EQ(w.grants.size(), c.grants);
        if (c.grants) {
            const auto& [kind, name, sum] = w.grants[0];
            const bool pet = c.reply["item"].contains("Pet");
            EXPECT_EQ(kind, pet ? RewardKind::Pet : RewardKind::Suit);
            EXPECT_EQ(name, pet ? "Pet2" : "nothing");
            EXPECT_EQ(sum, c.reply["item"]["Sum"].get<int>());
        }
        if (ver2) {
            // The item screen shows `rewardClime` after any answer, including an error and an
            // empty one, but not after a failed call.
            EXPECT_EQ(On(w.items->rewardClime), !c.reply.is_null());
            if (c.refetches) {
                EXPECT_EQ(w.refetches[0], EventRefetch::ItemCollectionClaim);
            }
        }
        // The guard is released: the next tap claims again.
        screen->GetRewardMission("rew3", {0, 0, 0});
        // A second request in the list proves that the guard was released, whatever the first
        // outcome was.
        EXPECT_EQ(w.sent.size(), 2u);
    }
}

INSTANTIATE_TEST_SUITE_P(Replies, Claims, ::testing::ValuesIn(kClaims),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- retries -----------------------------------------------------------------------------------

struct RetryCase {
    const char* name;
    json reply;  // null: the call fails
    int errors = 0;
    // Balance after the reply. The wallet starts at 10, so 10 means nothing was charged.
    double tickets = 10;
    int refetches = 0;
};

std::ostream& operator<<(std::ostream& out, const RetryCase& c) {
    return out << c.name;
}

// `status` carries the number of tickets spent: 2 takes the wallet from 10 to 8. False or a
// missing status is an error, while "2x" charges nothing but still fetches the event again. The
// empty object passes without an error.
const RetryCase kRetries[] = {
    {.name = "StatusTwo", .reply = {{"status", 2}}, .tickets = 8, .refetches = 1},
    {.name = "StatusFalse", .reply = {{"status", false}}, .errors = 1},
    {.name = "StatusMissing", .reply = {{"ok", 1}}, .errors = 1},
    {.name = "StatusNotWhole", .reply = {{"status", "2x"}}, .refetches = 1},
    {.name = "Empty", .reply = json::object()},
    {.name = "Error", .reply = {{"Error", "error"}}, .errors = 1},
    {.name = "Exception", .reply = nullptr, .errors = 1},
};

class Retries : public ::testing::TestWithParam<RetryCase> {};

TEST_P(Retries, ChargeOnlyWhatTheServerSpent) {
    const RetryCase& c = GetParam();
    EventWorld w;
    w.wallet->ticket = 10;
    // Three losses put the retry on offer at a price of 2, the amount the request has to carry.
    w.ladder->GetEvent(Reply(0, -kHour, kHour, {{"ticket", 2}}, {{"v", 4}, {"lose", 3}}));
    w.ladder->TryAgain();
    ASSERT_EQ(w.sent.size(), 1u);
    EXPECT_EQ(w.sent[0]->id, "TryAgainEvent");
    EXPECT_EQ(w.sent[0]->payload, (json{{"ticket", 2}}));
    if (c.reply.is_null())
        w.Fail();
    else
        w.Answer(c.reply);
    EXPECT_EQ(w.menu.loading, 0);
    EXPECT_EQ(w.menu.errors, c.errors);
    // The charge follows the answer and not the tap, so each of the failing rows leaves all ten
    // tickets.
    EXPECT_DOUBLE_EQ(w.wallet->ticket, c.tickets);
    EXPECT_EQ(static_cast<int>(w.refetches.size()), c.refetches);
}

INSTANTIATE_TEST_SUITE_P(Replies, Retries, ::testing::ValuesIn(kRetries),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Retry, ContinuePriceShortTicketsAndADoubleTap) {
    EventWorld w;
    auto* e = w.ladder;
    // Five tickets do not cover the 6 needed to keep the wins, so the screen opens the no-ticket
    // panel and sends nothing.
    w.wallet->ticket = 5;
    e->GetEvent(Reply(0, -kHour, kHour, {{"ticket", 2}}, {{"v", 4}, {"lose", 3}}));
    e->TryAgainContinue();  // 6 tickets
    EXPECT_TRUE(On(w.wallet->noTicket));
    EXPECT_TRUE(w.sent.empty());

    w.wallet->ticket = 10;
    e->TryAgainContinue();
    e->TryAgainContinue();  // a double tap pays once
    // Both retry buttons share one guard: while the first request is open, the cheaper one is
    // ignored too.
    e->TryAgain();
    ASSERT_EQ(w.sent.size(), 1u);
    EXPECT_EQ(w.sent[0]->payload, (json{{"ticket", 6}}));
    // 10 minus 6 leaves 4, which covers the price of 2, so the next tap goes out once this answer
    // has released the guard.
    w.Answer({{"status", 6}});
    EXPECT_DOUBLE_EQ(w.wallet->ticket, 4);
    e->TryAgain();
    EXPECT_EQ(w.sent.size(), 2u);
}

TEST(Retry, ReplyReleasesAClaimInFlight) {
    EventWorld w;
    w.wallet->ticket = 10;
    w.ladder->GetEvent(Reply(0, -kHour, kHour, {{"ticket", 2}}, {{"lose", 3}}));
    w.ladder->TryAgain();
    // The claim starts while the retry is still unanswered. `_status` is the claim's guard, and
    // the status reply below has to clear it, or later claims would be ignored.
    w.ladder->GetRewardMission("rew1", {});
    ASSERT_TRUE(w.ladder->_status);
    w.Answer({{"status", 2}});
    EXPECT_FALSE(w.ladder->_status);
}

// ---- wheel -------------------------------------------------------------------------------------

TEST(EventWheel, TurnSendsSegmentAsTextAndRefetches) {
    for (bool ver2 : {false, true}) {
        SCOPED_TRACE(ver2 ? "item collection" : "win ladder");
        EventWorld w;
        const auto wheel = ver2 ? EventScreenId::ItemCollection : EventScreenId::WinLadder;
        // `lastMiss` names the reward slot the wheel belongs to. It is set before the turn because
        // the request sends it as MisNumber.
        auto turn = [&](int segment) {
            if (ver2) {
                w.items->lastMiss = "rew3";
                w.items->GetDailySpin(segment);
            } else {
                w.ladder->lastMiss = "rew3";
                w.ladder->GetDailySpin(segment);
            }
        };
        turn(2);
        ASSERT_EQ(w.sent.size(), 1u);
        EXPECT_EQ(w.sent[0]->id, "getDailySpineEvent");
        // Segments count from 0 on the screen and from 1 in the request, and travel as text:
        // segment 2 is sent as "3".
        EXPECT_EQ(w.sent[0]->payload, (json{{"reward", "3"}, {"MisNumber", "rew3"}}));
        w.Answer({{"Gold", 40}});
        // The amount in "Gold" reaches the turn port together with the screen's own id, so a wheel
        // can tell which event was played.
        EXPECT_EQ(w.turns, (std::vector<std::pair<EventScreenId, int>>{{wheel, 40}}));
        ASSERT_EQ(w.refetches.size(), 1u);
        EXPECT_EQ(w.DesignEvents(), (std::vector<std::string>{"getEventSpine"}));
        EXPECT_EQ(w.menu.loading, 0);

        turn(0);
        w.Answer({{"status", "ok"}});  // no "Gold"
        turn(0);
        w.Fail();
        // An answer without gold and a failed call end alike: the failure port and an error each
        // time, with no further refetch, so the count stays at the one from the paid turn.
        EXPECT_EQ(w.failedTurns, (std::vector<EventScreenId>{wheel, wheel}));
        EXPECT_EQ(w.menu.errors, 2);
        EXPECT_EQ(w.refetches.size(), 1u);
        EXPECT_EQ(w.menu.loading, 0);
    }
}

}  // namespace
}  // namespace forest::eventtest
