/*
 * Lets a test check which sounds were asked for while nothing is heard. Player and playback calls
 * go on to an inner null device, and PlayOneShot first notes the shot, with the pitch SetPitch
 * last kept for that player. Tests then read the shots in order or count them by clip name.
 */
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace testing_support {

// The silent device, with a record of every one-shot: clip, volume scale and the player's pitch.
class RecordingAudioDevice final : public eng::AudioDevice {
public:
    struct Shot {
        std::string clip;
        float volume;
        float pitch;
    };
    std::vector<Shot> shots;

    uint32_t CreatePlayer() override { return inner.CreatePlayer(); }
    void DestroyPlayer(uint32_t id) override { inner.DestroyPlayer(id); }
    void SetVolume(uint32_t id, float v) override { inner.SetVolume(id, v); }
    void SetPitch(uint32_t id, float p) override {
        pitch[id] = p;
        inner.SetPitch(id, p);
    }
    void PlayOneShot(uint32_t id, eng::ClipPtr clip, float v) override {
        // Noted before the clip is moved away below, since its name is read here; the clip must
        // not be null. A player whose pitch was never set counts as 1.
        shots.push_back({clip->name, v, pitch.count(id) ? pitch[id] : 1.0f});
        inner.PlayOneShot(id, std::move(clip), v);
    }
    void Play(uint32_t id, eng::ClipPtr clip) override { inner.Play(id, std::move(clip)); }
    void Stop(uint32_t id) override { inner.Stop(id); }
    bool IsPlaying(uint32_t id) override { return inner.IsPlaying(id); }
    void SetMuted(bool m) override { inner.SetMuted(m); }
    bool wantsSamples() const override { return false; }
    int Count(const std::string& clip) const {
        int n = 0;
        for (const Shot& s : shots) n += s.clip == clip ? 1 : 0;
        return n;
    }

private:
    eng::NullAudioDevice inner;
    std::map<uint32_t, float> pitch;
};

}  // namespace testing_support
