/*
 * Drives tweens through a test harness with a set frame length and checks the values they write at
 * known times. A tween is started by a DO... call, configured by chained setters and then advanced
 * by RunFrame, so each expected number follows from counting frames. The tests cover easing,
 * delays, order, callbacks, handles, shakes, paths, rotation and loops. TweenManager is shared by
 * all objects, so tweens are found by their target when they are killed or completed.
 */
#include "engine/TweenManager.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/Behaviour.h"
#include "engine/CanvasGroup.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "testkit/Harness.h"

namespace engine {
namespace {

// Frames of a quarter second make the sample points land on 0.25, 0.5 and 1.
class TweenTest : public ::testing::Test {
  protected:
    // The fixed seed makes the random shake the same on each run.
    TweenTest() : harness_(0.25) { TweenManager::SetSeed(7); }
    Transform* NewObject(const char* name = "T") { return GameObject::Create(name)->transform(); }
    testkit::Harness harness_;
};

TEST_F(TweenTest, EasedValuesOverOneSecond) {
    struct Case {
        Ease ease;
        // Expected x on the way from 0 to 100. OutQuad at a quarter is 1 - 0.75 * 0.75 = 0.4375,
        // hence 43.75; InOutCubic there is 4 * 0.25^3 = 0.0625, hence 6.25.
        float at25, at50;
    };
    const Case cases[] = {
        {Ease::Linear, 25, 50},
        {Ease::InQuad, 6.25f, 25},
        {Ease::OutQuad, 43.75f, 75},
        {Ease::InOutCubic, 6.25f, 50},
        {Ease::InQuart, 0.390625f, 6.25f},
        {Ease::InQuint, 0.09765625f, 3.125f},
        {Ease::InOutSine, 14.64466f, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        Transform* t = NewObject();
        // The ease can still be set after the tween is made, because no value is written until the
        // next frame.
        DOLocalMoveX(t, 100, 1.0f).SetEase(c.ease);
        EXPECT_FLOAT_EQ(t->localPosition().x, 0);  // nothing before the first tween step
        harness_.RunFrame();
        EXPECT_NEAR(t->localPosition().x, c.at25, 1e-3);
        harness_.RunFrame();
        EXPECT_NEAR(t->localPosition().x, c.at50, 1e-3);
        harness_.RunFrames(2);
        EXPECT_FLOAT_EQ(t->localPosition().x, 100);
    }
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
    Transform* t = NewObject();
    DOScale(t, 3.0f, 1.0f);  // 1 -> 3
    // Two frames are half of the second. OutQuad gives 1 - 0.5 * 0.5 = 0.75 there, so the scale is
    // 1 + 2 * 0.75 = 2.5, where a linear ease would give 2.
    harness_.RunFrames(2);
    EXPECT_NEAR(t->localScale().x, 1 + 2 * 0.75f, 1e-4);
}

TEST_F(TweenTest, DelayReadsTheStartValueWhenItEnds) {
    Transform* t = NewObject();
    int completed = 0;
    DOLocalMoveY(t, 10, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { ++completed; });
    harness_.RunFrame();
    t->SetLocalPosition({0, 6, 0});  // moved by someone else during the delay
    harness_.RunFrame();             // delay ends: start read now (6)
    EXPECT_FLOAT_EQ(t->localPosition().y, 6);
    harness_.RunFrame();
    // A quarter second into the half-second move is halfway from 6 to 10. With a start value read
    // at creation, which was 0, this would be 5.
    EXPECT_FLOAT_EQ(t->localPosition().y, 8);
    // Runs past the end, so that the count below also shows that completion is reported once only.
    harness_.RunFrames(3);
    EXPECT_FLOAT_EQ(t->localPosition().y, 10);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, DelayedCallFiresOnceAfterItsDelay) {
    int calls = 0;
    TweenManager::DelayedCall(0.6f, [&] { ++calls; });
    // Two frames reach 0.5 s, short of 0.6. The call comes in the third, at 0.75 s, and the
    // remaining frames show that it does not repeat.
    harness_.RunFrames(2);
    EXPECT_EQ(calls, 0);
    harness_.RunFrames(4);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, TwoTweensOnOnePropertyRunInStartOrder) {
    Transform* t = NewObject();
    DOLocalMoveX(t, 100, 1.0f).SetEase(Ease::Linear);
    DOLocalMoveX(t, -50, 0.5f).SetEase(Ease::Linear);  // started later: wins while it runs
    harness_.RunFrame();
    // The second one starts after the first has written 25 this frame: 25 + (-50 - 25) / 2.
    EXPECT_FLOAT_EQ(t->localPosition().x, -12.5f);
    // The first tween writes 50 here, then the second overwrites it with its end value of -50.
    harness_.RunFrame();
    EXPECT_FLOAT_EQ(t->localPosition().x, -50);
    harness_.RunFrame();  // the second is done: the first writes again
    EXPECT_FLOAT_EQ(t->localPosition().x, 75);
}

TEST_F(TweenTest, KillAndCompleteByTarget) {
    Transform* a = NewObject("a");
    Transform* b = NewObject("b");
    int aDone = 0, bDone = 0, aKilled = 0;
    DOLocalMoveX(a, 100, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++aDone; }).OnKill([&] {
        ++aKilled;
    });
    DOScale(a, 2.0f, 1.0f);
    DOLocalMoveX(b, 100, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++bDone; });
    harness_.RunFrame();
    // Returns the number of tweens removed: the move and the scale. Only the move has an OnKill
    // callback, so aKilled ends at 1.
    EXPECT_EQ(TweenManager::Kill(a), 2);
    // Completing jumps to the end value and runs OnComplete at once, without waiting for a frame.
    EXPECT_EQ(TweenManager::Complete(b), 1);
    EXPECT_FLOAT_EQ(a->localPosition().x, 25);  // killed where it was
    EXPECT_FLOAT_EQ(b->localPosition().x, 100);
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(aKilled, 1);
    EXPECT_EQ(bDone, 1);
    // Further frames show that the killed move no longer writes and that b's completion is not
    // reported again.
    harness_.RunFrames(4);
    EXPECT_FLOAT_EQ(a->localPosition().x, 25);
    EXPECT_EQ(bDone, 1);
    EXPECT_FALSE(TweenManager::IsTweening(a));
    EXPECT_EQ(DOKill(a), 0);
}

TEST_F(TweenTest, KeptHandleChangesEndAndRestarts) {
    Transform* t = NewObject();
    // With auto-kill on, the tween would not stay active after its end, and the handle could not
    // restart it.
    Tween tw = DOLocalMoveX(t, 100, 0.5f).SetEase(Ease::Linear).SetAutoKill(false);
    harness_.RunFrames(2);
    EXPECT_TRUE(tw.IsComplete());
    EXPECT_TRUE(tw.IsActive());  // auto-kill off keeps it for reuse
    // Passing true takes the current value, 100, as the new start. Half of the 0.5 s then gives
    // 150 on the way to 200.
    tw.ChangeEndValue(200.0f, true).Restart();
    harness_.RunFrame();
    EXPECT_FLOAT_EQ(t->localPosition().x, 150);  // from where it stood, towards the new end
    harness_.RunFrame();
    EXPECT_FLOAT_EQ(t->localPosition().x, 200);
    // Restart without a new end goes back to the start value captured last.
    tw.Restart();
    // Restart writes the start value immediately; no frame has run since the call.
    EXPECT_FLOAT_EQ(t->localPosition().x, 100);
    harness_.RunFrames(2);
    EXPECT_FLOAT_EQ(t->localPosition().x, 200);
    tw.Kill();
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensSilently) {
    Transform* t = NewObject();
    int completed = 0, killed = 0;
    Tween tw =
        DOLocalMoveX(t, 100, 1.0f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    harness_.RunFrame();
    // Destruction is carried out during the following frames. In contrast to Kill, it runs neither
    // OnKill nor OnComplete.
    Object::Destroy(t->gameObject());
    harness_.RunFrames(6);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 0);
    tw.Complete();  // a handle to a dead target is inert
    tw.Restart();
    EXPECT_EQ(completed, 0);
}

// Gives the test a component on which to call StopAllCoroutines; it needs no behaviour of its own.
class StopsRoutines : public Behaviour {};

TEST_F(TweenTest, RunsOnInactiveTargetsAndSurvivesStopAllCoroutines) {
    Transform* t = NewObject();
    auto* host = t->gameObject()->AddComponent<StopsRoutines>();
    DOLocalMoveX(t, 100, 1.0f).SetEase(Ease::Linear);
    harness_.RunFrame();
    // Tweens do not depend on the target's coroutines or on its being active: the second frame
    // still moves x from 25 to 50.
    host->StopAllCoroutines();
    t->gameObject()->SetActive(false);
    harness_.RunFrame();
    EXPECT_FLOAT_EQ(t->localPosition().x, 50);
}

TEST_F(TweenTest, ShakeStaysInBoundsFadesOutAndReturns) {
    // At 60 frames a second, the loop of 60 frames below covers the whole one-second shake.
    harness_.SetFrameSeconds(1.0 / 60.0);
    for (bool fade : {true, false}) {
        SCOPED_TRACE(fade ? "fade out" : "no fade");
        Transform* t = NewObject();
        t->SetLocalPosition({1, 1, 0});
        const Vector3 strength{2, 1, 0};
        DOShakePosition(t, 1.0f, strength, 20, 90, false, fade);
        float lateMax = 0, overallMax = 0;
        for (int f = 1; f <= 60; ++f) {
            harness_.RunFrame();
            const Vector3 d = t->localPosition() - Vector3{1, 1, 0};
            ASSERT_LE(std::fabs(d.x), strength.x + 1e-4f);
            ASSERT_LE(std::fabs(d.y), strength.y + 1e-4f);
            ASSERT_FLOAT_EQ(d.z, 0);
            overallMax = std::max(overallMax, std::fabs(d.x));
            // Frames 49 to 60 are the last fifth of the shake. The offset is divided by the
            // strength of 2, so the limit of 0.3 stands for a distance of 0.6.
            if (f > 48) lateMax = std::max(lateMax, std::fabs(d.x) / strength.x);
        }
        EXPECT_GT(overallMax, 0.5f);  // it did shake
        if (fade)
            EXPECT_LT(lateMax, 0.3f);
        else
            EXPECT_GT(lateMax, 0.3f);
        // Sixty steps of 1/60 may add up to slightly less than 1, so one more frame makes sure the
        // shake has ended. The object must then be back exactly where it started.
        harness_.RunFrame();
        EXPECT_EQ(t->localPosition(), (Vector3{1, 1, 0}));
    }
}

TEST_F(TweenTest, CatmullRomPathPassesThroughItsPoints) {
    // A hundred frames of 0.01 s cover the one-second path.
    harness_.SetFrameSeconds(0.01);
    Transform* t = NewObject();
    const std::vector<Vector3> wps{{2, 3, 1}, {5, -1, 2}, {8, 0, 0}};
    DOPath(t, wps, 1.0f, PathType::CatmullRom, PathMode::Full3D, 10).SetEase(Ease::Linear);
    // Starts far above any real distance, so the first frame always replaces it.
    std::vector<float> nearest(wps.size(), 1e9f);
    Vector3 last = t->position();
    float longestStep = 0;
    for (int f = 0; f < 100; ++f) {
        harness_.RunFrame();
        for (size_t i = 0; i < wps.size(); ++i)
            nearest[i] = std::min(nearest[i], Vector3::Distance(t->position(), wps[i]));
        longestStep = std::max(longestStep, Vector3::Distance(t->position(), last));
        last = t->position();
    }
    // A waypoint may fall between two frames, about half a step away at worst, which is why a
    // distance under 0.1 is accepted and not zero.
    for (size_t i = 0; i < wps.size(); ++i) EXPECT_LT(nearest[i], 0.1f) << "waypoint " << i;
    EXPECT_EQ(t->position(), wps.back());
    // The straight legs add up to about 12.6, so an even pace moves at least about 0.126 a frame.
    // The limit of 0.3 leaves room for the longer curve but catches a jump.
    EXPECT_LT(longestStep, 0.3f);  // constant speed: no jumps along the curve
    // The curve starts where the object stood and is smooth, not straight, between points.
    EXPECT_EQ(EvaluatePath({{0, 0, 0}, {2, 3, 1}}, PathType::CatmullRom, 10, 0),
              (Vector3{0, 0, 0}));
    const Vector3 mid =
        EvaluatePath({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, PathType::CatmullRom, 10, 0.25f);
    // On two equal straight legs, a quarter of the way is (0.5, 0.5, 0). The curve must leave that
    // line to differ from it.
    const Vector3 lin =
        EvaluatePath({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}}, PathType::Linear, 10, 0.25f);
    EXPECT_GT(Vector3::Distance(mid, lin), 0.01f);
}

TEST_F(TweenTest, PathWithDelayStartsFromWhereTheObjectIsThen) {
    Transform* t = NewObject();
    DOPath(t, {{4, 0, 0}}, 0.5f, PathType::Linear).SetEase(Ease::Linear).SetDelay(0.25f);
    t->SetPosition({2, 0, 0});
    // The first frame uses up the delay and the second covers half of the path, from 2 to 4, which
    // gives 3. A start read at creation would give 2.
    harness_.RunFrames(2);
    EXPECT_NEAR(t->position().x, 3, 1e-4);
}

TEST_F(TweenTest, RotateTakesTheShortWayUnlessAskedNot) {
    struct Case {
        RotateMode mode;
        float at50;
    };
    // From 350 to 10 the short way is +20 through 360, so halfway is 0. FastBeyond360 goes -340
    // and passes 180.
    for (const Case c : {Case{RotateMode::Fast, 0}, Case{RotateMode::FastBeyond360, 180}}) {
        Transform* t = NewObject();
        t->SetLocalEulerAngles({0, 0, 350});
        DOLocalRotate(t, {0, 0, 10}, 1.0f, c.mode).SetEase(Ease::Linear);
        harness_.RunFrames(2);
        const float z = std::fmod(t->localEulerAngles().z + 360.0f, 360.0f);
        // Wraps the difference into -180 to 180, so that an angle just below 360 counts as close
        // to 0: 359.99 gives -0.01 and not 359.99.
        EXPECT_NEAR(std::fmod(z - c.at50 + 540.0f, 360.0f) - 180.0f, 0, 1e-2) << z;
    }
}

TEST_F(TweenTest, UiTargetsFadeFillAndLoop) {
    GameObject* go = GameObject::Create("ui");
    auto* image = go->AddComponent<Image>();
    auto* group = go->AddComponent<CanvasGroup>();
    image->type = Image::Type::Filled;
    DOFade(image, 0.0f, 1.0f).SetEase(Ease::Linear);
    DOFillAmount(image, 0.5f, 1.0f).SetEase(Ease::Linear);
    DOFade(group, 0.2f, 0.5f).SetEase(Ease::Linear);
    // After half a second the image's two tweens are halfway, alpha from 1 to 0 and fill from 1 to
    // 0.5, while the group's shorter fade has finished.
    harness_.RunFrames(2);
    EXPECT_FLOAT_EQ(image->color().a, 0.5f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.75f);
    EXPECT_FLOAT_EQ(group->alpha, 0.2f);
    // A yoyo loop goes there and back.
    Transform* t = NewObject();
    // Each loop lasts 0.5 s: the first goes to 10 and the second returns to 0, so the tween takes
    // a full second.
    DOLocalMoveX(t, 10, 0.5f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
    harness_.RunFrames(2);
    EXPECT_FLOAT_EQ(t->localPosition().x, 10);
    harness_.RunFrames(2);
    EXPECT_FLOAT_EQ(t->localPosition().x, 0);
}

}  // namespace
}  // namespace engine
