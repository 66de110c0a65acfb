/*
 * Runs the animator, the clip player, particles and audio sources through frames of 0.1 s and
 * checks the state they expose afterwards. Clip builds a one-track clip whose x position runs from
 * 0 to a chosen end, so the object's position tells how far playback has come. Playback starts
 * when the object is enabled, so two of the tests build it inactive and switch it on once its
 * components are set up. The audio log and the listener volume are static, so the test that uses
 * them clears the one and restores the other.
 */
#include "engine/Animator.h"

#include <gtest/gtest.h>

#include "engine/Animation.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Presentation.h"
#include "engine/Transform.h"
#include "testkit/Harness.h"

namespace engine {
namespace {

class AnimationTest : public ::testing::Test {
  protected:
    AnimationTest() : harness(0.1) { Presentation::EnsureInstalled(); }
    testkit::Harness harness;
};

AnimationClipPtr Clip(const std::string& name, float length, bool loop, float toX) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->loop = loop;
    c->tracks.push_back({"", AnimProperty::LocalPositionX, {{0, 0}, {length, toX}}});
    return c;
}

// Sits on the same object as the Animation component and keeps the event names in arrival order,
// so a repeated event would show up as a second entry.
struct EventProbe : Behaviour, AnimationEventReceiver {
    std::vector<std::string> events;
    void OnAnimationEvent(const std::string& name) override { events.push_back(name); }
};

TEST_F(AnimationTest, AnimatorFollowsBoolsAndTriggersAndResetsOnEnable) {
    auto ctrl = std::make_shared<AnimatorController>();
    ctrl->parameters = {{"LoadingShow", AnimatorParameter::Type::Bool, 0},
                        {"NotiShow", AnimatorParameter::Type::Trigger, 0}};
    ctrl->states = {{"Idle", Clip("idle", 1, true, 0), 1},
                    {"Loading", Clip("loading", 1, true, 5), 1},
                    {"Notice", Clip("notice", 0.5f, false, 9), 1}};
    ctrl->defaultState = "Idle";
    using M = AnimatorCondition::Mode;
    ctrl->transitions = {{"Idle", "Loading", {{"LoadingShow", M::If, 0}}, false, 1},
                         {"Loading", "Idle", {{"LoadingShow", M::IfNot, 0}}, false, 1},
                         {"", "Notice", {{"NotiShow", M::If, 0}}, false, 1},
                         {"Notice", "Idle", {}, true, 1.0f}};
    GameObject* go = GameObject::Create("Overlay");
    auto* a = go->AddComponent<Animator>();
    a->SetController(ctrl);
    EXPECT_EQ(a->currentState(), "Idle");

    a->SetBool("LoadingShow", true);
    harness.RunFrame();
    EXPECT_EQ(a->currentState(), "Loading");
    // The frame that took the transition left the new clip at 0, so five frames of 0.1 s bring it
    // to 0.5 s of its 1 s length: x = 5 * 0.5 = 2.5.
    harness.RunFrames(5);
    EXPECT_NEAR(go->transform()->localPosition().x, 2.5f, 1e-3);

    a->SetTrigger("NotiShow");  // from any state; the trigger is used up
    harness.RunFrame();
    EXPECT_EQ(a->currentState(), "Notice");
    // Five frames use up the 0.5 s clip and the other two leave room for Notice -> Idle ->
    // Loading. A trigger that was still set would pull the animator back into Notice.
    harness.RunFrames(7);  // the clip ends, the exit-time transition goes back to Idle
    EXPECT_EQ(a->currentState(), "Loading");  // LoadingShow still set: Idle -> Loading

    a->SetBool("Missing", true);  // unknown names are logged, not fatal
    // The re-enable has to drop both the current state and the parameter values at once, since no
    // frame runs before the checks.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(a->currentState(), "Idle");
    EXPECT_FALSE(a->GetBool("LoadingShow"));
}

TEST_F(AnimationTest, ClipPlaysOnEnableFromTheStartAndFiresEvents) {
    GameObject* go = GameObject::Create("Pawn");
    go->SetActive(false);
    auto* probe = go->AddComponent<EventProbe>();
    auto* anim = go->AddComponent<Animation>();
    // Copied into a clip held as mutable, so that the event can be appended.
    auto clip = std::make_shared<AnimationClip>(*Clip("high", 0.5f, false, 10));
    clip->events.push_back({0.25f, "Land", nullptr});
    anim->AddClip(clip);
    go->SetActive(true);
    EXPECT_TRUE(anim->IsPlaying("high"));
    // The event at 0.25 s falls between the second frame (0.2 s) and the third (0.3 s).
    harness.RunFrames(3);
    EXPECT_EQ(probe->events, std::vector<std::string>{"Land"});
    harness.RunFrames(3);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 10);
    // Re-enabling restarts it.
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 0);
    EXPECT_EQ(anim->playLog().size(), 2u);
    EXPECT_FALSE(anim->Play("unknown"));
}

TEST_F(AnimationTest, ParticlesAndAudioAreReadableRecords) {
    GameObject* go = GameObject::Create("Fx");
    go->SetActive(false);
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->duration = 0.5f;
    ps->emissionRate = 10;
    ps->startLifetime = 0.3f;
    auto* src = go->AddComponent<AudioSource>();
    src->clip = std::make_shared<AudioClip>(AudioClip{"coin", 0.3f});
    src->playOnAwake = true;
    src->volume = 0.5f;
    AudioSource::ClearLog();
    AudioListener::volume = 0.5f;
    go->SetActive(true);  // play on enable, both
    EXPECT_EQ(ps->playCount(), 1);
    EXPECT_TRUE(src->isPlaying());
    harness.RunFrames(3);
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_FALSE(src->isPlaying());  // a 0.3 s clip is over
    // By now 1.3 s have passed, more than the 0.5 s of emission plus the 0.3 s the last particle
    // can live.
    harness.RunFrames(10);
    EXPECT_FALSE(ps->isPlaying());  // emission ended and the particles died
    // The logged volume is scale * source * listener: 2.0 * 0.5 * 0.5 = 0.5, while the plain play
    // above gives 0.5 * 0.5 = 0.25.
    src->PlayOneShot(std::make_shared<AudioClip>(AudioClip{"click", 0.1f}), 2.0f);
    ASSERT_EQ(AudioSource::playLog().size(), 2u);
    EXPECT_EQ(AudioSource::playLog()[0].clip, "coin");
    EXPECT_FLOAT_EQ(AudioSource::playLog()[0].volume, 0.25f);
    EXPECT_TRUE(AudioSource::playLog()[1].oneShot);
    EXPECT_FLOAT_EQ(AudioSource::playLog()[1].volume, 0.5f);
    AudioListener::volume = 1.0f;
    ps->Play();
    ps->Stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_EQ(ps->playCount(), 2);
}

}  // namespace
}  // namespace engine
