#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

namespace eng {

// Where players sound. Every call comes from the main thread.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual uint32_t CreatePlayer() = 0;
    virtual void DestroyPlayer(uint32_t id) = 0;
    virtual void SetVolume(uint32_t id, float volume) = 0;
    virtual void SetPitch(uint32_t id, float pitch) = 0;
    virtual void PlayOneShot(uint32_t id, ClipPtr clip, float volumeScale) = 0;
    virtual void Play(uint32_t id, ClipPtr clip) = 0;
    virtual void Stop(uint32_t id) = 0;
    virtual bool IsPlaying(uint32_t id) = 0;
    // Silences the output without stopping anything (the window lost the focus).
    virtual void SetMuted(bool muted) = 0;
    // Whether clips need their samples; a silent device only needs their lengths.
    virtual bool wantsSamples() const = 0;

    // The device players use: the one installed, or the silent one.
    static AudioDevice& Current();
    static void Install(AudioDevice* device);  // nullptr goes back to the silent device
};

// The silent device of headless runs and tests: players "sound" for their clip's length over
// the pitch, measured in the engine's real frame time.
class NullAudioDevice final : public AudioDevice {
public:
    uint32_t CreatePlayer() override;
    void DestroyPlayer(uint32_t id) override;
    void SetVolume(uint32_t id, float volume) override;
    void SetPitch(uint32_t id, float pitch) override;
    void PlayOneShot(uint32_t id, ClipPtr clip, float volumeScale) override;
    void Play(uint32_t id, ClipPtr clip) override;
    void Stop(uint32_t id) override;
    bool IsPlaying(uint32_t id) override;
    void SetMuted(bool muted) override { muted_ = muted; }
    bool wantsSamples() const override { return false; }
    bool muted() const { return muted_; }

private:
    void Sync();  // brings the voices up to the current frame time
    AudioMixer mixer_;
    double syncedAt_ = 0;
    bool muted_ = false;
};

}  // namespace eng
