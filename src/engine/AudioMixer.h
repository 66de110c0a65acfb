#pragma once
// Sound output through SDL_mixer. Until Open succeeds (never in tests or headless runs, and not
// where no audio device opens) sources only record their plays; once open they are heard too.
// Main thread only.
#include <memory>
#include <string>

namespace engine {

struct AudioClip;

class AudioMixer {
  public:
    // Sounds that can play at once.
    static constexpr int kChannels = 16;

    // One sound started on a mixer channel, told apart from later sounds on the same channel.
    struct Voice {
        int channel = -1;
        unsigned serial = 0;
    };

    // False, logged, and still closed when no audio device opens.
    static bool Open();
    static void Close();
    static bool IsOpen();

    // The clip "assets/audio/<address>.wav", its length read from the file; null (logged) when
    // the file is missing or no 16-bit PCM WAV. Needs no open mixer.
    static std::shared_ptr<const AudioClip> LoadClip(const std::string& address);

    // An empty voice when closed, the clip has no file, or no channel is free.
    static Voice Start(const AudioClip& clip, float volume, bool loop);
    static bool IsSounding(Voice voice);
    // Sounds playing now (paused ones included).
    static int SoundingCount();
    static bool IsPaused(Voice voice);
    static void Halt(Voice voice);
    static void SetPaused(Voice voice, bool paused);
    static void SetVolume(Voice voice, float volume);
};

}  // namespace engine
