// Navigation content a level could get wrong: no walkable ground, a destination off the mesh, an agent
// set down off it, ground that cannot be reached or is too small, boxes the mesh cannot hold. Each is
// one clear log line and an agent that stands still; never a crash or a hang.
#include <cmath>
#include <limits>

#include "NavScene.h"

using namespace nav_test;

namespace {
float across(const Vec3& a, const Vec3& b) { return glm::distance(Vec3(a.x, 0, a.z), Vec3(b.x, 0, b.z)); }
}  // namespace

TEST_F(NavScene, ADestinationOffTheMeshIsOneLogLineAndTheAgentStandsStill) {
    floor("Floor", 0, 0, 10, 10);
    NavMeshAgent& a = agent("Walker", Vec3(0, 0, -3));
    step();
    const Vec3 start = at(a);
    a.setDestination(Vec3(40, 0, 0));
    stepFor(2);
    EXPECT_EQ(a.pathStatus(), NavPathStatus::Invalid);
    EXPECT_FALSE(a.hasArrived());
    EXPECT_EQ(a.remainingDistance(), 0);
    EXPECT_LT(across(at(a), start), 0.01f);
    EXPECT_EQ(log.count("navigation: agent 'Walker' cannot go to (40.00, 0.00, 0.00): no walkable ground within 1 of "
                        "it: it stands still"),
              1u);
    // A destination high above the floor is off the mesh too; a good one afterwards is walked to.
    a.setDestination(Vec3(0, 5, 3));
    step();
    EXPECT_EQ(a.pathStatus(), NavPathStatus::Invalid);
    a.setDestination(Vec3(0, 0, 3));
    EXPECT_TRUE(walkUntilArrived(5, a));
}

TEST_F(NavScene, ADestinationThatIsNotANumberIsRefused) {
    floor("Floor", 0, 0, 10, 10);
    NavMeshAgent& a = agent("Walker", Vec3(0, 0, -3));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    a.setDestination(Vec3(nan, 0, std::numeric_limits<float>::infinity()));
    stepFor(1);
    EXPECT_FALSE(a.hasDestination());
    EXPECT_EQ(log.count("navigation: agent 'Walker': destination (nan, 0, inf) refused"), 1u);
    EXPECT_TRUE(std::isfinite(at(a).x));
}

TEST_F(NavScene, WithNoWalkableGroundAnAgentStandsUntilGroundIsPlaced) {
    NavMeshAgent& a = agent("Walker", Vec3(0, 0, -3));
    a.setDestination(Vec3(0, 0, 3));
    stepFor(1);
    EXPECT_EQ(at(a), Vec3(0, 0, -3));
    EXPECT_EQ(a.pathStatus(), NavPathStatus::Invalid);
    EXPECT_FALSE(a.isOnNavMesh());
    EXPECT_EQ(log.count("navigation: agent 'Walker' has no navigation mesh to walk on (no ground is marked walkable "
                        "with NavSurface, or it gives no walkable area): it stands still"),
              1u);  // said once, not every step
    // The store is placed: its ground under the agent lets it walk.
    floor("Forecourt", 0, 0, 10, 10);
    EXPECT_TRUE(walkUntilArrived(5, a));
}

TEST_F(NavScene, AnAgentSetDownOffTheMeshStandsStill) {
    floor("Floor", 0, 0, 10, 10);
    NavMeshAgent& a = agent("Walker", Vec3(30, 0, 30));
    a.setDestination(Vec3(0, 0, 0));
    stepFor(1);
    EXPECT_EQ(at(a), Vec3(30, 0, 30));
    EXPECT_EQ(a.pathStatus(), NavPathStatus::Invalid);
    EXPECT_EQ(log.count("navigation: agent 'Walker' at (30.00, 0.00, 30.00) is off the navigation mesh (none within 1 "
                        "across): it stands still"),
              1u);
    // Set down by hand on the floor, it walks.
    a.transform().setPosition(Vec3(3, 0, 3));
    EXPECT_TRUE(walkUntilArrived(5, a));
}

TEST_F(NavScene, GroundThatCannotBeReachedIsWalkedTowardAndWaitedAt) {
    floor("Here", 0, 0, 6, 6);
    floor("Island", 0, 20, 6, 6);
    NavMeshAgent& a = agent("Walker", Vec3(0, 0, -2));
    a.setDestination(Vec3(0, 0, 20));
    stepFor(5);
    EXPECT_EQ(a.pathStatus(), NavPathStatus::Partial);
    EXPECT_FALSE(a.hasArrived());
    EXPECT_GT(at(a).z, 2.0f);  // at the near edge, nearest the island
    EXPECT_EQ(log.count("navigation: agent 'Walker' cannot reach (0.00, 0.00, 20.00) from where it stands: it walks "
                        "to the nearest point it can reach"),
              1u);
}

TEST_F(NavScene, GroundTooSmallForAnAgentGivesNoMeshAndSaysSo) {
    floor("Speck", 0, 0, 0.4f, 0.4f);
    nav.rebuildNow();
    EXPECT_EQ(nav.polygonCount(), 0);
    EXPECT_EQ(log.count("navigation: the ground marked walkable (NavSurface) gives no walkable area: it is too small, "
                        "too steep or covered by obstacles for agents of radius 0.3 and height 1.8"),
              1u);
}

TEST_F(NavScene, ABoxSpanningMoreTilesThanTheMeshHoldsIsLeftOut) {
    floor("Floor", 0, 0, 10, 10);
    NavSurface& huge = floor("Continent", 0, 0, 1000, 1000);
    huge.transform().setLocalScale(Vec3(1000, 1, 1000));
    nav.rebuildNow();
    EXPECT_EQ(log.count("navigation: NavSurface on 'Continent' is left out of the navigation mesh: its box spans "
                        "976687504 tiles, more than the mesh holds (1024)"),
              1u);
    Vec3 onMesh;
    EXPECT_TRUE(nav.samplePosition(Vec3(0, 0, 0), 1, 1, onMesh));  // the rest of the ground is there
}

TEST_F(NavScene, SizesOutOfSenseAreRefused) {
    NavSurface& s = floor("Floor", 0, 0, 10, 10);
    s.setSize(Vec3(-1, 1, 1));
    s.setSize(Vec3(1, std::numeric_limits<float>::infinity(), 1));
    EXPECT_EQ(s.size(), Vec3(10, 0.2f, 10));
    NavMeshAgent& a = agent("Walker", Vec3(0));
    a.setRadius(0);
    a.setSpeed(-3);
    a.setSpeed(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(a.radius(), 0.3f);
    EXPECT_EQ(a.speed(), 3.5f);
    EXPECT_EQ(log.count("navigation: agent 'Walker': speed -3 refused (0 to 100)"), 1u);
}

TEST_F(NavScene, AnAgentOfSpeedZeroStandsStill) {
    floor("Floor", 0, 0, 10, 10);
    NavMeshAgent& a = agent("Walker", Vec3(0, 0, -3), 0.3f, 0);
    a.setDestination(Vec3(0, 0, 3));
    stepFor(1);
    EXPECT_LT(across(at(a), Vec3(0, 0, -3)), 0.01f);
    EXPECT_TRUE(std::isfinite(at(a).x) && std::isfinite(at(a).z));
    a.setSpeed(3);
    EXPECT_TRUE(walkUntilArrived(5, a));
}
