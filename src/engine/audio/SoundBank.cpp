/*
 * Loads effect definitions and songs from data files and hands them out as shared clips looked up
 * by name. Load must come first: it reads the sample rate, prepares a clip for each effect and
 * keeps the songs in parsed form. Samples are produced later by callbacks stored in the clips, an
 * effect in one go and a track in parts. Only one track's clip is held at a time, so asking for
 * another replaces it.
 */
#include "engine/audio/SoundBank.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/DataReader.h"
#include "engine/platform/Log.h"

namespace eng {

SoundBank& SoundBank::Shared() {
    static SoundBank bank;
    return bank;
}

// Lets go of the bank's own references only; a clip still held by a player lives on. Emptying
// loadedFrom_ makes the next Load read the files again.
void SoundBank::Clear() {
    loadedFrom_.clear();
    effects_.clear();
    songs_.clear();
    lists_.clear();
    residentTrack_.clear();
    residentClip_.reset();
    warned_.clear();
}

// Fills the output maps while it reads, so entries that were good are there even when the result
// is false. Any key holding an array, apart from the two reserved names, becomes a list under that
// key.
bool SoundBank::ReadEffects(const DataReader& data, std::map<std::string, SynthEffect>& effects,
                            std::map<std::string, std::vector<std::string>>& lists, int& sampleRate) {
    const DataNode root = data.root();
    if (!data.parsed() || !root.ExpectObject()) return false;
    const size_t before = root.problemCount();
    for (const std::string& key : root.Keys()) {
        const DataNode value = root[key];
        if (key == "sampleRate") {
            sampleRate = value.Int(sampleRate, 8000, 48000);
        } else if (key == "effects") {
            if (value.ExpectObject() && value.size() == 0) value.Problem("expected at least one effect");
            for (const std::string& name : value.Keys()) {
                SynthEffect effect;
                if (Synth::ReadEffect(value[name], effect)) effects[name] = std::move(effect);
            }
        } else if (value.isArray()) {
            std::vector<std::string> names;
            for (const DataNode& e : value.Elements())
                if (const auto name = e.RequiredString()) names.push_back(*name);
            lists[key] = std::move(names);
        } else {
            value.Problem("expected \"sampleRate\", \"effects\" or a list of clip names");
        }
    }
    // The loop above visits only keys that exist, so a missing "effects" has to be asked for
    // separately.
    if (!root["effects"].present()) root["effects"].ExpectObject();
    return root.problemCount() == before;
}

bool SoundBank::ReadSongs(const std::string& musicDir, DataReport& report, std::map<std::string, Song>& songs) {
    const size_t before = report.size();
    bool readable = true;
    const std::vector<std::string> files = ListDataFiles(musicDir, ".json", readable);
    if (!readable) report.Add(musicDir, "", "cannot be read; no music");
    for (const std::string& name : files) {
        const DataReader data = DataReader::Open(musicDir, name, report);
        Song song;
        if (data.parsed() && Song::Read(data.root(), song)) {
            // The file stem replaces whatever name the song's data gave: "battle.json" is stored
            // and looked up as "battle".
            song.name = name.substr(0, name.size() - 5);  // without ".json"
            songs[song.name] = std::move(song);
        }
    }
    return report.size() == before;
}

bool SoundBank::Load(const std::string& effectsFile, const std::string& musicDir, bool withSamples) {
    const std::string key = effectsFile + '|' + musicDir;
    // A change of withSamples alone also forces a reload, because clips with samples and clips
    // with only a length are built differently.
    if (key == loadedFrom_ && withSamples == withSamples_) return true;
    Clear();
    // Has to follow Clear, which empties this key.
    loadedFrom_ = key;
    withSamples_ = withSamples;

    std::map<std::string, SynthEffect> effects;
    DataReport report;
    ReadEffects(DataReader::OpenPath(effectsFile, report), effects, lists_, sampleRate_);
    for (const auto& [name, effect] : effects) {
        // The same formula as in Synth::Render, so the length announced for the clip matches the
        // number of samples appended later. It needs the sampleRate_ that ReadEffects has just
        // set.
        const auto frames = static_cast<size_t>(std::ceil(effect.length() * sampleRate_));
        if (withSamples_) {
            // Rendered on first play: all of them at once would cost start-up tens of milliseconds.
            // A copy to capture: clang 14 takes no structured binding in a lambda's capture.
            const int rate = sampleRate_;
            // The callback can run after Load has returned and its local effects map is gone, so
            // it must own its parameters.
            const SynthEffect params = effect;
            effects_[name] = AudioClip::Deferred(name, rate, frames, [params, rate](const AudioClip& clip) {
                const std::vector<float> samples = Synth::Render(params, rate);
                clip.Append(samples.data(), samples.size());
                return true;
            });
        } else {
            effects_[name] = std::make_shared<const AudioClip>(AudioClip::LengthOnly(name, sampleRate_, frames));
        }
    }
    ReadSongs(musicDir, report, songs_);
    report.Log();
    return report.empty();
}

ClipPtr SoundBank::Effect(const std::string& name) {
    if (auto it = effects_.find(name); it != effects_.end()) return it->second;
    // insert reports true only for a name not yet in the set, which limits the warning to the
    // first request until Clear.
    if (warned_.insert(name).second) Log::Warn("sound: no effect named \"%s\"", name.c_str());
    return nullptr;
}

// Returns the resident clip when the same track is asked for again, and otherwise starts a new one
// from the parsed song. Asking for A, then B, then A renders A afresh.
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

// Counts the clips the bank itself holds; parsed songs and earlier tracks kept alive by players
// are not included.
size_t SoundBank::residentBytes() const {
    size_t n = residentClip_ ? residentClip_->bytes() : 0;
    for (const auto& [name, clip] : effects_) n += clip->bytes();
    return n;
}

}  // namespace eng
