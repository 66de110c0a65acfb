/*
 * Keeps each source's play state and clock itself and mirrors them onto mixer voices when those
 * exist. Play and PlayOneShot log the start before asking AudioMixer for a voice, so the log fills
 * even when nothing sounds. Tick then advances the clock and lets SyncVoice pass on changed
 * volume, mute or pause for the main voice.
 */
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

AudioSource::~AudioSource() {
    HaltVoices();
}

float AudioSource::Effective(float scale) const {
    return mute ? 0.0f : volume * scale * AudioListener::volume;
}

void AudioSource::HaltVoices() {
    AudioMixer::Halt(voice_);
    voice_ = {};
    // One-shots are cut here but not by Stop, which ends only the main voice.
    for (const AudioMixer::Voice& v : oneShots_) AudioMixer::Halt(v);
    oneShots_.clear();
}

void AudioSource::SyncVoice() {
    if (!AudioMixer::IsSounding(voice_)) return;
    const float heard = Effective(1.0f);
    // The last value sent is remembered, so an unchanged source makes no mixer volume call.
    if (heard != voiceVolume_) AudioMixer::SetVolume(voice_, voiceVolume_ = heard);
    const bool held = paused_ || AudioListener::pause;
    if (held != voicePaused_) AudioMixer::SetPaused(voice_, voicePaused_ = held);
}

void AudioSource::Play() {
    Presentation::EnsureInstalled();
    if (!clip) return;
    playing_ = true;
    paused_ = false;
    time_ = 0;
    const float heard = Effective(1.0f);
    Log().push_back({gameObject()->name(), clip->name, heard, false});
    AudioMixer::Halt(voice_);
    voice_ = AudioMixer::Start(*clip, heard, loop);
    voiceVolume_ = heard;
    voicePaused_ = false;
    // The new voice is recorded as unpaused, so a global pause is applied now rather than at the
    // next Tick.
    if (AudioListener::pause) SyncVoice();
}

void AudioSource::Stop() {
    playing_ = false;
    time_ = 0;
    AudioMixer::Halt(voice_);
    voice_ = {};
}

void AudioSource::Pause() {
    paused_ = true;
    SyncVoice();
}

void AudioSource::UnPause() {
    paused_ = false;
    SyncVoice();
}

void AudioSource::PlayOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!oneShot) return;
    const float heard = Effective(volumeScale);
    Log().push_back({gameObject()->name(), oneShot->name, heard, true});
    // Finished voices are dropped before each new one, which keeps the list from growing with
    // every shot.
    std::erase_if(oneShots_, [](const AudioMixer::Voice& v) { return !AudioMixer::IsSounding(v); });
    const AudioMixer::Voice v = AudioMixer::Start(*oneShot, heard, false);
    if (AudioMixer::IsSounding(v)) oneShots_.push_back(v);
}

void AudioSource::OnDisable() {
    playing_ = false;
    HaltVoices();
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::Tick(float dt) {
    SyncVoice();
    if (!playing_ || paused_ || AudioListener::pause || !clip) return;
    time_ += dt;
    if (time_ >= clip->length) {
        // With a length of 0.5 and a time of 1.2, two subtractions leave 0.2. A zero length would
        // make that loop endless, so such a clip ends here even when looping.
        if (loop && clip->length > 0) {
            while (time_ >= clip->length) time_ -= clip->length;
        } else {
            playing_ = false;
            time_ = 0;
        }
    }
}

}  // namespace engine
