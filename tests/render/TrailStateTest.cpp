// Trails as data: the emitting flag and the ribbon the renderer records (advance() is what the
// renderer calls each frame; headless runs never call it).
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/TrailRenderer.h"

namespace {

using namespace engine;

// Drives a trail by hand: step() moves the object first and then calls advance() with a time the
// test picks, so no frame runs and the ribbons can be read at exact moments. makeTrail() sets the
// 0.5 unit spacing and 2 s lifetime on which the numbers in the tests rest. The engine owns the
// trail's object, so the returned reference is good while the fixture lives.
class TrailState : public ::testing::Test {
protected:
    TrailRenderer& makeTrail() {
        GameObject& o = engine.createObject("Wheel");
        auto& t = o.addComponent<TrailRenderer>();
        t.minVertexDistance = 0.5f;
        t.lifetime = 2;
        return t;
    }
    /// Moves the trail's object and lets the renderer record it at scaled time `now`.
    void step(TrailRenderer& t, const Vec3& position, double now) {
        t.transform().setPosition(position);
        t.advance(now);
    }
    Engine engine;
};

TEST_F(TrailState, RecordsItsPathAndKeepsItWhereItWasDrawn) {
    TrailRenderer& t = makeTrail();
    // Steps of 0.25 are half the minimum spacing, so the points kept must be fewer than the steps
    // taken.
    for (int i = 0; i <= 10; ++i) step(t, Vec3(0, 0, 0.25f * i), 0.1 * i);   // 2.5 units
    ASSERT_EQ(t.ribbons().size(), 1u);
    const auto& r = t.ribbons().front();
    EXPECT_EQ(r.front().position, Vec3(0, 0, 0));
    EXPECT_EQ(r.back().position, Vec3(0, 0, 2.5f)) << "the head follows the transform";
    // The last pair is left out: the head follows the transform and may be closer than 0.5 to the
    // point before it.
    for (size_t i = 1; i + 1 < r.size(); ++i)
        EXPECT_GE(glm::distance(r[i].position, r[i - 1].position), 0.5f - 1e-5f);

    t.setEmitting(false);
    // At 1.1 s no point has reached the 2 s lifetime, so the ribbon must still exist, and the jump
    // must not drag its end along.
    step(t, Vec3(5, 0, 9), 1.1);
    ASSERT_EQ(t.ribbons().size(), 1u);
    EXPECT_EQ(t.ribbons().front().back().position, Vec3(0, 0, 2.5f)) << "a stopped trail stays on the ground";
}

TEST_F(TrailState, StoppingAndStartingBeginsANewRibbon) {
    TrailRenderer& t = makeTrail();
    step(t, Vec3(0, 0, 0), 0.0);
    step(t, Vec3(0, 0, 1), 0.1);
    t.setEmitting(false);
    // Taken while not emitting, so z = 2 may appear in neither ribbon: one ends at 1, the next
    // begins at 3.
    step(t, Vec3(0, 0, 2), 0.2);
    t.setEmitting(true);
    step(t, Vec3(0, 0, 3), 0.3);
    step(t, Vec3(0, 0, 4), 0.4);
    ASSERT_EQ(t.ribbons().size(), 2u);
    EXPECT_EQ(t.ribbons()[0].back().position, Vec3(0, 0, 1));
    EXPECT_EQ(t.ribbons()[1].front().position, Vec3(0, 0, 3)) << "nothing is drawn across the gap";
}

TEST_F(TrailState, FadesAwayAfterItsLifetime) {
    TrailRenderer& t = makeTrail();
    for (int i = 0; i <= 10; ++i) step(t, Vec3(0, 0, i), 0.1 * i);
    t.setEmitting(false);
    // At 2.5 s the points stamped before 0.5 have expired, while the newest, stamped 1.0, is 1.5 s
    // old.
    t.advance(1.0 + 1.5);   // the first points are older than the 2 s lifetime
    ASSERT_EQ(t.ribbons().size(), 1u);
    EXPECT_LT(t.ribbons().front().size(), 11u);
    EXPECT_GT(t.ribbons().front().front().position.z, 0.0f);
    // Now the newest point is 2.01 s old, so the emptied ribbon itself must go too.
    t.advance(1.0 + 2.01);
    EXPECT_TRUE(t.ribbons().empty());
}

TEST_F(TrailState, AnEmittingTrailThatStandsStillKeepsItsHead) {
    TrailRenderer& t = makeTrail();
    // Nearly five lifetimes pass without movement, so no new point is earned by distance, yet the
    // head must not age out.
    for (int i = 0; i < 100; ++i) step(t, Vec3(1, 0, 1), 0.1 * i);   // 10 s parked
    ASSERT_EQ(t.ribbons().size(), 1u);
    EXPECT_EQ(t.ribbons().front().back().position, Vec3(1, 0, 1));
}

TEST_F(TrailState, TheEmittingFlagIsPlainDataAndSwitchingOffClears) {
    TrailRenderer& t = makeTrail();
    EXPECT_TRUE(t.emitting());
    t.setEmitting(false);
    EXPECT_FALSE(t.emitting());
    step(t, Vec3(0, 0, 0), 0.0);
    step(t, Vec3(0, 0, 3), 0.1);
    EXPECT_TRUE(t.ribbons().empty()) << "not emitting: nothing recorded";
    t.setEmitting(true);
    step(t, Vec3(0, 0, 4), 0.2);
    step(t, Vec3(0, 0, 5), 0.3);
    EXPECT_FALSE(t.ribbons().empty());
    // Deactivating must clear the ribbons at once, with no advance() in between.
    t.gameObject().setActive(false);
    EXPECT_TRUE(t.ribbons().empty());
    EXPECT_TRUE(t.emitting()) << "the flag survives the object being switched off";
}

}  // namespace
