// The prize wheel: the draw, the turn onto the drawn segment on the virtual clock with its cues,
// the prize pop-up and credit, the prize lists and labels, the acceptors' lock and the paid
// wheel's purchase.
#include "items/SpinWheel.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/Animation.h"
#include "engine/AudioSource.h"
#include "items/GiftFixture.h"
#include "items/ItemPorts.h"

namespace forest {
namespace {

using namespace gifttest;

// Counts the entries of the play log whose source is the named wheel. The log is static, so a test
// that needs exact counts clears it first.
int CuePlays(const char* wheel) {
    int n = 0;
    for (const auto& play : engine::AudioSource::playLog()) n += play.source == wheel ? 1 : 0;
    return n;
}

TEST(SpinWheelDraw, EachEntryOfTheDrawListIsEquallyLikely) {
    GiftWorld w;
    // With the scripted source removed, the draws come from the engine's own generator, and the
    // fixed seed makes the frequencies the same on each run.
    engine::Random::SetSource(nullptr);
    engine::Random::Seed(29);
    // Segment 0 fills three of the ten places, so it should come up in 3/10 of the draws and
    // segments 1 to 7 in 1/10 each.
    w.mission->chance = {0, 0, 0, 1, 2, 3, 4, 5, 6, 7};
    std::map<int, int> drawn;
    ItemPorts::Current().missionGetDailySpin = [&](int segment) { ++drawn[segment]; };
    constexpr int kDraws = 20'000;
    for (int i = 0; i < kDraws; ++i) {
        w.mission->SpinMission();
        // The tap leaves the wheel waiting for a grant, and a waiting wheel ignores taps. Ending
        // the request frees it, so that each pass of the loop really draws.
        w.mission->EndFailedRequest();
    }
    // Over 20,000 draws the standard deviation is about 0.003 for a share of 0.3 and 0.002 for
    // 0.1, so both tolerances are more than six deviations wide.
    EXPECT_NEAR(drawn[0] / double(kDraws), 0.3, 0.02);
    for (int s = 1; s < 8; ++s) EXPECT_NEAR(drawn[s] / double(kDraws), 0.1, 0.015) << s;
}

// The expected angle is 720 degrees per second of turn less 45 per segment: segment 3 in four
// seconds gives 2880 - 135 = 2745, and segment 0 in five gives 3600. The start angle does not
// enter into it, and a curve that ends at 0.9 must still land on 2880 - 315 = 2565.
TEST(SpinWheelTurn, EndsExactlyOnTheSegmentWhateverTheCurve) {
    struct Case {
        const char* name;
        int segment, seconds;
        SpinWheel::Curve curve;
        float end;
    } cases[] = {
        {"segment 3 in four seconds", 3, 4, nullptr, 2745},
        {"segment 0 in five seconds", 0, 5, [](float x) { return x * x; }, 3600},
        {"a curve that falls short", 7, 4, [](float x) { return 0.9f * x; }, 2880 - 315},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GiftWorld w;
        if (c.curve) w.mission->animationCurves = {c.curve};
        w.mission->transform()->SetLocalEulerAngles({0, 0, 400});  // the dial reads 40
        w.mission->itemNumber = c.segment;
        w.mission->rewarded = 30;
        w.random->ints = {c.seconds};
        w.mission->CallBackSpine();
        EXPECT_EQ(w.mission->lastDuration(), c.seconds);
        EXPECT_TRUE(On(w.mission->lockPage));
        w.h.RunFor(c.seconds - 0.1);
        EXPECT_TRUE(On(w.mission->lockPage));
        w.h.RunFor(0.2);
        EXPECT_FALSE(On(w.mission->lockPage));
        // Compared for equality, not nearness: the end of the turn has to set the angle itself,
        // since the third curve would leave the dial short.
        EXPECT_EQ(w.mission->transform()->localEulerAngles().z, c.end);
    }
}

TEST(SpinWheelTurn, CuesOnceAndThePrizeShowsThenIsCredited) {
    GiftWorld w;
    engine::AudioSource::ClearLog();
    w.h.SetFrameSeconds(0.01);  // many frames inside the last 0.7 s
    w.paid->itemNumber = 1;
    w.paid->rewarded = 200;
    auto* anim = w.paid->gameObject()->AddComponent<engine::Animation>();
    for (const char* clip : {"spineGo", "stopSpine"}) {
        auto c = std::make_shared<engine::AnimationClip>();
        c->name = clip;
        anim->AddClip(c);
    }
    w.paid->anim = anim;
    w.random->ints = {4};
    w.paid->CallBackSpine();
    auto sources = w.paid->gameObject()->GetComponents<engine::AudioSource>();
    EXPECT_TRUE(sources[0]->isPlaying());
    EXPECT_EQ(CuePlays("paid"), 1);
    // The closing cue is due 0.7 s before the end, at 3.3 s. By 3.5 s about twenty frames have
    // passed inside that stretch, yet the cue may have played just once, making two with the
    // starting one.
    w.h.RunFor(3.5);
    EXPECT_EQ(CuePlays("paid"), 2);
    EXPECT_TRUE(sources[0]->isPlaying());
    w.h.RunFor(0.6);
    EXPECT_EQ(CuePlays("paid"), 2);
    EXPECT_FALSE(sources[0]->isPlaying());
    EXPECT_EQ(anim->playLog(), (std::vector<std::string>{"spineGo", "stopSpine"}));

    // These steps read the clock at 4.45, 4.55 and 5.05 s. The pop-up appears about half a second
    // after the turn ends and the credit comes later still, so at 4.55 s the prize is visible but
    // not yet awarded.
    w.h.RunFor(0.35);
    EXPECT_FALSE(On(w.paid->rewardedPopUp));
    w.h.RunFor(0.1);
    EXPECT_TRUE(On(w.paid->rewardedPopUp));
    EXPECT_EQ(Text(w.paid->rewardSumText), "You won 200 coins");
    EXPECT_EQ(Awarded("specialSpine"), 0);
    w.h.RunFor(0.5);
    EXPECT_EQ(Awarded("specialSpine"), 200);
    EXPECT_EQ(Awarded("dailySpine"), 0);
}

TEST(SpinWheelTurn, PersianPrizeText) {
    GiftWorld w("Persian");
    w.event->rewarded = 40;
    w.event->CallBackSpine();
    w.h.RunFor(7);
    EXPECT_EQ(Text(w.event->rewardSumText), "40 سکه برنده شدید");
    EXPECT_EQ(Awarded("dailySpine"), 40);
}

TEST(SpinWheelAcceptors, TapsWaitForTheTurnAndASecondGrantedSpinTurnsToo) {
    struct Case {
        const char* name;
        void (SpinWheel::*tap)();
        std::function<void(int)> ItemPorts::*port;
    } cases[] = {
        {"mission", &SpinWheel::SpinMission, &ItemPorts::missionGetDailySpin},
        {"event", &SpinWheel::SpinEvent, &ItemPorts::eventGetDailySpin},
        {"collection event", &SpinWheel::SpinEventVer2, &ItemPorts::eventVer2GetDailySpin}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GiftWorld w;
        // Each tap runs on the mission wheel, paired with the port it must ask. A tap made while
        // the wheel waits or turns is dropped, not queued, so the count stays at one until a tap
        // after the turn.
        auto* wheel = w.mission;
        std::vector<int> asked;
        ItemPorts::Current().*c.port = [&](int segment) { asked.push_back(segment); };
        w.random->ints = {5};
        (wheel->*c.tap)();
        (wheel->*c.tap)();
        EXPECT_EQ(asked, (std::vector<int>{5}));
        EXPECT_TRUE(On(wheel->lockPage));
        wheel->rewarded = 10;
        wheel->CallBackSpine();
        (wheel->*c.tap)();  // turning
        w.h.RunFor(7);
        EXPECT_EQ(asked.size(), 1u);
        (wheel->*c.tap)();  // the next granted spin
        EXPECT_EQ(asked.size(), 2u);
    }
}

TEST(SpinWheelTurn, AGrantForAWheelOffScreenIsStillCredited) {
    GiftWorld w;
    std::vector<int> asked;
    ItemPorts::Current().eventGetDailySpin = [&](int segment) { asked.push_back(segment); };
    w.event->SpinEvent();
    w.event->gameObject()->SetActive(false);  // the player left the event screen meanwhile
    w.event->rewarded = 60;
    // An inactive wheel does not play the turn, so the call itself must credit and unlock: no
    // clock time passes before the checks.
    w.event->CallBackSpine();
    EXPECT_EQ(Awarded("dailySpine"), 60);
    EXPECT_FALSE(w.event->spinning);
    EXPECT_FALSE(On(w.event->lockPage));
}

TEST(SpinWheelAcceptors, AMissingAcceptorLeavesTheWheelFree) {
    GiftWorld w;
    w.event->SpinEvent();
    EXPECT_FALSE(w.event->spinning);
    EXPECT_FALSE(On(w.event->lockPage));
}

TEST(SpinWheelPrizes, OnlyExistingEntriesAreReplacedAndTheLabelsFollow) {
    GiftWorld w;
    w.free->SetConfig(json::array({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(w.free->prizeSum, (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
    // A short list replaces from the front, so segments 3 to 8 keep their prizes, just as the
    // ninth and tenth entries above were dropped. Strings and numbers both end up as text.
    w.free->SetConfig(json::array({"500", 600}));
    EXPECT_EQ(w.free->prizeSum,
              (std::vector<std::string>{"500", "600", "3", "4", "5", "6", "7", "8"}));
    EXPECT_EQ(Text(w.free->prizeText[0]), "500");
    EXPECT_EQ(Text(w.free->prizeText[7]), "8");

    // A wheel not yet shown writes its labels when it first comes up.
    auto* later = MakeWheel("later", false);
    later->SetConfig(json::array({90}));
    EXPECT_EQ(Text(later->prizeText[0]), "");
    later->gameObject()->SetActive(true);
    EXPECT_EQ(Text(later->prizeText[0]), "90");
}

TEST(SpinWheelPaid, BuysTheSpinProductAndTurnsOnlyOnTheGrant) {
    GiftWorld w;
    std::vector<ItemPorts::SpinPurchase> bought;
    auto& ports = ItemPorts::Current();
    ports.spinSku = [] { return std::string("spin_1"); };
    ports.spinPriceAmount = [] { return std::string("12000"); };
    ports.purchaseSpin = [&](const ItemPorts::SpinPurchase& p) { bought.push_back(p); };
    w.paid->adTraceId = "trace9";
    w.paid->spinning = true;  // not tested on the paid wheel
    // The scripted draw of 6 goes out as prizeNumber 7.
    w.random->ints = {6};
    w.paid->SpecialSpin();
    ASSERT_EQ(bought.size(), 1u);
    EXPECT_EQ(bought[0].sku, "spin_1");
    EXPECT_EQ(bought[0].price, "12000");
    EXPECT_EQ(bought[0].packName, "spiner");
    EXPECT_EQ(bought[0].adTraceId, "trace9");
    EXPECT_EQ(bought[0].prizeNumber, 7);
    EXPECT_FALSE(On(w.paid->lockPage));

    // Cancelled in the store: no grant, no turn.
    w.h.RunFor(7);
    EXPECT_EQ(w.paid->transform()->localEulerAngles().z, 0);
    EXPECT_TRUE(platform::Analytics::ResourceEvents().empty());
}

TEST(SpinWheelPopUp, LeavingTheFreePrizeBringsThePaidWheel) {
    GiftWorld w;
    w.paid->gameObject()->SetActive(false);
    w.free->OkRewarded();
    EXPECT_TRUE(w.paid->gameObject()->activeSelf());
}

}  // namespace
}  // namespace forest
