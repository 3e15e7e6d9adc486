/*
 * Makes mono clips whose samples are complete from the start, absent, or rendered bit by bit, and
 * writes clips out as WAV. A deferred clip starts with Prepare and goes on with Continue, whose
 * renderer hands its samples back through Append. The count in ready_ links the two threads:
 * samples are written first and the count raised afterwards, so a reader that checks the count
 * sees finished samples. Dropping the renderer is what marks a clip complete.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng {

// An atomic cannot be copied, so its value is loaded by hand. A copy of an unfinished clip has its
// own buffer and renderer and must be continued by itself.
AudioClip::AudioClip(const AudioClip& o)
    : name(o.name), sampleRate(o.sampleRate), format_(o.format_), frames_(o.frames_), pcm16_(o.pcm16_),
      pcmF_(o.pcmF_), ready_(o.ready_.load()), renderer_(o.renderer_) {}

AudioClip::AudioClip(AudioClip&& o) noexcept
    : name(std::move(o.name)), sampleRate(o.sampleRate), format_(o.format_), frames_(o.frames_),
      pcm16_(std::move(o.pcm16_)), pcmF_(std::move(o.pcmF_)), ready_(o.ready_.load()),
      renderer_(std::move(o.renderer_)) {}

std::shared_ptr<AudioClip> AudioClip::Deferred(std::string name, int sampleRate, size_t frames, Renderer renderer) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->sampleRate = sampleRate;
    c->frames_ = frames;
    // Sized in full at once, because growing later could move the samples while the mixing thread
    // reads them.
    c->pcm16_.assign(frames, 0);
    c->renderer_ = std::move(renderer);
    // With no renderer nobody would ever raise the count, so the clip counts as complete silence.
    if (!c->renderer_) c->ready_.store(frames);
    return c;
}

void AudioClip::Prepare() const {
    if (renderer_ && ready() == 0) Continue();
}

bool AudioClip::Continue() const {
    if (!renderer_) return true;
    // Finished when the renderer says so or when the buffer is full, whichever comes first.
    if (renderer_(*this) || ready() >= frames_) {
        renderer_ = nullptr;
        ready_.store(frames_, std::memory_order_release);  // whatever was not rendered reads as silence
    }
    return !renderer_;
}

void AudioClip::Append(const float* samples, size_t count) const {
    const size_t at = ready();
    // Cuts what does not fit: at 900 of 1000 frames, a part of 300 keeps 100. The inner min stops
    // the unsigned subtraction from wrapping.
    count = std::min(count, frames_ - std::min(at, frames_));
    for (size_t i = 0; i < count; ++i) {
        const float s = samples[i];
        // NaN would pass through clamp and has no integer value, so it is stored as silence, like
        // infinities. A sample of 0.5 becomes 16384.
        pcm16_[at + i] = std::isfinite(s) ? static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f))
                                          : int16_t{0};
    }
    ready_.store(at + count, std::memory_order_release);
}

AudioClip AudioClip::FromFloat(std::string name, int sampleRate, const std::vector<float>& samples, Format keep) {
    AudioClip c;
    c.name = std::move(name);
    c.sampleRate = sampleRate;
    c.format_ = keep;
    c.frames_ = samples.size();
    if (keep == Format::Float) {
        c.pcmF_.resize(samples.size());
        std::transform(samples.begin(), samples.end(), c.pcmF_.begin(),
                       [](float s) { return std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f; });
    } else {
        c.pcm16_.resize(samples.size());
        std::transform(samples.begin(), samples.end(), c.pcm16_.begin(), [](float s) {
            if (!std::isfinite(s)) return int16_t{0};
            return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
        });
    }
    c.ready_.store(c.frames_);
    return c;
}

AudioClip AudioClip::LengthOnly(std::string name, int sampleRate, size_t frames) {
    AudioClip c;
    c.name = std::move(name);
    c.sampleRate = sampleRate;
    c.frames_ = frames;
    // All frames count as ready though no samples exist; Sample finds both buffers empty and
    // returns 0.
    c.ready_.store(frames);
    return c;
}

namespace {
// Low byte first whatever the machine's own order: 0x1234 is written as 34 12.
void Put16(std::FILE* f, uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v & 0xff), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}
void Put32(std::FILE* f, uint32_t v) {
    Put16(f, static_cast<uint16_t>(v & 0xffff));
    Put16(f, static_cast<uint16_t>(v >> 16));
}
}  // namespace

bool WriteWav(const AudioClip& clip, const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const uint32_t dataBytes = static_cast<uint32_t>(clip.frames() * 2);
    std::fwrite("RIFF", 1, 4, f);
    // The size leaves out the first 8 bytes of the file: 100 frames make 200 data bytes, so 236 is
    // written.
    Put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, 1);  // mono
    Put32(f, static_cast<uint32_t>(clip.sampleRate));
    Put32(f, static_cast<uint32_t>(clip.sampleRate * 2));
    Put16(f, 2);
    Put16(f, 16);
    std::fwrite("data", 1, 4, f);
    Put32(f, dataBytes);
    // Goes through Sample, so frames not yet rendered come out as zeros and the file keeps its
    // full length.
    for (size_t i = 0; i < clip.frames(); ++i)
        Put16(f, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clip.Sample(i) * 32767.0f))));
    return std::fclose(f) == 0;
}

}  // namespace eng
