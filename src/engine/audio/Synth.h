#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace eng {

class DataNode;

// One voice of the effect synthesiser, in the manner of sfxr but in plain units: seconds,
// hertz and octaves per second.
struct SynthPatch {
    enum class Wave { Square, Saw, Sine, Triangle, Noise };
    Wave wave = Wave::Square;
    float delay = 0;           // silence before the voice starts (for layered effects)
    float attack = 0.0f;       // envelope, seconds
    float sustain = 0.1f;
    float decay = 0.2f;
    float punch = 0;           // extra loudness at the start of the sustain, 0..1
    float frequency = 440;     // start frequency, Hz
    float minFrequency = 0;    // the voice ends when a downward slide passes this (0: never)
    float slide = 0;           // octaves per second
    float deltaSlide = 0;      // change of the slide, octaves per second per second
    float vibratoDepth = 0;    // fraction of the frequency
    float vibratoSpeed = 0;    // Hz
    std::vector<std::pair<float, float>> arpeggio;  // (time, frequency multiplier), in time order
    float duty = 0.5f;         // square wave duty cycle
    float dutySweep = 0;       // per second
    float repeat = 0;          // restart the pitch (slide, arpeggio) every so many seconds; 0: never
    float lowPass = 0;         // cut-off, Hz; 0: off
    float lowPassSweep = 0;    // octaves per second
    float resonance = 0;       // 0..0.9
    float highPass = 0;        // cut-off, Hz; 0: off
    float volume = 0.5f;
    unsigned seed = 1;         // noise generator

    float length() const { return delay + attack + sustain + decay; }
};

// An effect: one or more voices mixed, with an overall volume.
struct SynthEffect {
    std::vector<SynthPatch> layers;
    float volume = 1;
    float length() const;
};

class Synth {
public:
    static constexpr int kDefaultRate = 22050;
    // Renders the effect; the same parameters always give the same samples, all within
    // full scale.
    static std::vector<float> Render(const SynthEffect& effect, int sampleRate = kDefaultRate);
    static std::vector<float> Render(const SynthPatch& patch, int sampleRate = kDefaultRate);
    // Adds one voice into out at an offset, wrapping around the end when wrap is set.
    static void RenderInto(const SynthPatch& patch, int sampleRate, float gain, std::vector<float>& out,
                           size_t offset, bool wrap);
    static AudioClip RenderClip(const std::string& name, const SynthEffect& effect, int sampleRate = kDefaultRate);

    // Reads a patch, or an effect ({"layers": [...]} or a single patch). Unknown fields and
    // values out of range are reported (one line each, with their path); then false and out
    // stays as it was.
    static bool ReadPatch(const DataNode& j, SynthPatch& out);
    static bool ReadEffect(const DataNode& j, SynthEffect& out);
};

}  // namespace eng
