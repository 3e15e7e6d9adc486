// Rendering cost of the sound data: every effect at start-up, and one music track when it is
// first picked. Pass --wav-dir=DIR to also write the rendered clips as WAV files there.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/audio/SoundBank.h"
#include "engine/audio/AudioMixer.h"
#include "engine/platform/DataReader.h"

namespace {

// Measures the sound path in stages: loading the bank, rendering clips from it and mixing finished
// clips into a buffer. Clips render in parts, so the benchmarks differ mainly in how far they
// drive a clip: Finish takes it to the end, while the first-part benchmark stops after Prepare. A
// bank must be loaded before clips are requested from it. The program's own main can also export
// clips before the benchmarks run.
const std::string kData = KORVUN_SOURCE_DATA_DIR;

// Prepare comes first, then Continue is called until it returns true; the work happens in the loop
// condition, hence the empty body. A null clip is ignored, so callers can pass a lookup result
// straight in.
void Finish(const eng::ClipPtr& clip) {
    if (!clip) return;
    clip->Prepare();
    while (!clip->Continue()) {
    }
}

// Reads just the effect table, without a bank. The names come out of a std::map, so their order is
// sorted and the same on each run.
std::vector<std::string> EffectNames() {
    std::map<std::string, eng::SynthEffect> effects;
    std::map<std::string, std::vector<std::string>> lists;
    std::vector<std::string> names;
    int rate = 0;
    eng::DataReport report;
    eng::SoundBank::ReadEffects(eng::DataReader::Open(kData, "sounds.json", report), effects, lists, rate);
    for (const auto& [name, e] : effects) names.push_back(name);
    return names;
}

// What start-up pays: reading the data (effects and tracks render when first played).
void BM_LoadBank(benchmark::State& state) {
    for (auto _ : state) {
        // A new bank per iteration keeps earlier loads out of the figure; its destruction is timed
        // too.
        eng::SoundBank bank;
        benchmark::DoNotOptimize(bank.Load(kData + "/sounds.json", kData + "/music", true));
    }
}
BENCHMARK(BM_LoadBank)->Unit(benchmark::kMillisecond);

// Every effect rendered, as if each had been played once.
void BM_RenderAllEffects(benchmark::State& state) {
    const auto names = EffectNames();
    for (auto _ : state) {
        eng::SoundBank bank;
        bank.Load(kData + "/sounds.json", kData + "/music", true);
        for (const auto& n : names) Finish(bank.Effect(n));
        // Read while the bank still holds the rendered clips; each iteration overwrites it, so the
        // last value is reported.
        state.counters["bytes"] = static_cast<double>(bank.residentBytes());
    }
}
BENCHMARK(BM_RenderAllEffects)->Unit(benchmark::kMillisecond);

// The first half-second part of a track: what the frame that starts the music pays.
void BM_TrackFirstPart(benchmark::State& state) {
    eng::SoundBank bank;
    bank.Load(kData + "/sounds.json", kData + "/music", true);
    for (auto _ : state) {
        // Clearing and reloading make the track start unrendered again. Both are timed, so compare
        // with BM_LoadBank to judge the track's own share.
        bank.Clear();
        bank.Load(kData + "/sounds.json", kData + "/music", true);
        eng::ClipPtr clip = bank.Track("dungeonTheme");
        clip->Prepare();
        benchmark::DoNotOptimize(clip->ready());
    }
}
BENCHMARK(BM_TrackFirstPart)->Unit(benchmark::kMillisecond);

void BM_RenderTrack(benchmark::State& state, const char* name) {
    eng::SoundBank bank;
    bank.Load(kData + "/sounds.json", kData + "/music", true);
    for (auto _ : state) {
        bank.Clear();
        bank.Load(kData + "/sounds.json", kData + "/music", true);
        eng::ClipPtr clip = bank.Track(name);
        Finish(clip);
        // Finish accepts a missing track, so the counters need their own null test and report 0.
        state.counters["seconds"] = clip ? clip->length() : 0;
        state.counters["bytes"] = clip ? static_cast<double>(clip->bytes()) : 0;
    }
}
// The middle argument only labels the benchmark, giving BM_RenderTrack/menu; the last is passed as
// the track name.
BENCHMARK_CAPTURE(BM_RenderTrack, menu, "menuTheme")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderTrack, dungeon, "dungeonTheme")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_RenderTrack, crypt, "cryptTheme")->Unit(benchmark::kMillisecond);

// One callback's worth of mixing (1024 frames at 44.1 kHz) with eight voices sounding.
void BM_MixEightVoices(benchmark::State& state) {
    eng::SoundBank bank;
    bank.Load(kData + "/sounds.json", kData + "/music", true);
    eng::AudioMixer mixer;
    // One float per frame. At 44100 Hz, 1024 frames last about 23.2 ms, the time a mix has to stay
    // below to keep up with playback.
    std::vector<float> out(1024);
    for (auto _ : state) {
        state.PauseTiming();
        // Drops the previous iteration's voices, which would otherwise pile up beyond eight.
        mixer = eng::AudioMixer{};
        Finish(bank.Effect("soundLevelUp"));
        for (int i = 0; i < 8; ++i) {
            const uint32_t id = mixer.Create();
            // Pitches run from 0.8 to 1.15 in steps of 0.05, so no two voices share one.
            mixer.Find(id)->pitch = 0.8f + 0.05f * i;
            mixer.PlayOneShot(id, bank.Effect("soundLevelUp"), 1);
        }
        state.ResumeTiming();
        std::fill(out.begin(), out.end(), 0.0f);
        mixer.Mix(out.data(), out.size(), 44100, 1);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixEightVoices)->Unit(benchmark::kMicrosecond);

}  // namespace

// Takes out the program's own option before the benchmark library parses the rest. An empty
// directory value counts as no export.
int main(int argc, char** argv) {
    std::string wavDir;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        // 10 is the length of the prefix, so the value starts right after the equals sign.
        if (std::strncmp(argv[i], "--wav-dir=", 10) == 0)
            wavDir = argv[i] + 10;
        else
            rest.push_back(argv[i]);
    }
    if (!wavDir.empty()) {
        eng::SoundBank bank;
        bank.Load(kData + "/sounds.json", kData + "/music", true);
        for (const char* name : {"UItap", "soundPickGold", "soundPickGems", "soundLevelUp", "soundDoorOpen",
                                 "soundSoundBlock", "hitMonster1", "soundChest", "soundPlayerHitMale", "lightningStun"})
            if (auto clip = bank.Effect(name)) {
                Finish(clip);
                eng::WriteWav(*clip, wavDir + "/" + name + ".wav");
            }
        for (const char* name : {"menuTheme", "dungeonTheme", "cryptTheme"})
            if (auto clip = bank.Track(name)) {
                Finish(clip);
                eng::WriteWav(*clip, wavDir + "/" + name + ".wav");
            }
        std::printf("clips written to %s\n", wavDir.c_str());
    }
    int n = static_cast<int>(rest.size());
    // Initialize removes the flags it recognises and lowers the count, so it gets a modifiable
    // copy; rest still begins with the program name.
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
