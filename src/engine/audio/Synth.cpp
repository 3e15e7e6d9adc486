/*
 * Synthesises sound effects from numeric parameters and reads those parameters from data. Each
 * voice is computed frame by frame: envelope and pitch first, then the waveform, then the optional
 * low-pass and high-pass filters, and the result is added to a buffer that other voices may share.
 * An effect mixes its voices into one buffer and scales it down if the sum is too loud. The
 * readers build a local value and assign it to the caller's only when no problem was reported.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

#include "engine/platform/DataReader.h"

namespace eng {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kOversample = 4;  // square and saw waves alias badly at 22 kHz without it

float Clampf(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

float PeakOf(const std::vector<float>& s) {
    float peak = 0;
    for (float v : s) peak = std::max(peak, std::fabs(v));
    return peak;
}

// Scales the whole buffer down (never up) so nothing lies beyond full scale.
void KeepInFullScale(std::vector<float>& s) {
    const float peak = PeakOf(s);
    if (peak <= 1.0f) return;
    // A peak of 1.6 gives a factor of 0.6125, which brings the loudest sample to 0.98.
    const float k = 0.98f / peak;
    for (float& v : s) v *= k;
}

}  // namespace

// Layers sound side by side, so the longest one, its delay included, sets the length; without
// layers it is 0.
float SynthEffect::length() const {
    float len = 0;
    for (const auto& l : layers) len = std::max(len, l.length());
    return len;
}

// Adds to what out already holds and never resizes it, so the caller must make room first. Without
// wrap, frames past the end are dropped. Nothing here limits the sum to full scale; that is left
// to the callers.
void Synth::RenderInto(const SynthPatch& p, int sampleRate, float gain, std::vector<float>& out, size_t offset,
                       bool wrap) {
    if (sampleRate <= 0 || out.empty()) return;
    const double sr = sampleRate;
    const size_t start = offset + static_cast<size_t>(std::llround(std::max(0.0f, p.delay) * sr));
    const float attack = std::max(0.0f, p.attack), sustain = std::max(0.0f, p.sustain), decay = std::max(0.0f, p.decay);
    const size_t frames = static_cast<size_t>(std::ceil((attack + sustain + decay) * sr));

    std::mt19937 rng(p.seed);
    std::uniform_real_distribution<float> uni(-1.0f, 1.0f);
    // One wave cycle reads through these 32 random values and a new cycle draws new ones, so the
    // frequency sets how fast the noise changes: at 440 Hz, 32 * 440 = 14080 values per second.
    // Seeding from the patch makes the sequence repeatable.
    std::array<float, 32> noise{};
    for (float& n : noise) n = uni(rng);

    double phase = 0;
    float ic1 = 0, ic2 = 0;           // low-pass state
    float hpOut = 0, hpPrevIn = 0;    // high-pass state
    const float hpA = p.highPass > 0 ? static_cast<float>(1.0 / (1.0 + 2.0 * kPi * p.highPass / sr)) : 0.0f;
    // Damping of the low-pass: 1.5 is smooth, towards 0.15 it rings.
    const float k = 1.5f * (1.0f - Clampf(p.resonance, 0.0f, 0.9f));

    // Square and saw alias badly at 22 kHz without oversampling; the smooth waves and noise don't.
    const int os = (p.wave == SynthPatch::Wave::Square || p.wave == SynthPatch::Wave::Saw) ? kOversample : 1;
    const double rate = sr * os;
    const bool sweepFilter = p.lowPassSweep != 0;
    // A state-variable filter in its trapezoidal form: stable at every cut-off below Nyquist.
    auto lowPassCoefficient = [&](float t) {
        // The upper limit of 0.45 of the sample rate keeps the argument of tan below pi / 2, where
        // it would grow without bound. A sweep of 2 octaves per second doubles the cut-off after
        // half a second.
        const float fc = Clampf(p.lowPass * (sweepFilter ? std::exp2(p.lowPassSweep * t) : 1.0f), 20.0f,
                                static_cast<float>(sr * 0.45));
        return std::tan(kPi * fc / static_cast<float>(sr));
    };
    float lpG = p.lowPass > 0 ? lowPassCoefficient(0) : 0.0f;
    const float maxRateFreq = static_cast<float>(rate * 0.45);

    for (size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i / sr);
        // Envelope.
        float env;
        // With an attack of 0 this is never true, so the division can't be by zero.
        if (t < attack) {
            env = t / attack;
        } else if (t < attack + sustain) {
            const float s = sustain > 0 ? (t - attack) / sustain : 1.0f;
            // Punch fades over the sustain: a punch of 0.5 starts at 1.5 times the level and falls
            // evenly to 1, where the decay takes over.
            env = 1.0f + p.punch * (1.0f - s);
        } else {
            env = decay > 0 ? std::max(0.0f, 1.0f - (t - attack - sustain) / decay) : 0.0f;
        }
        // Pitch, restarted every repeat period.
        const float tp = p.repeat > 0 ? std::fmod(t, p.repeat) : t;
        float mult = 1;
        // The last entry already reached wins, which relies on time order. With (0.1, 1.5) and
        // (0.2, 2), a 440 Hz voice plays 660 Hz at 0.15 s and 880 Hz at 0.25 s.
        for (const auto& [at, m] : p.arpeggio)
            if (tp >= at) mult = m;
        float freq = p.frequency * mult;
        // The exponent is the slide summed over time, in octaves. A slide of -1 takes 440 Hz to
        // 220 Hz after one second; with a deltaSlide of 2 the exponent is then -1 + 1 = 0 and the
        // pitch is back at 440 Hz.
        if (p.slide != 0 || p.deltaSlide != 0) freq *= std::exp2(p.slide * tp + 0.5f * p.deltaSlide * tp * tp);
        // Tested before vibrato is applied, so a vibrato dip alone can't end the voice.
        if (p.minFrequency > 0 && freq < p.minFrequency) break;
        if (p.vibratoDepth > 0) freq *= 1.0f + p.vibratoDepth * std::sin(2.0f * kPi * p.vibratoSpeed * t);
        freq = Clampf(freq, 1.0f, maxRateFreq);
        const float duty = Clampf(p.duty + p.dutySweep * t, 0.02f, 0.98f);

        float sample = 0;
        const double step = freq / rate;
        // This k counts the sub-steps and hides the damping k declared above, which the low-pass
        // below uses again. Phase advances by small steps instead of being computed from t, so
        // pitch changes bend the wave without breaking it.
        for (int k = 0; k < os; ++k) {
            phase += step;
            if (phase >= 1.0) {
                phase -= std::floor(phase);
                if (p.wave == SynthPatch::Wave::Noise)
                    for (float& n : noise) n = uni(rng);
            }
            const float ph = static_cast<float>(phase);
            switch (p.wave) {
                case SynthPatch::Wave::Square: sample += ph < duty ? 0.5f : -0.5f; break;
                case SynthPatch::Wave::Saw: sample += 1.0f - 2.0f * ph; break;
                case SynthPatch::Wave::Sine: sample += std::sin(2.0f * kPi * ph); break;
                case SynthPatch::Wave::Triangle: sample += ph < 0.5f ? 4.0f * ph - 1.0f : 3.0f - 4.0f * ph; break;
                case SynthPatch::Wave::Noise: sample += noise[static_cast<size_t>(ph * 32.0f) & 31u]; break;
            }
        }
        if (os > 1) sample /= static_cast<float>(os);

        if (p.lowPass > 0) {
            // A swept cut-off is refreshed every 16 frames, about 0.7 ms at 22050 Hz, which spares
            // an exp2 and a tan on the frames between.
            if (sweepFilter && (i & 15u) == 0) lpG = lowPassCoefficient(t);
            const float a1 = 1.0f / (1.0f + lpG * (lpG + k)), a2 = lpG * a1, a3 = lpG * a2;
            // v1 and v2 must both be worked out from the old ic1 and ic2 before either state is
            // updated; v2 is the low-pass output.
            const float v3 = sample - ic2;
            const float v1 = a1 * ic1 + a2 * v3;
            const float v2 = ic2 + a2 * ic1 + a3 * v3;
            ic1 = 2.0f * v1 - ic1;
            ic2 = 2.0f * v2 - ic2;
            sample = v2;
        }
        if (p.highPass > 0) {
            hpOut = hpA * (hpOut + sample - hpPrevIn);
            // Keeps the filter's input for the next frame, so it must come before sample is
            // overwritten with the output.
            hpPrevIn = sample;
            sample = hpOut;
        }
        size_t at = start + i;
        if (at >= out.size()) {
            if (!wrap) break;
            at %= out.size();
        }
        out[at] += gain * p.volume * env * sample;
    }
}

// The effect's volume is passed as the gain of each layer, and scaling waits until all layers are
// mixed, since only the sum shows the true peak.
std::vector<float> Synth::Render(const SynthEffect& effect, int sampleRate) {
    if (sampleRate <= 0) return {};
    std::vector<float> out(static_cast<size_t>(std::ceil(effect.length() * sampleRate)), 0.0f);
    for (const auto& layer : effect.layers) RenderInto(layer, sampleRate, effect.volume, out, 0, false);
    KeepInFullScale(out);
    return out;
}

std::vector<float> Synth::Render(const SynthPatch& patch, int sampleRate) {
    SynthEffect e;
    e.layers.push_back(patch);
    return Render(e, sampleRate);
}

AudioClip Synth::RenderClip(const std::string& name, const SynthEffect& effect, int sampleRate) {
    return AudioClip::FromFloat(name, sampleRate, Render(effect, sampleRate));
}

bool Synth::ReadPatch(const DataNode& j, SynthPatch& out) {
    if (!j.ExpectObject()) return false;
    const size_t before = j.problemCount();
    SynthPatch p;
    struct Field {
        const char* name;
        float* target;
        float lo, hi;
    };
    // Each entry ties a key to a member of the local p and its allowed range, so a new numeric
    // parameter needs just one more row. The member's current value serves as the fallback when
    // reading.
    const Field fields[] = {
        {"delay", &p.delay, 0, 30},           {"attack", &p.attack, 0, 30},
        {"sustain", &p.sustain, 0, 120},      {"decay", &p.decay, 0, 30},
        {"punch", &p.punch, 0, 1},            {"frequency", &p.frequency, 1, 20000},
        {"minFrequency", &p.minFrequency, 0, 20000},
        {"slide", &p.slide, -100, 100},       {"deltaSlide", &p.deltaSlide, -1000, 1000},
        {"vibratoDepth", &p.vibratoDepth, 0, 1},
        {"vibratoSpeed", &p.vibratoSpeed, 0, 100},
        {"duty", &p.duty, 0, 1},              {"dutySweep", &p.dutySweep, -10, 10},
        {"repeat", &p.repeat, 0, 30},         {"lowPass", &p.lowPass, 0, 20000},
        {"lowPassSweep", &p.lowPassSweep, -100, 100},
        {"resonance", &p.resonance, 0, 0.9f}, {"highPass", &p.highPass, 0, 20000},
        {"volume", &p.volume, 0, 1},
    };
    for (const std::string& key : j.Keys()) {
        const DataNode value = j[key];
        if (key == "wave") {
            static const std::pair<const char*, SynthPatch::Wave> waves[] = {
                {"square", SynthPatch::Wave::Square}, {"saw", SynthPatch::Wave::Saw},
                {"sine", SynthPatch::Wave::Sine},     {"triangle", SynthPatch::Wave::Triangle},
                {"noise", SynthPatch::Wave::Noise}};
            bool found = false;
            if (value.isString())
                for (const auto& [n, w] : waves)
                    if (value.String("") == n) {
                        p.wave = w;
                        found = true;
                    }
            if (!found && value.isString())
                value.Problem("expected square, saw, sine, triangle or noise, found \"" + value.String("") + "\"");
            else if (!found)
                value.Problem("expected square, saw, sine, triangle or noise");
        } else if (key == "seed") {
            p.seed = static_cast<unsigned>(value.Int(1, 0));
        } else if (key == "arpeggio") {
            if (!value.ExpectArray()) continue;
            float last = -1;
            for (const DataNode& e : value.Elements()) {
                if (!e.ExpectArray(true, 2) || e.size() != 2) {
                    if (e.size() > 2) e.Problem("expected [time, multiplier]");
                    continue;
                }
                // Each time must be no earlier than the one before, which gives RenderInto the
                // order it needs. The fallbacks -1 and 0 lie outside the allowed ranges, so the
                // check below can tell a failed read from a real value.
                const float at = e[size_t{0}].Float(-1, std::max(last, 0.0f), 120);
                const float mult = e[1].Float(0, 0.01f, 64);
                if (at < 0 || mult <= 0) continue;
                last = at;
                p.arpeggio.emplace_back(at, mult);
            }
        } else {
            const Field* f = nullptr;
            for (const auto& candidate : fields)
                if (key == candidate.name) f = &candidate;
            if (!f)
                value.Problem("not a synthesiser parameter");
            else
                *f->target = value.Float(*f->target, f->lo, f->hi);
        }
    }
    if (j.problemCount() != before) return false;
    out = std::move(p);
    return true;
}

// Without "layers" the whole object is read as a single patch, so its "volume" belongs to that
// voice and the effect's own stays 1. With "layers", "volume" scales the whole mix, and one bad
// layer rejects the effect rather than leaving it with fewer voices.
bool Synth::ReadEffect(const DataNode& j, SynthEffect& out) {
    if (!j.ExpectObject()) return false;
    const size_t before = j.problemCount();
    SynthEffect e;
    if (!j["layers"].present()) {
        SynthPatch p;
        if (!ReadPatch(j, p)) return false;
        e.layers.push_back(std::move(p));
        out = std::move(e);
        return true;
    }
    j.OnlyKeys({"layers", "volume"});
    e.volume = j["volume"].Float(e.volume, 0, 1);
    if (j["layers"].ExpectArray(true, 1))
        for (const DataNode& layer : j["layers"].Elements()) {
            SynthPatch p;
            if (ReadPatch(layer, p)) e.layers.push_back(std::move(p));
        }
    if (j.problemCount() != before) return false;
    out = std::move(e);
    return true;
}

}  // namespace eng
