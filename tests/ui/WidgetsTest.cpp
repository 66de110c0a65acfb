// The shell's small widgets: the popup animation wrapper, the counting text, the pivot follower
// and the delayed height copy. All on the virtual clock.
#include "ui/ActivateOnEnable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/RtlText.h"
#include "engine/Sprite.h"
#include "engine/ToggleTween.h"
#include "testkit/Harness.h"
#include "ui/ImageScale.h"
#include "ui/MenuManager.h"
#include "ui/PivoteSet.h"
#include "ui/SlidingText.h"

namespace forest {
namespace {

using engine::GameObject;
using engine::ToggleTween;

// Counts over the whole log, which outlives a single popup; the Popup constructor clears it so
// that each test starts from zero.
int Clicks() {
    int n = 0;
    for (const auto& play : engine::AudioSource::playLog()) n += play.clip == "click" ? 1 : 0;
    return n;
}

// A popup with its wrapper and two tweens of 0.3 s, counted as they finish; frames of 0.02 s.
struct Popup {
    testkit::Harness h{0.02};
    // These pointers are borrowed: the struct never deletes the objects it creates.
    GameObject* go = nullptr;
    ActivateOnEnable* wrapper = nullptr;
    ToggleTween* start = nullptr;
    ToggleTween* end = nullptr;
    int opened = 0, closed = 0, endOpened = 0, endClosed = 0;

    // The popup is switched off before its components are added and wired, so a test's first
    // SetActive(true) reaches a wrapper whose tweens and spin flag are already set.
    Popup(bool spin = false, bool startOpen = false, bool withStart = true) {
        engine::AudioSource::ClearLog();
        // Nothing here passes this hub to the wrapper, yet the click counts below depend on its
        // audio source and on the clip's name matching the one Clicks looks for.
        auto* hub = GameObject::Create("menu")->AddComponent<MenuManager>();
        hub->click = hub->gameObject()->AddComponent<engine::AudioSource>();
        auto clip = std::make_shared<engine::AudioClip>();
        clip->name = "click";
        hub->click->clip = clip;

        go = GameObject::Create("popup");
        go->SetActive(false);
        start = go->AddComponent<ToggleTween>();
        end = go->AddComponent<ToggleTween>();
        start->SetOpenState(startOpen);
        // The listeners capture this, so a Popup must stay where it was built; a copy would leave
        // them counting in the old one.
        start->onOpened.AddListener([this] { ++opened; });
        start->onClosed.AddListener([this] { ++closed; });
        end->onOpened.AddListener([this] { ++endOpened; });
        end->onClosed.AddListener([this] { ++endClosed; });
        wrapper = go->AddComponent<ActivateOnEnable>();
        if (withStart) wrapper->startTween = start;
        wrapper->endTween = end;
        wrapper->spin = spin;
    }
};

// The rows cover both start states with and without spin, plus a wrapper whose start tween is left
// unset. In that last row the tween still exists on the object, so the test can see that
// activation did not touch it.
TEST(ActivateOnEnableTest, ActivationOpensUnlessASpinPopupIsClosed) {
    struct Case {
        const char* name;
        bool spin, startOpen, withStart;
        bool opens;
    };
    const Case cases[] = {
        {.name = "closed", .spin = false, .startOpen = false, .withStart = true, .opens = true},
        {.name = "open", .spin = false, .startOpen = true, .withStart = true, .opens = true},
        {.name = "spin closed",
         .spin = true,
         .startOpen = false,
         .withStart = true,
         .opens = false},
        {.name = "spin open", .spin = true, .startOpen = true, .withStart = true, .opens = true},
        {.name = "no tween", .spin = false, .startOpen = false, .withStart = false, .opens = false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Popup p(c.spin, c.startOpen, c.withStart);
        p.go->SetActive(true);
        // Longer than the 0.3 s tween, so an opening that began has also reported its end.
        p.h.RunFor(0.4);
        // A tween that was open beforehand must also report one opening, so activation plays it
        // even when the state would not change.
        EXPECT_EQ(p.opened, c.opens ? 1 : 0);
        EXPECT_EQ(p.closed, 0);
        EXPECT_EQ(p.start->isOpen(), c.opens || c.startOpen);
    }
}

TEST(ActivateOnEnableTest, EndAnimRunsOnceUntilDeactivated) {
    Popup p;
    p.go->SetActive(true);
    p.h.RunFor(0.4);
    p.wrapper->EndAnim();
    EXPECT_EQ(Clicks(), 1);
    p.h.RunFor(0.2);
    // A second tap must not restart the animation: it still ends 0.3 s after the first.
    p.wrapper->EndAnim();
    // Now 0.32 s have passed since the first tap but only 0.12 s since the second. A restarted
    // tween would still be running and endOpened would be 0.
    p.h.RunFor(0.12);
    EXPECT_EQ(p.endOpened, 1);
    EXPECT_EQ(Clicks(), 1);
    // The flag outlasts the animation: the end tween has finished, and only the deactivation below
    // clears it.
    EXPECT_TRUE(p.wrapper->playing);

    p.wrapper->Deactivate();
    EXPECT_FALSE(p.go->activeSelf());
    EXPECT_FALSE(p.wrapper->playing);
    p.go->SetActive(true);
    p.h.RunFor(0.4);
    p.wrapper->EndAnim();
    p.h.RunFor(0.4);
    // The second round counts again although the end tween had already finished open in the first.
    EXPECT_EQ(p.endOpened, 2);
    EXPECT_EQ(Clicks(), 2);
}

TEST(ActivateOnEnableTest, CloseIsGuardedAndEndAnim2IsNot) {
    Popup p;
    p.go->SetActive(true);
    p.h.RunFor(0.4);
    // No frame runs between the two calls, so the guard has to take effect within the first one,
    // not when the tween ends.
    p.wrapper->Close();
    p.wrapper->Close();
    p.h.RunFor(0.4);
    EXPECT_EQ(p.closed, 1);
    EXPECT_FALSE(p.start->isOpen());
    EXPECT_EQ(Clicks(), 0);

    // Unguarded and silent: each call closes the end tween, even while `playing`.
    p.wrapper->EndAnim2();
    p.h.RunFor(0.4);
    p.wrapper->EndAnim2();
    p.h.RunFor(0.4);
    // The end tween was never opened here, yet each call still reports a close.
    EXPECT_EQ(p.endClosed, 2);
    EXPECT_EQ(p.endOpened, 0);
    EXPECT_TRUE(p.wrapper->playing);
    EXPECT_EQ(Clicks(), 0);
}

// Two counting texts on frames of 0.1 s. Both start as "-", which no count produces, so a text
// that still shows it was never written.
struct Counter {
    testkit::Harness h{0.1};
    SlidingText* text = nullptr;

    Counter() {
        GameObject* go = GameObject::Create("counter");
        text = go->AddComponent<SlidingText>();
        text->goldText = GameObject::Create("gold")->AddComponent<engine::RtlText>();
        text->xpEndGame = GameObject::Create("xp")->AddComponent<engine::RtlText>();
        text->goldText->SetText("-");
        text->xpEndGame->SetText("-");
        // One frame passes before a test sets any target, so the frames counted in the tests all
        // belong to the count.
        h.RunFrame();
    }
    std::string Gold() const { return text->goldText->text(); }
    std::string Xp() const { return text->xpEndGame->text(); }
};

TEST(SlidingTextTest, CountsUpAndDownInTwoThirdsOfASecond) {
    Counter c;
    c.text->currentNumber1 = 100;
    c.text->AddCoinGold(400, 1);
    c.h.RunFrame();
    // The 300 to go are spread over 2/3 s, which is 450 a second or 45 a frame: 100 + 45 = 145.
    EXPECT_EQ(c.Gold(), "145");
    c.h.RunFrames(6);  // 0.7 s in all
    EXPECT_EQ(c.Gold(), "400");
    EXPECT_EQ(c.text->currentNumber1, 400);

    // This call sets the target rather than adding to it: the text runs from 400 down to 100, at
    // 45 a frame again.
    c.text->AddCoinGold(100, 1);
    c.h.RunFrame();
    EXPECT_EQ(c.Gold(), "355");
    c.h.RunFrames(6);
    EXPECT_EQ(c.Gold(), "100");
    EXPECT_EQ(c.text->currentNumber1, 100);
}

TEST(SlidingTextTest, AddXpNumberAddsToTheTargetAndWritesTheGoldText) {
    Counter c;
    c.text->AddCoinGold(200, 1);
    c.h.RunFrames(7);
    c.text->AddXpNumber(50, 1);
    c.h.RunFrames(7);
    // 200 + 50; a replaced target would have ended at 50.
    EXPECT_EQ(c.Gold(), "250");
    EXPECT_EQ(c.Xp(), "-");
}

TEST(SlidingTextTest, OnlyTheNamedSlotCounts) {
    Counter c;
    c.text->AddCoinGold(400, 3);  // no slot 3: frozen
    c.text->eachNumber2 = 1;      // slot 2 answers only to 2
    c.text->desiredNumber2 = 60;
    c.h.RunFrames(10);
    EXPECT_EQ(c.Gold(), "-");
    EXPECT_EQ(c.text->currentNumber1, 0);
    EXPECT_EQ(c.Xp(), "-");

    c.text->eachNumber2 = 2;
    c.h.RunFrame();
    // A tenth of a second out of 2/3 s is 0.15 of the way, and 0.15 * 60 = 9. The ten frames spent
    // frozen do not count, or the text would already show 60.
    EXPECT_EQ(c.Xp(), "9");
    c.h.RunFrames(6);
    EXPECT_EQ(c.Xp(), "60");
}

TEST(PivoteSetTest, PivotFollowsTheSpriteOverTheRectangle) {
    testkit::Harness h;
    GameObject* go = GameObject::Create("pivot");
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({100, 50});
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->width = 200;
    sprite->height = 100;
    sprite->pivotX = 0.25f;
    sprite->pivotY = 1.0f;
    go->AddComponent<engine::Image>()->SetSprite(sprite);
    go->AddComponent<PivoteSet>();
    h.RunFrame();
    // The sprite's pivot in its own units, divided by the rectangle's size: 0.25 * 200 / 100 = 0.5
    // across and 1.0 * 100 / 50 = 2.0 up. The result is not limited to 1.
    EXPECT_FLOAT_EQ(rect->pivot().x, 0.5f);
    EXPECT_FLOAT_EQ(rect->pivot().y, 2.0f);

    // An empty rectangle keeps its pivot rather than an infinite one.
    rect->SetSizeDelta({0, 50});
    h.RunFrame();
    EXPECT_FLOAT_EQ(rect->pivot().x, 0.5f);
}

// The two checks fall at 1.2 s and 1.4 s, one frame either side of the delay, so that rounding in
// the summed frame times cannot decide the result.
TEST(ImageScaleTest, CopiesTheOtherHeightAfterOnePointThreeSeconds) {
    testkit::Harness h(0.1);
    GameObject* other = GameObject::Create("other");
    other->AddComponent<engine::RectTransform>()->SetSizeDelta({40, 320});
    GameObject* go = GameObject::Create("scaled");
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({80, 20});
    go->AddComponent<ImageScale>()->p = other;
    h.RunFor(1.2);
    EXPECT_EQ(rect->sizeDelta().y, 20);
    h.RunFor(0.2);
    // Only the height is taken over; the width stays 80 although the other object is 40 wide.
    EXPECT_EQ(rect->sizeDelta().x, 80);
    EXPECT_EQ(rect->sizeDelta().y, 320);
}

}  // namespace
}  // namespace forest
