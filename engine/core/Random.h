#pragma once
// The game's one seeded random generator. Same seed, same draws: replays and tests rely on it.
// The draws use our own arithmetic over mt19937 (not <random>'s distributions, whose results differ
// between standard libraries).
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed = 0) { setSeed(seed); }
    void setSeed(uint64_t seed) { gen_.seed(static_cast<std::mt19937::result_type>(seed ^ (seed >> 32))); }

    /// Uniform in [0, 1], both ends possible.
    float value() { return static_cast<float>(static_cast<double>(gen_()) / 4294967295.0); }
    /// Uniform float in [a, b]: both ends possible.
    float range(float a, float b) { return a + (b - a) * value(); }
    /// Uniform integer in [a, b): never b. Returns a when b <= a.
    int range(int a, int b) {
        if (b <= a) return a;
        uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
        return static_cast<int>(a + static_cast<int64_t>(gen_() % span));
    }

private:
    std::mt19937 gen_;
};

}  // namespace engine
