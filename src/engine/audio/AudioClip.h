#pragma once
#include <atomic>
#include <cstddef>
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Mono PCM, 16-bit or float. A clip may also carry only its length (no samples): devices that
// never make a sound (headless runs, tests) need nothing more, and such clips read as silence.
// A deferred clip is rendered when first played, all at once or part by part: the frames
// rendered so far are published to the mixing thread, which reads nothing beyond them.
class AudioClip {
public:
    enum class Format { Int16, Float };
    // Renders the next part through Append; returns true once the clip is complete.
    using Renderer = std::function<bool(const AudioClip&)>;

    std::string name;
    int sampleRate = 22050;

    AudioClip() = default;
    AudioClip(const AudioClip& o);
    AudioClip(AudioClip&& o) noexcept;
    AudioClip& operator=(const AudioClip&) = delete;

    static AudioClip FromFloat(std::string name, int sampleRate, const std::vector<float>& samples,
                               Format keep = Format::Int16);
    static AudioClip LengthOnly(std::string name, int sampleRate, size_t frames);
    static std::shared_ptr<AudioClip> Deferred(std::string name, int sampleRate, size_t frames, Renderer renderer);

    // Main thread: renders the first part if nothing is rendered yet; the next part.
    void Prepare() const;
    bool Continue() const;
    bool complete() const { return !renderer_; }
    // Main thread, from the renderer: the next frames (16-bit clips only), published at once.
    void Append(const float* samples, size_t count) const;
    size_t ready() const { return ready_.load(std::memory_order_acquire); }

    Format format() const { return format_; }
    size_t frames() const { return frames_; }
    bool hasSamples() const { return !pcm16_.empty() || !pcmF_.empty(); }
    double length() const { return sampleRate > 0 ? static_cast<double>(frames_) / sampleRate : 0.0; }
    // Sample i in [-1, 1]; 0 past the end or when the clip has no samples.
    float Sample(size_t i) const {
        if (i >= ready_.load(std::memory_order_acquire)) return 0.0f;
        if (!pcm16_.empty()) return pcm16_[i] * (1.0f / 32767.0f);
        if (!pcmF_.empty()) return pcmF_[i];
        return 0.0f;
    }
    size_t bytes() const { return pcm16_.size() * sizeof(int16_t) + pcmF_.size() * sizeof(float); }
    const std::vector<int16_t>& pcm16() const { return pcm16_; }
    const std::vector<float>& pcmFloat() const { return pcmF_; }

private:
    Format format_ = Format::Int16;
    size_t frames_ = 0;
    // Written only beyond ready_ (never reallocated once reserved), read only below it.
    mutable std::vector<int16_t> pcm16_;
    std::vector<float> pcmF_;
    mutable std::atomic<size_t> ready_{0};
    mutable Renderer renderer_;
};

// Clips are shared: a player keeps the clip alive while it sounds, whatever the bank drops.
using ClipPtr = std::shared_ptr<const AudioClip>;

// Writes a clip as a 16-bit mono WAV file (for checking rendered sound by tools).
bool WriteWav(const AudioClip& clip, const std::string& path);

}  // namespace eng
