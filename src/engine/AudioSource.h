#pragma once
// Audio as readable records: sources play, stop and fire one-shots with a volume under a
// global listener volume; every start is logged so tests can see what would be heard.
#include <memory>
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/ComponentRegistry.h"

namespace engine {

struct AudioClip {
    std::string name;
    float length = 1.0f;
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
    AudioClipPtr clip;
    float volume = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;

    void Play();
    void Stop();
    void Pause() { paused_ = true; }
    void UnPause() { paused_ = false; }
    void PlayOneShot(AudioClipPtr oneShot, float volumeScale = 1.0f);
    bool isPlaying() const { return playing_ && !paused_; }
    float time() const { return time_; }

    void OnEnable() override;
    void OnDisable() override { playing_ = false; }
    void Tick(float dt);

    static const std::vector<AudioPlay>& playLog();
    static void ClearLog();

  private:
    bool playing_ = false;
    bool paused_ = false;
    float time_ = 0;
};

}  // namespace engine
