// The seeded generator: both ends of a float range reachable, never the top of an integer range,
// the same seed giving the same draws; and colours from hue, saturation and value.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

constexpr uint32_t kLowest = 0;
constexpr uint32_t kHighest = 0xFFFFFFFFu;

struct FloatRange {
    float a, b;
};

class FloatRangeEnds : public ::testing::TestWithParam<FloatRange> {};

TEST_P(FloatRangeEnds, LowestAndHighestDrawGiveTheEnds) {
    auto [a, b] = GetParam();
    EXPECT_EQ(Random::rangeFromRaw(kLowest, a, b), a);
    EXPECT_EQ(Random::rangeFromRaw(kHighest, a, b), b);
    float mid = Random::rangeFromRaw(kHighest / 2, a, b);
    EXPECT_NEAR(mid, (a + b) / 2, std::fabs(b - a) * 1e-6 + 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Ranges, FloatRangeEnds,
                         ::testing::Values(FloatRange{0, 1}, FloatRange{0.1f, 0.7f}, FloatRange{-3.3f, 2.9f},
                                           FloatRange{-1.5f, -0.25f}, FloatRange{4, 4}, FloatRange{1e-3f, 1e6f}));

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
    EXPECT_EQ(r.range(5, 4), 5);
    for (int i = 0; i < 1000; ++i) {
        int v = r.range(-2147483647 - 1, 2147483647);
        ASSERT_LT(v, 2147483647);
    }
}

TEST(Random, FloatDrawsStayInside) {
    Random r(7);
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 100000; ++i) {
        float v = r.range(-2.0f, 3.0f);
        ASSERT_GE(v, -2.0f);
        ASSERT_LE(v, 3.0f);
        low = std::min(low, v);
        high = std::max(high, v);
    }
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
        c.range(0, 1000);
    }
    EXPECT_EQ(da, db);
    EXPECT_NE(da, dc);
    a.setSeed(1234);
    EXPECT_EQ(a.range(0.0f, 100.0f), da[0]);

    Random fresh(1234);
    Engine e(EngineOptions{1234});
    EXPECT_EQ(e.random().range(0.0f, 100.0f), fresh.range(0.0f, 100.0f)) << "the engine's generator takes the run's seed";
    EXPECT_EQ(engine::Engine::current().random().range(-5, 5), fresh.range(-5, 5));
}

struct HsvCase {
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

INSTANTIATE_TEST_SUITE_P(Table, HsvToRgb,
                         ::testing::Values(HsvCase{0, 1, 1, {1, 0, 0, 1}},             // red
                                           HsvCase{1.0f / 6, 1, 1, {1, 1, 0, 1}},      // yellow
                                           HsvCase{1.0f / 3, 1, 1, {0, 1, 0, 1}},      // green
                                           HsvCase{0.5f, 1, 1, {0, 1, 1, 1}},          // cyan
                                           HsvCase{2.0f / 3, 1, 1, {0, 0, 1, 1}},      // blue
                                           HsvCase{5.0f / 6, 1, 1, {1, 0, 1, 1}},      // magenta
                                           HsvCase{1, 1, 1, {1, 0, 0, 1}},             // hue wraps round
                                           HsvCase{-1.0f / 3, 1, 1, {0, 0, 1, 1}},     // from below too
                                           HsvCase{0.42f, 0, 1, {1, 1, 1, 1}},         // white
                                           HsvCase{0.42f, 0, 0.5f, {0.5f, 0.5f, 0.5f, 1}},  // grey
                                           HsvCase{0.7f, 1, 0, {0, 0, 0, 1}},          // black
                                           HsvCase{0.25f, 0.5f, 0.8f, {0.6f, 0.8f, 0.4f, 1}},
                                           HsvCase{0.95f, 0.8f, 0.9f, {0.9f, 0.18f, 0.396f, 1}}));

}  // namespace
