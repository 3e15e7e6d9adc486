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

}  // namespace eng
