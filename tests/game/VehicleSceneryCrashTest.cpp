// The real content's scenery against the van: a house, a lamp post and a tree at the road side crash
// it; the road's own pieces (surface, curbs, pavement, verge, hedge) never do.
#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "tests/game/RewindFixture.h"

namespace {

using engine::Vec3;
using rewindtest::framesOf;
using rewindtest::RewindWorld;

TEST(VehicleSceneryCrash, AHouseALampPostAndATreeCrashTheVan) {
    for (const char* piece : {"HouseBlue", "HouseSmall", "HouseTall", "LampPost", "TreePine", "TreeRound"}) {
        SCOPED_TRACE(piece);
        RewindWorld w;
        w.addRoadSegments();
        PlayerController& van = w.addVan();
        w.steps(3);
        w.start();
        van.rb->setVelocity(Vec3(0, 0, 20));
        ASSERT_NE(w.content->instantiate(piece, engine::Pose{Vec3(0, 0, 40), engine::identityRotation()}), nullptr);
        EXPECT_TRUE(w.driveUntilCrash(van, framesOf(4)));
        EXPECT_EQ(van.crashCounts.crashes, 1);
    }
}

TEST(VehicleSceneryCrash, TheRoadItsCurbsPavementVergeAndHedgeNeverCrashTheVan) {
    for (const float fingerX : {0.0f, 540.0f}) {
        SCOPED_TRACE(fingerX);
        RewindWorld w;
        w.addRoadSegments();
        PlayerController& van = w.addVan();
        w.steps(3);
        w.start(fingerX);  // the finger at the edge: across the curb and on to the hedge
        w.steps(framesOf(10));
        EXPECT_GT(std::fabs(van.transform().position().x), 40) << "it went out to the hedge";
        EXPECT_EQ(van.crashCounts.crashes, 0);
        EXPECT_FALSE(van.crashed);
    }
}

}  // namespace
