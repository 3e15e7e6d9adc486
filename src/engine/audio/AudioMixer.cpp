/*
 * Keeps players by id, each with its list of voices, and moves those voices on either by plain
 * time (Advance) or by producing samples (Mix). A device uses one or the other to drive the
 * voices, as both change the same position. Ended or stopped voices are marked done, skipped from
 * then on, and removed by Purge.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace eng {

uint32_t AudioMixer::Create() {
    const uint32_t id = next_++;
    players_[id] = Player{};
    return id;
}

// Drops the player's voices and their hold on the clips at once, without waiting for Purge.
void AudioMixer::Destroy(uint32_t id) { players_.erase(id); }

// The pointer stays valid while other players come and go, until this player is destroyed.
AudioMixer::Player* AudioMixer::Find(uint32_t id) {
    auto it = players_.find(id);
    return it == players_.end() ? nullptr : &it->second;
}

void AudioMixer::PlayOneShot(uint32_t id, ClipPtr clip, float volumeScale) {
    Player* p = Find(id);
    if (!p || !clip || clip->frames() == 0) return;
    p->voices.push_back({std::move(clip), 0.0, volumeScale, true, false});
}

void AudioMixer::Play(uint32_t id, ClipPtr clip) {
    Player* p = Find(id);
    if (!p) return;
    // One-shots are left alone. A null clip therefore just ends the player's own clip.
    for (auto& v : p->voices)
        if (!v.oneShot) v.done = true;
    if (clip && clip->frames() > 0) p->voices.push_back({std::move(clip), 0.0, 1.0f, false, false});
}

void AudioMixer::Stop(uint32_t id) {
    if (Player* p = Find(id))
        for (auto& v : p->voices) v.done = true;
}

bool AudioMixer::IsPlaying(uint32_t id) const {
    auto it = players_.find(id);
    if (it == players_.end()) return false;
    return std::any_of(it->second.voices.begin(), it->second.voices.end(), [](const Voice& v) { return !v.done; });
}

void AudioMixer::Advance(double seconds) {
    if (seconds <= 0) return;
    for (auto& [id, p] : players_)
        for (auto& v : p.voices) {
            if (v.done) continue;
            // Half a second of a 22050 Hz clip at pitch 2 moves on 22050 frames. At pitch 0 the
            // voice stands still and does not end.
            v.position += seconds * v.clip->sampleRate * p.pitch;
            if (v.position >= static_cast<double>(v.clip->frames())) v.done = true;
        }
}

void AudioMixer::Mix(float* out, size_t frames, int outputRate, float gain) {
    if (outputRate <= 0) return;
    for (auto& [id, p] : players_)
        for (auto& v : p.voices) {
            if (v.done) continue;
            const AudioClip& c = *v.clip;
            // Clip frames per output frame: a 22050 Hz clip at pitch 1 into 44100 Hz output moves
            // by 0.5.
            const double step = static_cast<double>(c.sampleRate) * p.pitch / outputRate;
            const float g = gain * p.volume * v.volumeScale;
            const double end = static_cast<double>(c.frames());
            for (size_t i = 0; i < frames; ++i) {
                if (v.position >= end) {
                    v.done = true;
                    break;
                }
                // Linear interpolation between neighbouring frames: a cheap resampler.
                const size_t k = static_cast<size_t>(v.position);
                const float frac = static_cast<float>(v.position - static_cast<double>(k));
                // At position 10.25 this is three quarters of frame 10 and one quarter of frame
                // 11. After the last frame Sample gives 0, so the end slides into silence.
                const float s = c.Sample(k) + (c.Sample(k + 1) - c.Sample(k)) * frac;
                // Added to what is there, so the caller must pass a cleared buffer; the sum is not
                // limited here.
                out[i] += g * s;
                v.position += step;
            }
        }
}

void AudioMixer::Purge() {
    for (auto& [id, p] : players_)
        p.voices.erase(std::remove_if(p.voices.begin(), p.voices.end(), [](const Voice& v) { return v.done; }),
                       p.voices.end());
}

size_t AudioMixer::voices() const {
    size_t n = 0;
    // Voices marked done still count until Purge.
    for (const auto& [id, p] : players_) n += p.voices.size();
    return n;
}

}  // namespace eng
