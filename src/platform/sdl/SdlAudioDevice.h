#pragma once
#include <SDL2/SDL.h>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

namespace eng::sdl {

// Sound through SDL's audio callback: the mixer resamples every voice (so pitch is a change of
// playback rate) into a float buffer. The callback runs on SDL's audio thread; every call from
// the game locks the device around the shared mixer.
class SdlAudioDevice final : public AudioDevice {
public:
    SdlAudioDevice() = default;
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    // Opens the default output; false (logged) when there is none.
    bool Open();
    int outputRate() const { return rate_; }

    uint32_t CreatePlayer() override;
    void DestroyPlayer(uint32_t id) override;
    void SetVolume(uint32_t id, float volume) override;
    void SetPitch(uint32_t id, float pitch) override;
    void PlayOneShot(uint32_t id, ClipPtr clip, float volumeScale) override;
    void Play(uint32_t id, ClipPtr clip) override;
    void Stop(uint32_t id) override;
    bool IsPlaying(uint32_t id) override;
    void SetMuted(bool muted) override;
    // Stops asking the mixer for samples (a hidden page); the voices wait where they are.
    void SetPaused(bool paused);
    bool wantsSamples() const override { return true; }

private:
    static void Callback(void* self, Uint8* stream, int len);
    struct Lock {
        explicit Lock(SDL_AudioDeviceID d) : d(d) { if (d) SDL_LockAudioDevice(d); }
        ~Lock() { if (d) SDL_UnlockAudioDevice(d); }
        SDL_AudioDeviceID d;
    };

    SDL_AudioDeviceID device_ = 0;
    int rate_ = 44100;
    int channels_ = 2;
    float gain_ = 1;  // 0 while muted
    bool subsystemStarted_ = false;
    AudioMixer mixer_;
    std::vector<float> scratch_;
};

}  // namespace eng::sdl
