#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/platform/Log.h"

namespace eng {

SoundBank& SoundBank::Shared() {
    static SoundBank bank;
    return bank;
}

void SoundBank::Clear() {
    loadedFrom_.clear();
    effects_.clear();
    songs_.clear();
    lists_.clear();
    residentTrack_.clear();
    residentClip_.reset();
    warned_.clear();
}

bool SoundBank::ReadEffects(const std::string& file, std::map<std::string, SynthEffect>& effects,
                            std::map<std::string, std::vector<std::string>>& lists, int& sampleRate,
                            std::vector<std::string>& errors) {
    std::ifstream in(file);
    if (!in) {
        errors.push_back("cannot be read");
        return false;
    }
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        errors.push_back("not a JSON object");
        return false;
    }
    const size_t before = errors.size();
    for (const auto& [key, value] : j.items()) {
        if (key == "sampleRate") {
            if (!value.is_number_integer() || value.get<int>() < 8000 || value.get<int>() > 48000)
                errors.push_back("sampleRate: expected a whole number from 8000 to 48000");
            else
                sampleRate = value.get<int>();
        } else if (key == "effects") {
            if (!value.is_object() || value.empty()) {
                errors.push_back("effects: expected an object of named effects");
                continue;
            }
            for (const auto& [name, e] : value.items()) {
                SynthEffect effect;
                std::string error;
                if (Synth::EffectFromJson(e, effect, error))
                    effects[name] = std::move(effect);
                else
                    errors.push_back(std::string("effects.") + name + "." + error);
            }
        } else if (value.is_array()) {
            std::vector<std::string> names;
            for (size_t i = 0; i < value.size(); ++i) {
                if (value[i].is_string())
                    names.push_back(value[i].get<std::string>());
                else
                    errors.push_back(key + "[" + std::to_string(i) + "]: expected a clip name");
            }
            lists[key] = std::move(names);
        } else {
            errors.push_back(key + ": expected \"sampleRate\", \"effects\" or a list of clip names");
        }
    }
    return errors.size() == before;
}

bool SoundBank::Load(const std::string& effectsFile, const std::string& musicDir, bool withSamples) {
    const std::string key = effectsFile + '|' + musicDir;
    if (key == loadedFrom_ && withSamples == withSamples_) return true;
    Clear();
    loadedFrom_ = key;
    withSamples_ = withSamples;
    bool good = true;

    std::map<std::string, SynthEffect> effects;
    std::vector<std::string> errors;
    if (!ReadEffects(effectsFile, effects, lists_, sampleRate_, errors)) good = false;
    for (const auto& e : errors) Log::Error("%s: %s", effectsFile.c_str(), e.c_str());
    for (const auto& [name, effect] : effects) {
        const auto frames = static_cast<size_t>(std::ceil(effect.length() * sampleRate_));
        if (withSamples_) {
            // Rendered on first play: all of them at once would cost start-up tens of milliseconds.
            const int rate = sampleRate_;
            effects_[name] = AudioClip::Deferred(name, rate, frames, [effect, rate](const AudioClip& clip) {
                const std::vector<float> samples = Synth::Render(effect, rate);
                clip.Append(samples.data(), samples.size());
                return true;
            });
        } else {
            effects_[name] = std::make_shared<const AudioClip>(AudioClip::LengthOnly(name, sampleRate_, frames));
        }
    }

    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(musicDir, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    if (ec) {
        Log::Error("%s: cannot be read; no music", musicDir.c_str());
        good = false;
    }
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::ifstream in(path);
        const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
        Song song;
        std::string error;
        if (j.is_discarded()) {
            Log::Error("%s: not valid JSON", path.c_str());
            good = false;
        } else if (!Song::FromJson(j, song, error)) {
            Log::Error("%s: %s", path.c_str(), error.c_str());
            good = false;
        } else {
            song.name = path.stem().string();
            songs_[song.name] = std::move(song);
        }
    }
    return good;
}

ClipPtr SoundBank::Effect(const std::string& name) {
    if (auto it = effects_.find(name); it != effects_.end()) return it->second;
    if (warned_.insert(name).second) Log::Warn("sound: no effect named \"%s\"", name.c_str());
    return nullptr;
}

ClipPtr SoundBank::Track(const std::string& name) {
    if (name == residentTrack_ && residentClip_) return residentClip_;
    auto it = songs_.find(name);
    if (it == songs_.end()) {
        if (warned_.insert(name).second) Log::Warn("sound: no music track named \"%s\"", name.c_str());
        return nullptr;
    }
    // One track resident: dropping the last one frees it once its player lets go.
    residentTrack_ = name;
    if (withSamples_) {
        // Half a second of music per part: a part costs a millisecond or two and playback never
        // catches up with the rendering.
        auto renderer = std::make_shared<SongRenderer>(it->second, sampleRate_);
        const auto part = static_cast<size_t>(sampleRate_ / 2);
        residentClip_ = AudioClip::Deferred(name, sampleRate_, renderer->frames(), [renderer, part](const AudioClip& clip) {
            std::vector<float> samples;
            samples.reserve(part);
            renderer->Next(samples, part);
            clip.Append(samples.data(), samples.size());
            return renderer->done() >= renderer->frames();
        });
    } else
        residentClip_ = std::make_shared<const AudioClip>(
            AudioClip::LengthOnly(name, sampleRate_, it->second.frames(sampleRate_)));
    return residentClip_;
}

std::vector<std::string> SoundBank::List(const std::string& name) const {
    auto it = lists_.find(name);
    return it == lists_.end() ? std::vector<std::string>{} : it->second;
}

size_t SoundBank::residentBytes() const {
    size_t n = residentClip_ ? residentClip_->bytes() : 0;
    for (const auto& [name, clip] : effects_) n += clip->bytes();
    return n;
}

}  // namespace eng
