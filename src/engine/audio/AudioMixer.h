#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

// The players and their sounding clips, shared by every device. Not thread-aware: a device that
// mixes on another thread guards it. Finished voices are only marked by Mix and Advance and
// dropped by Purge, so clips are never freed on the mixing thread.
class AudioMixer {
public:
    struct Voice {
        ClipPtr clip;
        double position = 0;  // in the clip's frames
        float volumeScale = 1;
        bool oneShot = true;
        bool done = false;
    };
    struct Player {
        float volume = 1;
        float pitch = 1;
        std::vector<Voice> voices;
    };

    uint32_t Create();
    void Destroy(uint32_t id);
    Player* Find(uint32_t id);
    void PlayOneShot(uint32_t id, ClipPtr clip, float volumeScale);
    void Play(uint32_t id, ClipPtr clip);  // replaces the player's own clip, one-shots go on
    void Stop(uint32_t id);
    bool IsPlaying(uint32_t id) const;
    // Moves every voice on by so many seconds of real time, at its player's pitch.
    void Advance(double seconds);
    // Adds every voice into a mono buffer at the output rate, resampling by rate and pitch.
    void Mix(float* out, size_t frames, int outputRate, float gain);
    void Purge();
    size_t voices() const;

private:
    std::unordered_map<uint32_t, Player> players_;
    uint32_t next_ = 1;
};

}  // namespace eng
