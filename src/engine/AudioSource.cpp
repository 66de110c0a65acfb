#include "engine/AudioSource.h"

#include "engine/GameObject.h"
#include "engine/Presentation.h"

namespace engine {

float AudioListener::volume = 1.0f;
bool AudioListener::pause = false;

namespace {
std::vector<AudioPlay>& Log() {
    static std::vector<AudioPlay> log;
    return log;
}
}  // namespace

const std::vector<AudioPlay>& AudioSource::playLog() {
    return Log();
}
void AudioSource::ClearLog() {
    Log().clear();
}

void AudioSource::Play() {
    Presentation::EnsureInstalled();
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    time_ = 0;
    Log().push_back(
        {gameObject()->name(), clip->name, mute ? 0.0f : volume * AudioListener::volume, false});
}

void AudioSource::Stop() {
    playing_ = false;
    time_ = 0;
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot) return;
    Log().push_back({gameObject()->name(), oneShot->name,
                     mute ? 0.0f : volume * volumeScale * AudioListener::volume, true});
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::Tick(float dt) {
    if (!playing_ || paused_ || AudioListener::pause || !clip) return;
    time_ += dt;
    if (time_ >= clip->length) {
        if (loop && clip->length > 0) {
            while (time_ >= clip->length) time_ -= clip->length;
        } else {
            playing_ = false;
            time_ = 0;
        }
    }
}

}  // namespace engine
