#pragma once
#include <cstdint>
#include <random>

namespace eng {

// A seedable uniform generator; one stream per kind of use, so that runs repeat.
template <uint64_t DefaultSeed>
class RandomStream {
public:
    static void Seed(uint64_t seed) { Engine().seed(seed); }
    // Uniform float in [0, 1], both ends possible.
    static float value() {
        return static_cast<float>(Engine()() >> 40) / static_cast<float>((1u << 24) - 1);
    }
    // Float range with both ends included.
    static float Range(float a, float b) { return a + (b - a) * value(); }
    // Integer range with the upper end excluded; returns a when the range is empty.
    static int Range(int a, int b) {
        if (b <= a) return a;
        uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
        return static_cast<int>(a + static_cast<int64_t>(Engine()() % span));
    }

private:
    static std::mt19937_64& Engine() {
        static std::mt19937_64 engine{DefaultSeed};
        return engine;
    }
};

// The engine's generator for the game's rules.
using Random = RandomStream<0x5a6a4b6f72756eULL>;
// A separate generator for looks (particles, shakes, floating): effects may come and go without
// moving the draws of the game's rules, so a seed still gives the same game.
using LookRandom = RandomStream<0x4c6f6f6b73ULL>;

// The one seed of a run. The rules' stream starts from it as it is (a unit test that seeds
// Random with N deals what `--seed N` deals); every other stream from its own mix of it.
class RunSeed {
public:
    // A fresh seed from the system's entropy; below 2^53, so that any JSON reader keeps it exact.
    static uint64_t FromEntropy() {
        std::random_device device;
        const uint64_t high = device(), low = device();
        return ((high << 32) ^ low) & ((uint64_t{1} << 53) - 1);
    }
    // Seeds the rules' and the looks' streams; streams of their own take For().
    static void Use(uint64_t seed) {
        Current() = seed;
        Random::Seed(seed);
        LookRandom::Seed(Mix(seed, 1));
    }
    static uint64_t current() { return Current(); }
    // The seed of a stream of its own (such as the sound manager's), told apart by `salt`.
    static uint64_t For(uint64_t salt) { return Mix(Current(), salt); }

private:
    static uint64_t& Current() {
        static uint64_t seed = 0;
        return seed;
    }
    // splitmix64 over the seed and salt: nearby seeds give unrelated streams.
    static uint64_t Mix(uint64_t seed, uint64_t salt) {
        uint64_t z = seed + 0x9e3779b97f4a7c15ULL * (salt + 1);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
};

}  // namespace eng
