/*
 * Turns song data into audio samples in two stages. Reading checks a data tree and fills a Song
 * with instruments, patterns and a play order; rendering then places the notes on a frame timeline
 * and mixes them. SongRenderer mixes part by part, keeping the tails of notes already begun in a
 * buffer that moves forward with each part. Rendering a whole track runs the same renderer until
 * it yields nothing more.
 */
#include "engine/audio/Sequencer.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/platform/DataReader.h"

namespace eng {

// Order entries beyond the pattern list are skipped here and in the SongRenderer constructor
// alike; the two must agree, or note positions would no longer fit the computed length.
int Song::totalSteps() const {
    int n = 0;
    for (size_t i : order)
        if (i < patterns.size()) n += patterns[i].steps;
    return n;
}

// At tempo 100 with 4 steps per beat a step lasts 60 / 100 / 4 = 0.15 s, so 16 steps take 2.4 s,
// or 52920 frames at 22050 Hz.
size_t Song::frames(int sampleRate) const {
    return static_cast<size_t>(std::llround(length() * sampleRate));
}

// Takes a capital letter, an optional # or b, and one octave digit from 0 to 8, and numbers
// semitones as MIDI does, with A4 at 69. For "Bb2" the letter gives 11, the flat makes it 10, and
// 12 * (2 + 1) + 10 = 46, which is 23 semitones below A4 or about 116.5 Hz.
float Song::NoteFrequency(const std::string& t) {
    if (t.size() < 2 || t.size() > 3) return 0;
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = t[0];
    if (letter < 'A' || letter > 'G') return 0;
    int semitone = semis[letter - 'A'];
    size_t i = 1;
    if (t[i] == '#') {
        ++semitone;
        ++i;
    } else if (t[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i + 1 != t.size() || t[i] < '0' || t[i] > '8') return 0;
    const int midi = 12 * (t[i] - '0' + 1) + semitone;
    return static_cast<float>(440.0 * std::exp2((midi - 69) / 12.0));
}

SongRenderer::SongRenderer(const Song& song, int sampleRate)
    : total_(song.frames(sampleRate)), sampleRate_(sampleRate), volume_(song.volume) {
    const double step = song.stepSeconds();
    int stepAt = 0;
    for (size_t pi : song.order) {
        if (pi >= song.patterns.size()) continue;
        const Song::Pattern& pattern = song.patterns[pi];
        for (const Song::Note& n : pattern.notes) {
            if (n.instrument >= song.instruments.size()) continue;
            SynthPatch p = song.instruments[n.instrument];
            if (n.frequency > 0) {
                p.frequency = n.frequency;
                // Attack and sustain together fill the held time and the decay rings on after it:
                // 2 steps of 0.15 s with an attack of 0.05 s leave a sustain of 0.25 s.
                p.sustain = std::max(0.0f, static_cast<float>(n.steps * step) - p.attack);
            }
            // Rounding once from the absolute step keeps rounding errors from adding up along the
            // track.
            const auto start = static_cast<size_t>(std::llround((stepAt + n.step) * step * sampleRate));
            if (start < total_) notes_.push_back({start, std::move(p)});
        }
        stepAt += pattern.steps;
    }
    // Next walks this list with a single forward index and stops at the first note beyond its
    // part, so it depends on this order.
    std::stable_sort(notes_.begin(), notes_.end(), [](const Placed& a, const Placed& b) { return a.start < b.start; });
}

// Mixes the notes that start in this part, tails included, into pending_, whose index 0 stands for
// frame done_, then hands out the first count frames and drops them. Notes with earlier starts
// were mixed by earlier calls, so n.start - done_ cannot go below zero.
size_t SongRenderer::Next(std::vector<float>& out, size_t maxFrames) {
    const size_t count = std::min(maxFrames, total_ - done_);
    if (count == 0) return 0;
    const size_t end = done_ + count;
    for (; next_ < notes_.size() && notes_[next_].start < end; ++next_) {
        const Placed& n = notes_[next_];
        const size_t offset = n.start - done_;
        // Tails past the end of the track are cut (and faded below).
        const size_t len = std::min(static_cast<size_t>(std::ceil(n.patch.length() * sampleRate_)) + 1,
                                    total_ - n.start);
        // The extra frame in len is needed because RenderInto rounds delay and envelope
        // separately: 0.6 and 1.2 frames become 1 + 2 = 3, while their sum of 1.8 rounds up to
        // only 2.
        if (pending_.size() < offset + len) pending_.resize(offset + len, 0.0f);
        Synth::RenderInto(n.patch, sampleRate_, volume_, pending_, offset, false);
    }
    if (pending_.size() < count) pending_.resize(count, 0.0f);
    const size_t fade = static_cast<size_t>(sampleRate_ / 50);  // 20 ms, against a click at the end
    for (size_t i = 0; i < count; ++i) {
        float v = std::clamp(pending_[i], -1.0f, 1.0f);
        const size_t at = done_ + i;
        // At 22050 Hz fade is 441 frames and the last frame is scaled by 1/441. If fade is 0, at a
        // rate below 50, this condition never holds and nothing is divided by it.
        if (at + fade > total_) v *= static_cast<float>(total_ - at) / static_cast<float>(fade);
        out.push_back(v);
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
    done_ = end;
    return count;
}

std::vector<float> Song::Render(const Song& song, int sampleRate) {
    SongRenderer r(song, sampleRate);
    std::vector<float> out;
    out.reserve(r.frames());
    while (r.Next(out, static_cast<size_t>(sampleRate)) > 0) {
    }
    return out;
}

AudioClip Song::RenderClip(const Song& song, int sampleRate) {
    return AudioClip::FromFloat(song.name, sampleRate, Render(song, sampleRate));
}

namespace {

// Reads one instrument's steps, where each token but a bar line takes one step. "C4 - . x" gives a
// note at step 0 held for 2 steps and a hit at step 3. A hold after a rest or a hit lengthens
// nothing and just passes its step. Notes are collected locally and reach the pattern only when
// the whole track is valid.
bool ReadTrack(const std::string& text, size_t instrument, Song::Pattern& pattern, std::string& error) {
    std::istringstream in(text);
    std::string token;
    int step = 0;
    std::vector<Song::Note> notes;
    // An index rather than a pointer to the note being held, because push_back may move the
    // vector's elements.
    size_t openIndex = SIZE_MAX;
    while (in >> token) {
        if (token == "|") continue;  // bar line, for the eye
        if (token == "-") {
            if (openIndex != SIZE_MAX) ++notes[openIndex].steps;
        } else if (token == ".") {
            openIndex = SIZE_MAX;
        } else if (token == "x") {
            notes.push_back({instrument, step, 1, 0});
            openIndex = SIZE_MAX;
        } else {
            const float f = Song::NoteFrequency(token);
            if (f <= 0) {
                error = std::string("step ") + std::to_string(step + 1) + ": \"" + token +
                        "\" is not a note (C4, F#3, Bb2), a hit (x), a hold (-) or a rest (.)";
                return false;
            }
            notes.push_back({instrument, step, 1, f});
            openIndex = notes.size() - 1;
        }
        ++step;
    }
    // The first track that has steps sets the pattern's length, and the tracks after it must
    // match.
    if (pattern.steps == 0) pattern.steps = step;
    if (step != pattern.steps) {
        error = std::string("has ") + std::to_string(step) + " steps where the pattern's other tracks have " +
                std::to_string(pattern.steps);
        return false;
    }
    pattern.notes.insert(pattern.notes.end(), notes.begin(), notes.end());
    return true;
}

}  // namespace

bool Song::Read(const DataNode& j, Song& out) {
    if (!j.ExpectObject()) return false;
    const size_t before = j.problemCount();
    Song s;
    j.OnlyKeys({"name", "tempo", "stepsPerBeat", "volume", "instruments", "patterns", "order"});
    s.name = j["name"].String("");
    s.tempo = j["tempo"].Float(s.tempo, 20, 400);
    s.stepsPerBeat = j["stepsPerBeat"].Int(s.stepsPerBeat, 1, 16);
    s.volume = j["volume"].Float(s.volume, 0, 1);
    const DataNode instruments = j["instruments"];
    if (instruments.ExpectObject() && instruments.size() == 0) instruments.Problem("expected at least one instrument");
    for (const std::string& name : instruments.Keys()) {
        SynthPatch p;
        // The result is not needed here: the instrument is added even if its patch is bad, so that
        // tracks naming it don't cause a second complaint, and the problem count below turns the
        // song down.
        Synth::ReadPatch(instruments[name], p);
        s.instrumentNames.push_back(name);
        s.instruments.push_back(std::move(p));
    }
    const DataNode patterns = j["patterns"];
    if (patterns.ExpectObject() && patterns.size() == 0) patterns.Problem("expected at least one pattern");
    for (const std::string& name : patterns.Keys()) {
        Pattern pattern;
        pattern.name = name;
        const DataNode tracks = patterns[name];
        if (tracks.ExpectObject())
            for (const std::string& inst : tracks.Keys()) {
                const DataNode text = tracks[inst];
                auto it = std::find(s.instrumentNames.begin(), s.instrumentNames.end(), inst);
                if (it == s.instrumentNames.end()) {
                    text.Problem("no instrument of that name");
                    continue;
                }
                if (!text.isString()) {
                    text.Problem("expected a string of steps");
                    continue;
                }
                std::string trackError;
                if (!ReadTrack(text.String(""), static_cast<size_t>(it - s.instrumentNames.begin()), pattern, trackError))
                    text.Problem(trackError);
            }
        s.patterns.push_back(std::move(pattern));
    }
    const DataNode order = j["order"];
    if (order.ExpectArray(true, 1))
        for (const DataNode& e : order.Elements()) {
            const std::string name = e.String("");
            size_t found = SIZE_MAX;
            for (size_t p = 0; p < s.patterns.size(); ++p)
                if (s.patterns[p].name == name) found = p;
            if (found == SIZE_MAX)
                e.Problem("not the name of a pattern");
            else
                s.order.push_back(found);
        }
    if (j.problemCount() != before) return false;
    if (s.totalSteps() <= 0) {
        order.Problem("the patterns have no steps");
        return false;
    }
    out = std::move(s);
    return true;
}

}  // namespace eng
