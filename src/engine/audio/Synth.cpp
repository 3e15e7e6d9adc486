#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <random>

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
    const float k = 0.98f / peak;
    for (float& v : s) v *= k;
}

}  // namespace

float SynthEffect::length() const {
    float len = 0;
    for (const auto& l : layers) len = std::max(len, l.length());
    return len;
}

void Synth::RenderInto(const SynthPatch& p, int sampleRate, float gain, std::vector<float>& out, size_t offset,
                       bool wrap) {
    if (sampleRate <= 0 || out.empty()) return;
    const double sr = sampleRate;
    const size_t start = offset + static_cast<size_t>(std::llround(std::max(0.0f, p.delay) * sr));
    const float attack = std::max(0.0f, p.attack), sustain = std::max(0.0f, p.sustain), decay = std::max(0.0f, p.decay);
    const size_t frames = static_cast<size_t>(std::ceil((attack + sustain + decay) * sr));

    std::mt19937 rng(p.seed);
    std::uniform_real_distribution<float> uni(-1.0f, 1.0f);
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
        if (t < attack) {
            env = t / attack;
        } else if (t < attack + sustain) {
            const float s = sustain > 0 ? (t - attack) / sustain : 1.0f;
            env = 1.0f + p.punch * (1.0f - s);
        } else {
            env = decay > 0 ? std::max(0.0f, 1.0f - (t - attack - sustain) / decay) : 0.0f;
        }
        // Pitch, restarted every repeat period.
        const float tp = p.repeat > 0 ? std::fmod(t, p.repeat) : t;
        float mult = 1;
        for (const auto& [at, m] : p.arpeggio)
            if (tp >= at) mult = m;
        float freq = p.frequency * mult;
        if (p.slide != 0 || p.deltaSlide != 0) freq *= std::exp2(p.slide * tp + 0.5f * p.deltaSlide * tp * tp);
        if (p.minFrequency > 0 && freq < p.minFrequency) break;
        if (p.vibratoDepth > 0) freq *= 1.0f + p.vibratoDepth * std::sin(2.0f * kPi * p.vibratoSpeed * t);
        freq = Clampf(freq, 1.0f, maxRateFreq);
        const float duty = Clampf(p.duty + p.dutySweep * t, 0.02f, 0.98f);

        float sample = 0;
        const double step = freq / rate;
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
            if (sweepFilter && (i & 15u) == 0) lpG = lowPassCoefficient(t);
            const float a1 = 1.0f / (1.0f + lpG * (lpG + k)), a2 = lpG * a1, a3 = lpG * a2;
            const float v3 = sample - ic2;
            const float v1 = a1 * ic1 + a2 * v3;
            const float v2 = ic2 + a2 * ic1 + a3 * v3;
            ic1 = 2.0f * v1 - ic1;
            ic2 = 2.0f * v2 - ic2;
            sample = v2;
        }
        if (p.highPass > 0) {
            hpOut = hpA * (hpOut + sample - hpPrevIn);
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

namespace {

bool Number(const nlohmann::json& v, float lo, float hi, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || d < lo || d > hi) return false;
    out = static_cast<float>(d);
    return true;
}

std::string Range(float lo, float hi) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "expected a number from %g to %g", static_cast<double>(lo), static_cast<double>(hi));
    return buf;
}

}  // namespace

bool Synth::PatchFromJson(const nlohmann::json& j, SynthPatch& out, std::string& error) {
    if (!j.is_object()) {
        error = "expected an object of synthesiser parameters";
        return false;
    }
    SynthPatch p;
    struct Field {
        const char* name;
        float* target;
        float lo, hi;
    };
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
    for (const auto& [key, value] : j.items()) {
        if (key == "wave") {
            static const std::pair<const char*, SynthPatch::Wave> waves[] = {
                {"square", SynthPatch::Wave::Square}, {"saw", SynthPatch::Wave::Saw},
                {"sine", SynthPatch::Wave::Sine},     {"triangle", SynthPatch::Wave::Triangle},
                {"noise", SynthPatch::Wave::Noise}};
            bool found = false;
            if (value.is_string())
                for (const auto& [n, w] : waves)
                    if (value.get<std::string>() == n) {
                        p.wave = w;
                        found = true;
                    }
            if (!found) {
                error = "wave: expected square, saw, sine, triangle or noise";
                return false;
            }
            continue;
        }
        if (key == "seed") {
            if (!value.is_number_unsigned()) {
                error = "seed: expected a whole number >= 0";
                return false;
            }
            p.seed = value.get<unsigned>();
            continue;
        }
        if (key == "arpeggio") {
            if (!value.is_array()) {
                error = "arpeggio: expected a list of [time, multiplier] pairs";
                return false;
            }
            float last = -1;
            for (size_t i = 0; i < value.size(); ++i) {
                const auto& e = value[i];
                float at = 0, mult = 0;
                if (!e.is_array() || e.size() != 2 || !Number(e[0], 0, 120, at) || !Number(e[1], 0.01f, 64, mult) ||
                    at < last) {
                    error = std::string("arpeggio[") + std::to_string(i) +
                            "]: expected [time >= the previous time, multiplier from 0.01 to 64]";
                    return false;
                }
                last = at;
                p.arpeggio.emplace_back(at, mult);
            }
            continue;
        }
        const Field* f = nullptr;
        for (const auto& candidate : fields)
            if (key == candidate.name) f = &candidate;
        if (!f) {
            error = key + ": not a synthesiser parameter";
            return false;
        }
        if (!Number(value, f->lo, f->hi, *f->target)) {
            error = key + ": " + Range(f->lo, f->hi);
            return false;
        }
    }
    out = std::move(p);
    return true;
}

bool Synth::EffectFromJson(const nlohmann::json& j, SynthEffect& out, std::string& error) {
    if (!j.is_object()) {
        error = "expected an object";
        return false;
    }
    SynthEffect e;
    if (!j.contains("layers")) {
        SynthPatch p;
        if (!PatchFromJson(j, p, error)) return false;
        e.layers.push_back(std::move(p));
        out = std::move(e);
        return true;
    }
    for (const auto& [key, value] : j.items()) {
        if (key == "volume") {
            if (!Number(value, 0, 1, e.volume)) {
                error = "volume: " + Range(0, 1);
                return false;
            }
        } else if (key == "layers") {
            if (!value.is_array() || value.empty()) {
                error = "layers: expected a non-empty list of voices";
                return false;
            }
            for (size_t i = 0; i < value.size(); ++i) {
                SynthPatch p;
                if (!PatchFromJson(value[i], p, error)) {
                    error = std::string("layers[") + std::to_string(i) + "]." + error;
                    return false;
                }
                e.layers.push_back(std::move(p));
            }
        } else {
            error = key + ": a layered effect has only \"layers\" and \"volume\"";
            return false;
        }
    }
    out = std::move(e);
    return true;
}

}  // namespace eng
