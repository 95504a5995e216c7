// Paths on the navigation mesh: round a wall, never through one, through a gap between walls, and
// the mesh cut again where ground is placed or moved.
#include <cmath>
#include <functional>
#include <vector>

#include "NavScene.h"

using namespace nav_test;

namespace {

/// The wall of the walk tests, from x = -10 to x = 6 along z = 0, 0.4 thick: the way round is at x > 6.
struct WallCase {
    const char* name;
    std::function<void(GameObject&)> build;  // puts a NavObstacle on (or under) the object
};

class WallWalk : public NavScene, public ::testing::WithParamInterface<WallCase> {};

bool insideWall(const Vec3& p, float margin) {
    return p.x > -10 - margin && p.x < 6 + margin && std::abs(p.z) < 0.2f + margin;
}

}  // namespace

// The same wall given three ways: a box of its own size, a box turned with its object, a box scaled
// by its parent. The agent's way round it is the same, and it never steps into the wall.
TEST_P(WallWalk, TheAgentGoesRoundTheWallAndNeverThroughIt) {
    floor("Floor", 0, 0, 20, 20);
    GameObject& holder = object("Wall", Vec3(-2, 1, 0));
    GetParam().build(holder);
    NavMeshAgent& a = agent("Walker", Vec3(0, 0, -5));
    a.setDestination(Vec3(0, 0, 5));

    float walked = 0;
    Vec3 last = at(a);
    bool crossed = false;
    for (int i = 0; i < 1500 && !a.hasArrived(); ++i) {
        step();
        const Vec3 p = at(a);
        ASSERT_FALSE(insideWall(p, 0.25f)) << "step " << i << " at (" << p.x << ", " << p.z << ")";
        if (last.z < 0 && p.z >= 0) {
            EXPECT_GT(p.x, 6.0f) << "crossed z = 0 at x " << p.x;
            crossed = true;
        }
        walked += glm::distance(Vec3(last.x, 0, last.z), Vec3(p.x, 0, p.z));
        last = p;
    }
    EXPECT_TRUE(a.hasArrived());
    EXPECT_TRUE(crossed);
    EXPECT_EQ(a.pathStatus(), NavPathStatus::Complete);
    EXPECT_LT(glm::distance(at(a), Vec3(0, 0, 5)), a.stoppingDistance() + 0.05f);
    // Round the wall's end at x = 6 and back: well over the straight 10.
    EXPECT_GT(walked, 2 * std::hypot(6.3f, 5.0f) - 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Nav, WallWalk,
    ::testing::Values(
        WallCase{"OwnBox",
                 [](GameObject& o) { o.addComponent<NavObstacle>().setSize(Vec3(16, 2, 0.4f)); }},
        WallCase{"TurnedWithItsObject",
                 [](GameObject& o) {
                     o.transform().setLocalEulerAngles(Vec3(0, 90, 0));
                     o.addComponent<NavObstacle>().setSize(Vec3(0.4f, 2, 16));
                 }},
        WallCase{"ScaledByItsParent",
                 [](GameObject& o) {
                     o.transform().setLocalScale(Vec3(4, 1, 0.5f));
                     GameObject& child = o.engine().createObject("Part", &o.transform());
                     child.addComponent<NavObstacle>().setSize(Vec3(4, 2, 0.8f));
                 }}),
    [](const ::testing::TestParamInfo<WallCase>& info) { return std::string(info.param.name); });

TEST_F(NavScene, APathGoesThroughTheGapBetweenTwoWalls) {
    floor("Floor", 0, 0, 20, 20);
    wall("Left", -10, -0.2f, -1.5f, 0.2f);
    wall("Right", 1.5f, -0.2f, 10, 0.2f);
    nav.rebuildNow();
    std::vector<Vec3> corners;
    bool partial = true;
    ASSERT_TRUE(nav.findPath(Vec3(-6, 0, -6), Vec3(-6, 0, 6), corners, &partial));
    EXPECT_FALSE(partial);
    ASSERT_GE(corners.size(), 3u);  // bends at the gap
    for (size_t i = 1; i < corners.size(); ++i) {
        const Vec3 a = corners[i - 1], b = corners[i];
        if ((a.z < 0) == (b.z < 0)) continue;
        const float x = a.x + (b.x - a.x) * (0 - a.z) / (b.z - a.z);
        EXPECT_GT(x, -1.5f + 0.25f);
        EXPECT_LT(x, 1.5f - 0.25f);
    }
}

TEST_F(NavScene, AClosedWallLeavesNoPathAcross) {
    floor("Floor", 0, 0, 20, 20);
    wall("Across", -11, -0.2f, 11, 0.2f);
    nav.rebuildNow();
    std::vector<Vec3> corners;
    bool partial = false;
    ASSERT_TRUE(nav.findPath(Vec3(0, 0, -5), Vec3(0, 0, 5), corners, &partial));
    EXPECT_TRUE(partial);
    EXPECT_LT(corners.back().z, 0.0f);  // it ends on the near side of the wall
}

TEST_F(NavScene, TheObstaclesTopAndInsideAreNotWalkable) {
    floor("Floor", 0, 0, 20, 20);
    wall("Block", -3, -3, 3, 3);
    nav.rebuildNow();
    Vec3 onMesh;
    EXPECT_FALSE(nav.samplePosition(Vec3(0, 0, 0), 1, 3, onMesh));  // on the ground inside it
    EXPECT_FALSE(nav.samplePosition(Vec3(0, 2, 0), 1, 1, onMesh));  // on its top
    EXPECT_TRUE(nav.samplePosition(Vec3(0, 0, 5), 1, 1, onMesh));
}

TEST_F(NavScene, GroundPlacedLaterExtendsTheMeshWhereItLies) {
    NavSurface& first = floor("Near", 0, 0, 10, 10);
    nav.rebuildNow();
    const int tilesBefore = nav.tileCount();
    const uint64_t builtBefore = nav.tilesBuilt();
    ASSERT_GT(tilesBefore, 0);
    Vec3 onMesh;
    EXPECT_FALSE(nav.samplePosition(Vec3(200, 0, 200), 1, 1, onMesh));

    // Far away: only the tiles under the new ground are cut, the first ground's stay as they were.
    floor("Far", 200, 200, 10, 10);
    step();
    EXPECT_TRUE(nav.samplePosition(Vec3(200, 0, 200), 1, 1, onMesh));
    EXPECT_TRUE(nav.samplePosition(Vec3(0, 0, 0), 1, 1, onMesh));
    const int farTiles = nav.tileCount() - tilesBefore;
    EXPECT_EQ(nav.tilesBuilt() - builtBefore, static_cast<uint64_t>(farTiles));

    // Ground that moves takes its mesh with it; ground that goes takes it away.
    first.transform().setPosition(Vec3(-100, 0, 0));
    step();
    EXPECT_FALSE(nav.samplePosition(Vec3(0, 0, 0), 1, 1, onMesh));
    EXPECT_TRUE(nav.samplePosition(Vec3(-100, 0, 0), 1, 1, onMesh));
    first.gameObject().setActive(false);
    step();
    EXPECT_FALSE(nav.samplePosition(Vec3(-100, 0, 0), 1, 1, onMesh));
    EXPECT_EQ(nav.tileCount(), farTiles);
}

TEST_F(NavScene, AnAgentWalksOntoGroundJoinedToItsOwn) {
    floor("Pavement", 0, 0, 4, 10);
    NavMeshAgent& a = agent("Walker", Vec3(0, 0, -3));
    a.setDestination(Vec3(0, 0, 12));
    stepFor(0.5f);
    EXPECT_NE(a.pathStatus(), NavPathStatus::Complete);  // the far end is off the mesh yet
    // The forecourt arrives, end to end with the pavement, a kerb (0.12) lower.
    floor("Forecourt", 0, 12, 4, 14, -0.12f);
    a.setDestination(Vec3(0, 0, 12));
    EXPECT_TRUE(walkUntilArrived(10, a));
    // Heights are the mesh's: rounded up to the cell height (0.1), then within 0.1 of that.
    EXPECT_NEAR(at(a).y, -0.12f, 0.2f);
}
