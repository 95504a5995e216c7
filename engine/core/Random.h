#pragma once
// The game's one seeded random generator. Same seed, same draws: replays and tests rely on it.
// The draws use our own arithmetic over mt19937_64 (not <random>'s distributions, whose results differ
// between standard libraries; the generator itself is defined exactly by the standard). The whole
// 64-bit seed is the generator's first state word, so two different seeds never give the same draws.
#include <cmath>
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0) { setSeed(seed); }
    void setSeed(uint64_t seed) { gen_.seed(seed); }

    /// Uniform in [0, 1], both ends possible.
    float value() { return unitFromRaw(next()); }
    /// Uniform float in [a, b]: both ends possible.
    float range(float a, float b) { return rangeFromRaw(next(), a, b); }
    /// Uniform integer in [a, b): never b. Returns a when b <= a.
    int range(int a, int b) { return rangeFromRaw(next(), a, b); }

    // The arithmetic of the draws on one raw output of the generator (0 .. 2^32 - 1): the lowest raw
    // value gives a, the highest gives b exactly (a float range) or b - 1 (an integer range).
    static float unitFromRaw(uint32_t raw) { return static_cast<float>(static_cast<double>(raw) / 4294967295.0); }
    static float rangeFromRaw(uint32_t raw, float a, float b) { return std::lerp(a, b, unitFromRaw(raw)); }
    static int rangeFromRaw(uint32_t raw, int a, int b) {
        if (b <= a) return a;
        // The raw range scaled onto the span (span < 2^32, so the product fits in 64 bits).
        uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
        return static_cast<int>(a + static_cast<int64_t>((static_cast<uint64_t>(raw) * span) >> 32));
    }

private:
    // The upper half of each 64-bit output.
    uint32_t next() { return static_cast<uint32_t>(gen_() >> 32); }
    std::mt19937_64 gen_;
};

}  // namespace engine
