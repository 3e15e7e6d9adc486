#pragma once
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

namespace eng {

class DataNode;

// A music track in a tiny step-sequencer form: instruments (synthesiser patches), patterns of
// notes on a step grid, and the order in which the patterns play.
struct Song {
    struct Note {
        size_t instrument = 0;
        int step = 0;         // within its pattern
        int steps = 1;        // held for so many steps
        float frequency = 0;  // 0: a hit at the instrument's own pitch and envelope
    };
    struct Pattern {
        std::string name;
        int steps = 0;
        std::vector<Note> notes;
    };
    std::string name;
    float tempo = 100;  // beats per minute
    int stepsPerBeat = 4;
    float volume = 0.8f;
    std::vector<std::string> instrumentNames;
    std::vector<SynthPatch> instruments;
    std::vector<Pattern> patterns;
    std::vector<size_t> order;  // indices into patterns

    double stepSeconds() const { return 60.0 / tempo / stepsPerBeat; }
    int totalSteps() const;
    double length() const { return totalSteps() * stepSeconds(); }
    size_t frames(int sampleRate) const;

    // The whole track at once (a SongRenderer run to its end).
    static std::vector<float> Render(const Song& song, int sampleRate = Synth::kDefaultRate);
    static AudioClip RenderClip(const Song& song, int sampleRate = Synth::kDefaultRate);
    // Reads a track; every problem is reported with its path, and then false.
    static bool Read(const DataNode& j, Song& out);
    // "C4", "F#3", "Bb2" to hertz (A4 = 440); 0 when it is not a note.
    static float NoteFrequency(const std::string& token);
};

// Renders a track from its start in parts, so a long track never stalls a frame: frames once
// handed out never change, because every note starts at or after the part being finished.
class SongRenderer {
public:
    SongRenderer(const Song& song, int sampleRate);
    size_t frames() const { return total_; }
    size_t done() const { return done_; }
    // Appends up to maxFrames further frames (each within full scale) to out; 0 at the end.
    size_t Next(std::vector<float>& out, size_t maxFrames);

private:
    struct Placed {
        size_t start;
        SynthPatch patch;
    };
    std::vector<Placed> notes_;  // by start
    std::vector<float> pending_;  // frames from done_ on, with the tails of notes begun
    size_t next_ = 0;
    size_t done_ = 0;
    size_t total_ = 0;
    int sampleRate_ = Synth::kDefaultRate;
    float volume_ = 1;
};

}  // namespace eng
