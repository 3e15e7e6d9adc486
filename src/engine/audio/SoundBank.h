#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Sequencer.h"
#include "engine/audio/Synth.h"

namespace eng {

class DataReader;
class DataReport;

// Named effects (synthesiser parameters) and music tracks (step-sequencer files) from data,
// rendered to clips. Effects are rendered when loaded; a track on its first request, and only
// the track asked for last stays resident (players keep theirs alive while it sounds). For a
// device that needs no samples the clips carry only their lengths.
class SoundBank {
public:
    // The bank the game uses. Loading the same files again keeps what is already rendered.
    static SoundBank& Shared();

    // effectsFile: {"sampleRate": 22050, "effects": {name: effect}, "<list>": [names]}.
    // musicDir: one track per *.json file, named by the file's stem.
    // Returns false (logging each problem with its file and path) when anything could not be
    // read; the rest loads.
    bool Load(const std::string& effectsFile, const std::string& musicDir, bool withSamples);
    void Clear();

    ClipPtr Effect(const std::string& name);  // nullptr (logged once) when unknown
    ClipPtr Track(const std::string& name);   // likewise
    bool HasEffect(const std::string& name) const { return effects_.count(name) > 0; }
    bool HasTrack(const std::string& name) const { return songs_.count(name) > 0; }
    // A named list of clip names from the effects file (such as the music playlist).
    std::vector<std::string> List(const std::string& name) const;
    size_t residentBytes() const;
    int sampleRate() const { return sampleRate_; }

    // Reads the effects file alone; every problem is one line of the reader's report.
    static bool ReadEffects(const DataReader& data, std::map<std::string, SynthEffect>& effects,
                            std::map<std::string, std::vector<std::string>>& lists, int& sampleRate);
    // Reads every track of the music folder (named by file stem); problems go to the report.
    static bool ReadSongs(const std::string& musicDir, DataReport& report, std::map<std::string, Song>& songs);

private:
    std::string loadedFrom_;
    bool withSamples_ = true;
    int sampleRate_ = Synth::kDefaultRate;
    std::map<std::string, ClipPtr> effects_;
    std::map<std::string, Song> songs_;
    std::map<std::string, std::vector<std::string>> lists_;
    std::string residentTrack_;
    ClipPtr residentClip_;
    std::set<std::string> warned_;
};

}  // namespace eng
