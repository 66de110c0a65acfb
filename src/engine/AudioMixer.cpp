/*
 * Plays WAV clips through SDL_mixer on a fixed number of channels. LoadClip only measures a file
 * and works without an open mixer; Start decodes a clip on first use, keeps the chunk and returns
 * a voice made of a channel and a serial. The calls that take a voice compare its serial with the
 * channel's latest one, so a voice whose channel has passed to another sound does nothing. Without
 * a successful Open, Start returns an empty voice.
 */
#include "engine/AudioMixer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <unordered_map>
#include <vector>

#include "engine/AudioSource.h"
#include "engine/Log.h"

namespace engine {

namespace {

constexpr int kChannels = AudioMixer::kChannels;

struct MixerState {
    bool open = false;
    // Decoded clips by file; null for a file the mixer could not read, so it is tried once.
    std::unordered_map<std::string, Mix_Chunk*> chunks;
    // The serial of the last sound started on each channel.
    std::vector<unsigned> serials = std::vector<unsigned>(kChannels, 0);
    // Kept across Close, so a voice from before never matches a later sound.
    unsigned lastSerial = 0;
};

MixerState& State() {
    static MixerState state;
    return state;
}

// If voice {2, 7} has ended and channel 2 now plays serial 9, the voice no longer matches. Serial
// 0 marks a channel with no sound since opening, so it is refused outright. A finished sound stays
// current until its channel is reused.
bool Current(AudioMixer::Voice voice) {
    const MixerState& s = State();
    return s.open && voice.serial != 0 && voice.channel >= 0 && voice.channel < kChannels &&
           s.serials[static_cast<size_t>(voice.channel)] == voice.serial;
}

// With a maximum of 128, 0.5 gives 64 and 1.5 is cut to 128. The lower bound matters because
// Mix_Volume takes a negative level as a query and changes nothing.
int Level(float volume) {
    return std::clamp(static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME);
}

// WAV numbers are little-endian: bytes 10 B1 02 00 give 176400.
uint32_t Le32(const unsigned char* p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}
uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Seconds of sound in a 16-bit PCM WAV file; negative when the file is not one.
double WavSeconds(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 12) != "WAVE")
        return -1;
    uint32_t byteRate = 0;
    bool pcm16 = false;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id(bytes.begin() + static_cast<long>(at),
                             bytes.begin() + static_cast<long>(at) + 4);
        const uint32_t size = Le32(&bytes[at + 4]);
        const size_t body = at + 8;
        // The loop condition keeps body within the file, so the subtraction cannot wrap. A chunk
        // that claims more bytes than remain rejects the file.
        if (size > bytes.size() - body) return -1;
        if (id == "fmt " && size >= 16) {
            // Format tag 1 is PCM; the channel count is at offset 2, the byte rate at 8 and the
            // bits per sample at 14.
            pcm16 = Le16(&bytes[body]) == 1 && Le16(&bytes[body + 2]) > 0 &&
                    Le16(&bytes[body + 14]) == 16;
            byteRate = Le32(&bytes[body + 8]);
        } else if (id == "data") {
            // The format chunk must come before the data, since the length needs its byte rate:
            // 352800 bytes at 176400 per second are 2 seconds.
            if (!pcm16 || byteRate == 0) return -1;
            return static_cast<double>(size) / byteRate;
        }
        // Chunks are padded to an even length, so a chunk of 5 bytes moves on by 6.
        at = body + size + (size & 1);
    }
    return -1;
}

}  // namespace

bool AudioMixer::Open() {
    MixerState& s = State();
    if (s.open) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log().info("no sound: {}", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log().info("no sound: {}", Mix_GetError());
        // Undoes the SDL_InitSubSystem above, since SDL counts these calls and Close, which would
        // balance it, returns early when the mixer never opened.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    s.open = true;
    log().info("sound through the {} audio driver", SDL_GetCurrentAudioDriver());
    return true;
}

void AudioMixer::Close() {
    MixerState& s = State();
    if (!s.open) return;
    // Teardown runs in reverse: sounds stop, their chunks are freed, then the device and the
    // subsystem close.
    Mix_HaltChannel(-1);
    for (auto& [file, chunk] : s.chunks)
        if (chunk != nullptr) Mix_FreeChunk(chunk);
    // This also forgets failed files, so they are tried again after the next Open.
    s.chunks.clear();
    std::fill(s.serials.begin(), s.serials.end(), 0u);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.open = false;
}

bool AudioMixer::IsOpen() {
    return State().open;
}

std::shared_ptr<const AudioClip> AudioMixer::LoadClip(const std::string& address) {
    const std::string file = std::string(FOREST_ASSETS_DIR) + "/audio/" + address + ".wav";
    const double length = WavSeconds(file);
    if (length < 0) {
        log().warn("sound clip {}: no 16-bit PCM WAV at {}", address, file);
        return nullptr;
    }
    return std::make_shared<AudioClip>(AudioClip{address, static_cast<float>(length), file});
}

AudioMixer::Voice AudioMixer::Start(const AudioClip& clip, float volume, bool loop) {
    MixerState& s = State();
    if (!s.open || clip.file.empty()) return {};
    auto found = s.chunks.find(clip.file);
    if (found == s.chunks.end()) {
        Mix_Chunk* chunk = Mix_LoadWAV(clip.file.c_str());
        if (chunk == nullptr) log().warn("sound clip {}: {}", clip.name, Mix_GetError());
        found = s.chunks.emplace(clip.file, chunk).first;
    }
    if (found->second == nullptr) return {};
    // A free channel is chosen here, so its volume is set before the first sample plays.
    for (int channel = 0; channel < kChannels; ++channel) {
        if (Mix_Playing(channel) != 0) continue;
        Mix_Volume(channel, Level(volume));
        // A loop count of -1 repeats until halted, 0 plays once.
        if (Mix_PlayChannel(channel, found->second, loop ? -1 : 0) != channel) return {};
        // When the counter wraps round to 0 it steps on to 1, because 0 means no sound.
        if (++s.lastSerial == 0) ++s.lastSerial;
        s.serials[static_cast<size_t>(channel)] = s.lastSerial;
        return {channel, s.lastSerial};
    }
    // A playing sound is not cut off to make room; the new one is dropped.
    log().debug("sound clip {}: every channel busy", clip.name);
    return {};
}

bool AudioMixer::IsSounding(Voice voice) {
    // Mix_Playing counts a paused channel as playing, so a paused voice still sounds here and in
    // SoundingCount.
    return Current(voice) && Mix_Playing(voice.channel) != 0;
}

int AudioMixer::SoundingCount() {
    return State().open ? Mix_Playing(-1) : 0;
}

bool AudioMixer::IsPaused(Voice voice) {
    // The IsSounding test is needed because Mix_Paused can still report a channel that was halted
    // while paused.
    return IsSounding(voice) && Mix_Paused(voice.channel) != 0;
}

void AudioMixer::Halt(Voice voice) {
    if (Current(voice)) Mix_HaltChannel(voice.channel);
}

void AudioMixer::SetPaused(Voice voice, bool paused) {
    if (!Current(voice)) return;
    if (paused)
        Mix_Pause(voice.channel);
    else
        Mix_Resume(voice.channel);
}

void AudioMixer::SetVolume(Voice voice, float volume) {
    if (Current(voice)) Mix_Volume(voice.channel, Level(volume));
}

}  // namespace engine
