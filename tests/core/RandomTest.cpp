// The seeded generator: both ends of a float range reachable, never the top of an integer range,
// the same seed giving the same draws; and colours from hue, saturation and value.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "support/ParamNames.h"

using namespace engine;

namespace {

// Tests the seeded generator in two ways, then the colour conversion. Fixed raw 32-bit draws go
// straight into the static mapping functions, so both ends of a range are checked exactly instead
// of being waited for. Seeded instances are then drawn from many times to check bounds, spread and
// repeatability. Each instance carries its own state, so two with one seed agree only while they
// are drawn from in step.
constexpr uint32_t kLowest = 0;
constexpr uint32_t kHighest = 0xFFFFFFFFu;

struct FloatRange {
    float a, b;
};

class FloatRangeEnds : public ::testing::TestWithParam<FloatRange> {};

TEST_P(FloatRangeEnds, LowestAndHighestDrawGiveTheEnds) {
    auto [a, b] = GetParam();
    EXPECT_EQ(Random::rangeFromRaw(kLowest, a, b), a);
    // Compared exactly, not within a tolerance: computing a + (b - a) in floats can round to a
    // neighbour of b.
    EXPECT_EQ(Random::rangeFromRaw(kHighest, a, b), b);
    float mid = Random::rangeFromRaw(kHighest / 2, a, b);
    // The fixed 1e-6 keeps the tolerance above zero for the range from 4 to 4, whose width is
    // zero.
    EXPECT_NEAR(mid, (a + b) / 2, std::fabs(b - a) * 1e-6 + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Ranges, FloatRangeEnds,
                         ::testing::Values(FloatRange{0, 1}, FloatRange{0.1f, 0.7f}, FloatRange{-3.3f, 2.9f},
                                           FloatRange{-1.5f, -0.25f}, FloatRange{4, 4}, FloatRange{1e-3f, 1e6f}),
                         [](const auto& info) { return tt_test::numbersName({info.param.a, info.param.b}); });

TEST(Random, UnitValueCoversZeroToOne) {
    EXPECT_EQ(Random::unitFromRaw(kLowest), 0.0f);
    EXPECT_EQ(Random::unitFromRaw(kHighest), 1.0f);
}

TEST(Random, IntegerRangeNeverReturnsTheTop) {
    EXPECT_EQ(Random::rangeFromRaw(kLowest, 3, 7), 3);
    EXPECT_EQ(Random::rangeFromRaw(kHighest, 3, 7), 6);
    EXPECT_EQ(Random::rangeFromRaw(kHighest, -5, -4), -5);
    EXPECT_EQ(Random::rangeFromRaw(kHighest, 0, 5), 4);
    EXPECT_EQ(Random::rangeFromRaw(kHighest, -10, 1000003), 1000002);
    // The raw value 2147483647 is just under half of 2^32, so it lands just under 5 of 10 and is
    // cut down to 4.
    EXPECT_EQ(Random::rangeFromRaw(kHighest / 2, 0, 10), 4) << "the raw range is spread evenly";
    Random r(42);
    std::set<int> seen;
    for (int i = 0; i < 100000; ++i) {
        int v = r.range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        seen.insert(v);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(r.range(5, 5), 5);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(r.range(5, 4), 5);
    for (int i = 0; i < 1000; ++i) {
        // The lowest int is written as a subtraction because 2147483648 does not fit in an int.
        // The width, 4294967295, does not fit either, so the mapping has to work in a wider or
        // unsigned type.
        int v = r.range(-2147483647 - 1, 2147483647);
        ASSERT_LT(v, 2147483647);
    }
}

TEST(Random, FloatDrawsStayInside) {
    Random r(7);
    // Both start outside the range, so the first draw replaces them.
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 100000; ++i) {
        float v = r.range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    // The lowest 0.01 of a range 5 wide should get about 200 of the 100000 draws, so a miss means
    // the end is not reached.
    EXPECT_LT(low, -1.99f);
    EXPECT_GT(high, 2.99f);
}

TEST(Random, SameSeedSameDraws) {
    Random a(1234), b(1234), c(4321);
    std::vector<float> da, db, dc;
    for (int i = 0; i < 50; ++i) {
        da.push_back(a.range(0.0f, 100.0f));
        db.push_back(b.range(0.0f, 100.0f));
        dc.push_back(c.range(0.0f, 100.0f));
        EXPECT_EQ(a.range(0, 1000), b.range(0, 1000));
        // The result is dropped; the draw keeps c in step with a and b, so the seed is the only
        // difference.
        c.range(0, 1000);
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);
    // Seeding again must restart the sequence, even after a hundred draws.
    a.setSeed(1234);
    EXPECT_EQ(a.range(0.0f, 100.0f), da[0]);

    Random fresh(1234);
    Engine e(EngineOptions{1234});
    EXPECT_EQ(e.random().range(0.0f, 100.0f), fresh.range(0.0f, 100.0f)) << "the engine's generator takes the run's seed";
    // This is the second draw from both generators, so it also shows that the current engine is e
    // and that its state moved on by one.
    EXPECT_EQ(engine::Engine::current().random().range(-5, 5), fresh.range(-5, 5));
}

// Every bit of the seed counts: seeds that agree in their low 32 bits, or that fold onto each other
// when the halves are mixed, give different draws.
TEST(Random, EverySeedBitCounts) {
    auto draws = [](uint64_t seed) {
        Random r(seed);
        std::vector<int> d;
        // Eight draws from 2^30 values each make an accidental match between two seeds practically
        // impossible.
        for (int i = 0; i < 8; ++i) d.push_back(r.range(0, 1 << 30));
        return d;
    };
    const uint64_t all = ~uint64_t{0};
    // 4294967296 has the same low half as 0, and 4294967297 the same as 1. Combining the halves by
    // exclusive or would turn 4294967297 and the all-ones seed into 0, and the last and third-last
    // seeds into each other.
    const std::vector<uint64_t> seeds = {0, 1, 4294967296ull, 4294967297ull, all, all - 1, 0xFFFFFFFF00000000ull,
                                         0x8000000000000000ull, 0x00000000FFFFFFFFull};
    std::set<std::vector<int>> seen;
    for (uint64_t seed : seeds) {
        SCOPED_TRACE(seed);
        EXPECT_EQ(draws(seed), draws(seed)) << "the same seed gives the same draws";
        EXPECT_TRUE(seen.insert(draws(seed)).second) << "another seed gave the same draws";
    }
}

// The generator is the standard's mt19937_64, whose 10000th output from seed 5489 the standard gives:
// the draws are the same on every standard library.
TEST(Random, TheGeneratorIsTheStandardOne) {
    Random r(5489);
    // Runs 9999 times, so the next draw is the 10000th. This works only if each value() uses up
    // exactly one output of the generator, of which the upper 32 bits count.
    for (int i = 1; i < 10000; ++i) r.value();
    const uint64_t tenThousandth = 9981545732273789042ull;
    EXPECT_EQ(r.value(), Random::unitFromRaw(static_cast<uint32_t>(tenThousandth >> 32)));
}

// Hue is a fraction of a full turn, not degrees: a third is green, and 1 is red again.
struct HsvCase {
    const char* name;
    float h, s, v;
    Color expected;
};

class HsvToRgb : public ::testing::TestWithParam<HsvCase> {};

TEST_P(HsvToRgb, KnownColours) {
    const HsvCase& c = GetParam();
    Color got = hsvToRgb(c.h, c.s, c.v);
    EXPECT_NEAR(got.r, c.expected.r, 1e-5);
    EXPECT_NEAR(got.g, c.expected.g, 1e-5);
    EXPECT_NEAR(got.b, c.expected.b, 1e-5);
    EXPECT_EQ(got.a, 1.0f);
}

// PaleGreen by hand: hue 0.25 * 6 = 1.5, halfway through the second sixth. Green is the value 0.8,
// blue is 0.8 * (1 - 0.5) = 0.4, and red is halfway down between them at 0.6. HueWrapsFromBelow
// adds a full turn to -1/3 and gets 2/3, blue.
INSTANTIATE_TEST_SUITE_P(Table, HsvToRgb,
                         ::testing::Values(HsvCase{"Red", 0, 1, 1, {1, 0, 0, 1}},
                                           HsvCase{"Yellow", 1.0f / 6, 1, 1, {1, 1, 0, 1}},
                                           HsvCase{"Green", 1.0f / 3, 1, 1, {0, 1, 0, 1}},
                                           HsvCase{"Cyan", 0.5f, 1, 1, {0, 1, 1, 1}},
                                           HsvCase{"Blue", 2.0f / 3, 1, 1, {0, 0, 1, 1}},
                                           HsvCase{"Magenta", 5.0f / 6, 1, 1, {1, 0, 1, 1}},
                                           HsvCase{"HueWrapsRound", 1, 1, 1, {1, 0, 0, 1}},
                                           HsvCase{"HueWrapsFromBelow", -1.0f / 3, 1, 1, {0, 0, 1, 1}},
                                           HsvCase{"White", 0.42f, 0, 1, {1, 1, 1, 1}},
                                           HsvCase{"Grey", 0.42f, 0, 0.5f, {0.5f, 0.5f, 0.5f, 1}},
                                           HsvCase{"Black", 0.7f, 1, 0, {0, 0, 0, 1}},
                                           HsvCase{"PaleGreen", 0.25f, 0.5f, 0.8f, {0.6f, 0.8f, 0.4f, 1}},
                                           HsvCase{"Pink", 0.95f, 0.8f, 0.9f, {0.9f, 0.18f, 0.396f, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
