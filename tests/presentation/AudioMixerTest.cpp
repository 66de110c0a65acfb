/*
 * Checks clip loading, the log of started sounds, and the mixer's voices. A source's Play writes
 * to the static log whether or not the mixer is open, so sound logic can be tested with no audio
 * device; isPlaying follows the source, while isHeard needs a voice in the mixer. Tests that need
 * an open mixer hold a DummyAudio for their duration, and the last one drives the mixer directly,
 * without sources.
 */
#include "engine/AudioMixer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Presentation.h"
#include "testkit/Harness.h"

namespace engine {
namespace {

// The mixer opened on SDL's dummy audio driver (no device, no sound), closed afterwards.
class DummyAudio {
  public:
    // SDL reads the variable when audio starts, so it has to be set before Open. The old value is
    // copied first, because setenv may invalidate the pointer getenv returned. A constructor
    // cannot use ASSERT, so the result is kept in opened for the test to check.
    DummyAudio() {
        if (const char* was = std::getenv("SDL_AUDIODRIVER")) saved_ = was;
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        opened = AudioMixer::Open();
    }
    ~DummyAudio() {
        // Closed before the variable is put back, so the dummy driver is in force for the mixer's
        // whole life.
        AudioMixer::Close();
        if (saved_)
            setenv("SDL_AUDIODRIVER", saved_->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    bool opened = false;

  private:
    // Empty when the variable was not set at all, in which case it is removed again instead of
    // being set to an empty value.
    std::optional<std::string> saved_;
};

TEST(AudioClips, ShippedClipsLoadWithTheirLengths) {
    struct Case {
        const char* address;
        float seconds;
    };
    const Case cases[] = {{"ui/click", 0.07f}, {"ui/swipe", 0.28f}, {"music/menu", 8.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const AudioClipPtr clip = AudioMixer::LoadClip(c.address);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, c.address);
        EXPECT_NEAR(clip->length, c.seconds, 0.001f);
        EXPECT_TRUE(std::filesystem::exists(clip->file));
    }
    EXPECT_EQ(AudioMixer::LoadClip("ui/no-such-clip"), nullptr);
}

// Closed, the mixer plays nothing and the log keeps every start in order.
TEST(AudioRecording, PlaysAreRecordedInOrderAndNothingIsHeard) {
    testkit::Harness h;
    Presentation::EnsureInstalled();
    ASSERT_FALSE(AudioMixer::IsOpen());
    GameObject* go = GameObject::Create("Menu");
    auto* click = go->AddComponent<AudioSource>();
    click->clip = AudioMixer::LoadClip("ui/click");
    auto* music = go->AddComponent<AudioSource>();
    music->clip = AudioMixer::LoadClip("music/menu");
    music->loop = true;
    music->volume = 0.5f;
    // The log is static and may hold entries from earlier tests.
    AudioSource::ClearLog();

    click->Play();
    music->Play();
    click->PlayOneShot(AudioMixer::LoadClip("ui/swipe"));
    click->Play();
    EXPECT_FALSE(music->isHeard());
    EXPECT_TRUE(music->isPlaying());

    struct Want {
        const char* clip;
        float volume;
        bool oneShot;
    };
    const Want want[] = {{"ui/click", 1, false},
                         {"music/menu", 0.5f, false},
                         {"ui/swipe", 1, true},
                         {"ui/click", 1, false}};
    const std::vector<AudioPlay>& log = AudioSource::playLog();
    ASSERT_EQ(log.size(), std::size(want));
    for (size_t i = 0; i < log.size(); ++i) {
        SCOPED_TRACE(i);
        // Both sources log the name of their object, so the clip name is what tells them apart.
        EXPECT_EQ(log[i].source, "Menu");
        EXPECT_EQ(log[i].clip, want[i].clip);
        EXPECT_FLOAT_EQ(log[i].volume, want[i].volume);
        EXPECT_EQ(log[i].oneShot, want[i].oneShot);
    }
}

TEST(AudioMixerDummy, SourcesAreHeardUntilStoppedDisabledOrDestroyed) {
    testkit::Harness h;
    Presentation::EnsureInstalled();
    // Declared after the harness, so the mixer closes before the harness is torn down.
    DummyAudio audio;
    ASSERT_TRUE(audio.opened);
    GameObject* go = GameObject::Create("Hub");
    auto* music = go->AddComponent<AudioSource>();
    music->clip = AudioMixer::LoadClip("music/menu");
    music->loop = true;
    AudioSource::ClearLog();

    music->Play();
    EXPECT_TRUE(music->isHeard());
    EXPECT_EQ(AudioSource::playLog().size(), 1u);  // heard and recorded
    music->Pause();
    // A paused sound keeps its voice, so it still counts as heard; Stop gives the voice up.
    EXPECT_TRUE(music->isHeard());
    music->UnPause();
    music->Stop();
    EXPECT_FALSE(music->isHeard());

    music->Play();
    go->SetActive(false);
    EXPECT_FALSE(music->isHeard());
    go->SetActive(true);
    music->Play();
    ASSERT_TRUE(music->isHeard());
    Object::Destroy(go);
    // Destroy takes effect by the end of the frame, so the looping sound is checked only after one
    // has run.
    h.RunFrame();
    EXPECT_EQ(AudioMixer::SoundingCount(), 0);

    // A clip with no file is recorded only; a one-shot overlaps the playing clip.
    GameObject* other = GameObject::Create("Other");
    auto* source = other->AddComponent<AudioSource>();
    source->clip = std::make_shared<AudioClip>(AudioClip{"coin", 0.3f});
    source->Play();
    EXPECT_FALSE(source->isHeard());
    source->clip = AudioMixer::LoadClip("music/menu");
    source->loop = true;
    source->Play();
    source->PlayOneShot(AudioMixer::LoadClip("ui/click"));
    EXPECT_TRUE(source->isHeard());
    h.RunFrames(3);
    // Three plays of the music, then coin, the looped track and the one-shot make six. UnPause and
    // re-enabling the object add no entry.
    EXPECT_EQ(AudioSource::playLog().size(), 6u);

    AudioMixer::Close();
    EXPECT_FALSE(source->isHeard());
    source->Play();  // closed again: recorded, no crash
    EXPECT_EQ(AudioSource::playLog().size(), 7u);
}

TEST(AudioMixerDummy, VoicesStayApartAndBusyChannelsRefuse) {
    DummyAudio audio;
    ASSERT_TRUE(audio.opened);
    const AudioClipPtr loop = AudioMixer::LoadClip("music/menu");
    ASSERT_NE(loop, nullptr);

    const AudioMixer::Voice first = AudioMixer::Start(*loop, 1, true);
    ASSERT_TRUE(AudioMixer::IsSounding(first));
    AudioMixer::SetPaused(first, true);
    EXPECT_TRUE(AudioMixer::IsPaused(first));
    AudioMixer::SetPaused(first, false);
    EXPECT_FALSE(AudioMixer::IsPaused(first));
    AudioMixer::Halt(first);
    EXPECT_FALSE(AudioMixer::IsSounding(first));

    // The freed channel carries the next sound; the old voice no longer reaches it.
    const AudioMixer::Voice second = AudioMixer::Start(*loop, 1, true);
    // Both voices name the same channel, so a voice must carry more than the channel number for
    // the calls below to leave the new sound alone.
    ASSERT_EQ(second.channel, first.channel);
    AudioMixer::Halt(first);
    AudioMixer::SetPaused(first, true);
    EXPECT_TRUE(AudioMixer::IsSounding(second));
    EXPECT_FALSE(AudioMixer::IsPaused(second));

    std::vector<AudioMixer::Voice> voices{second};
    // Starts looping sounds, which do not end by themselves, until one is refused. The list
    // already holds the second voice, so its final size is the full channel count.
    for (AudioMixer::Voice v = AudioMixer::Start(*loop, 1, true); AudioMixer::IsSounding(v);
         v = AudioMixer::Start(*loop, 1, true))
        voices.push_back(v);
    EXPECT_EQ(voices.size(), static_cast<size_t>(AudioMixer::kChannels));
    const AudioMixer::Voice refused = AudioMixer::Start(*loop, 1, true);
    EXPECT_EQ(refused.channel, -1);
    // The refused start must not have taken a channel away from a sound already playing.
    for (const AudioMixer::Voice& v : voices) EXPECT_TRUE(AudioMixer::IsSounding(v));
}

}  // namespace
}  // namespace engine
