#pragma once
// Audio as readable records: sources play, stop and fire one-shots with a volume under a
// global listener volume; every start is logged so tests can see what would be heard. With the
// mixer open (AudioMixer) clips that name a file are heard as well.
#include <memory>
#include <string>
#include <vector>

#include "engine/AudioMixer.h"
#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"

namespace engine {

struct AudioClip {
    std::string name;
    float length = 1.0f;
    std::string file;  // empty: recorded, never heard
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

struct AudioPlay {
    std::string source;  // object name
    std::string clip;
    float volume = 1;  // effective: source volume x scale x listener volume
    bool oneShot = false;
};

class AudioListener {
  public:
    static float volume;
    static bool pause;
};

class AudioSource : public Behaviour, private Registered<AudioSource> {
  public:
    AudioSource() : Registered<AudioSource>(this) {}
    ~AudioSource() override;
    AudioClipPtr clip;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);
    bool isPlaying() const { return playing_ && !paused_; }
    // The mixer is sounding this source's clip (never while it is closed).
    bool isHeard() const { return AudioMixer::IsSounding(voice_); }
    float time() const { return time_; }

    void OnEnable() override;
    void OnDisable() override;
    void Tick(float dt);

    static const std::vector<AudioPlay>& playLog();
    static void ClearLog();

  private:
    float Effective(float scale) const;
    void HaltVoices();
    // Carries volume, mute and pause changes over to what the mixer plays.
    void SyncVoice();

    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
    AudioMixer::Voice voice_;
    float voiceVolume_ = 0;
    bool voicePaused_ = false;
    std::vector<AudioMixer::Voice> oneShots_;
};

}  // namespace engine
