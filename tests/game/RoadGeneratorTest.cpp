// Road laying: the lay point, the distance test, the store at the level's end, the segment pool.
#include <algorithm>

#include <gtest/gtest.h>

#include "road/RoadGeneratorDynamic.h"
#include "tests/game/RoadWorld.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using roadtest::RoadWorld;

struct RoadSetup {
    Vec3 start{0, 0, 0};
    float spawnDistance = 100;
    int initialSpawnCount = 0;
    float roadOffset = 20;
    float storeSpawnDistance = 10000;
};

RoadGeneratorDynamic& addRoad(RoadWorld& w, const RoadSetup& s) {
    return w.add<RoadGeneratorDynamic>("RoadGenerator", s.start, [&](RoadGeneratorDynamic& g) {
        g.spawnDistance = s.spawnDistance;
        g.initialSpawnCount = s.initialSpawnCount;
        g.roadOffset = s.roadOffset;
        g.roadPrefab = engine::TemplateRef("Segment");
        g.storeSpawnDistance = s.storeSpawnDistance;
        g.storePrefab = engine::TemplateRef("Store");
    });
}

/// The generator's segments in use (active children), in the order they sit along z.
std::vector<GameObject*> activeSegments(RoadGeneratorDynamic& g) {
    std::vector<GameObject*> out;
    for (engine::Transform* c : g.transform().children())
        if (c->gameObject().activeSelf()) out.push_back(&c->gameObject());
    std::sort(out.begin(), out.end(), [](GameObject* a, GameObject* b) {
        return a->transform().position().z < b->transform().position().z;
    });
    return out;
}

TEST(RoadGenerator, RegistersInTheHubWhenCreated) {
    RoadWorld w;
    RoadGeneratorDynamic& g = addRoad(w, {});
    EXPECT_EQ(w.hub->roadGenerator.get(), &g);
}

TEST(RoadGenerator, LaysTheInitialSegmentsEndToEndUnderItself) {
    RoadWorld w;
    w.vehicle->setPosition({0, 0, 500});  // far away: only the initial segments are laid
    RoadGeneratorDynamic& g = addRoad(w, {.start = {1, 2, -40}, .initialSpawnCount = 4});
    w.frame();

    auto segments = activeSegments(g);
    ASSERT_EQ(segments.size(), 4u);
    for (size_t k = 0; k < segments.size(); ++k) {
        EXPECT_EQ(segments[k]->transform().parent(), &g.transform());
        EXPECT_EQ(segments[k]->transform().position(), Vec3(1, 2, -40 + 20.0f * static_cast<float>(k)));
        ASSERT_NE(segments[k]->transform().find("Surface"), nullptr);
    }
    EXPECT_EQ(g.newSpawnPos, Vec3(1, 2, 40));
    EXPECT_EQ(g.segmentsActive(), 4u);
    EXPECT_EQ(g.segmentsPooled(), 0u);
}

TEST(RoadGenerator, KeepsTheTemplatesRotation) {
    RoadWorld w;
    w.files->set("mem/templates/Segment.json",
                 R"({"name": "Segment", "rotation": [0, 90, 0], "children": [ {"name": "Surface", "tag": "Road"} ]})");
    w.content->open("mem", w.files);
    w.vehicle->setPosition({0, 0, 500});
    RoadGeneratorDynamic& g = addRoad(w, {.initialSpawnCount = 2});
    w.frame();
    for (GameObject* s : activeSegments(g)) {
        Vec3 forward = s->transform().forward();
        EXPECT_NEAR(forward.x, 1, 1e-5f);
        EXPECT_NEAR(forward.z, 0, 1e-5f);
    }
}

TEST(RoadGenerator, NoInitialSegmentsThenOnePerPassWhileTheVehicleIsNear) {
    RoadWorld w;
    w.vehicle->setPosition({0, 0, -150});  // out of reach at first
    RoadGeneratorDynamic& g = addRoad(w, {.initialSpawnCount = 0});
    w.frame();
    EXPECT_EQ(g.segmentsActive(), 0u);
    w.frames(3);
    EXPECT_EQ(g.segmentsActive(), 0u);

    w.vehicle->setPosition({0, 0, 0});  // the lay point is now 0 away, and stays within reach for 4 passes
    w.frames(3);
    EXPECT_EQ(g.segmentsActive(), 3u);
    w.frames(10);
    // Segments at 0, 20, ..., 80: the next lay point (100) is exactly spawnDistance away.
    EXPECT_EQ(g.segmentsActive(), 5u);
    EXPECT_EQ(g.newSpawnPos.z, 100);
}

TEST(RoadGenerator, TheFirstPassRunsInsideTheFirstFrame) {
    RoadWorld w;
    RoadGeneratorDynamic& g = addRoad(w, {.initialSpawnCount = 2});
    w.frame();
    EXPECT_EQ(g.segmentsActive(), 3u);  // two initial segments and the routine's first pass
}

struct DistanceCase {
    const char* what;
    Vec3 vehicle;  // the lay point is the origin, spawnDistance 100
    bool lays;
};

TEST(RoadGenerator, LaysOnlyWhileTheLayPointIsStrictlyCloserThanSpawnDistanceIn3D) {
    const DistanceCase cases[] = {
        {"exactly spawnDistance behind", {0, 0, -100}, false},
        {"just inside", {0, 0, -99.99f}, true},
        {"sideways offset adds to the distance", {60, 0, -80}, false},
        {"height adds to the distance", {0, 60, -80}, false},
        {"all three within reach", {40, 30, -80}, true},
        {"ahead of the lay point counts the same", {0, 0, 99.99f}, true},
    };
    for (const DistanceCase& c : cases) {
        SCOPED_TRACE(c.what);
        RoadWorld w;
        w.vehicle->setPosition(c.vehicle);
        RoadGeneratorDynamic& g = addRoad(w, {.initialSpawnCount = 0});
        w.frame();
        EXPECT_EQ(g.segmentsActive(), c.lays ? 1u : 0u);
    }
}

TEST(RoadGenerator, AVehicleFasterThanOneSegmentPerPassOutrunsTheRoad) {
    RoadWorld w;
    RoadGeneratorDynamic& g = addRoad(w, {.initialSpawnCount = 5});  // 0 .. 80; the lay point 100 is out of reach
    w.frame();
    ASSERT_EQ(g.segmentsActive(), 5u);
    for (int pass = 0; pass < 10; ++pass) {
        w.vehicle->setPosition(w.vehicle->position() + Vec3(0, 0, 50));  // 2.5 segments per pass
        w.frame();
    }
    // One segment per pass while in reach: the margin shrinks by 30 a pass until the lay point
    // (200) is spawnDistance behind the vehicle (300); from then on nothing is laid.
    EXPECT_EQ(g.segmentsActive(), 10u);
    EXPECT_EQ(g.newSpawnPos.z, 200);
}

struct StoreCase {
    const char* what;
    int initialSpawnCount;
    float storeSpawnDistance;
    size_t segments;   // laid in all
    float storeZ;      // where the next segment would have gone
};

TEST(RoadGenerator, PlacesTheStoreWhereTheNextSegmentWouldHaveGone) {
    const StoreCase cases[] = {
        {"lay point reaches the length exactly", 0, 100, 5, 100},
        {"just past a lay point", 0, 100.5f, 6, 120},
        {"the initial segments already reach it", 8, 100, 8, 160},
        {"the initial segments end on it", 5, 100, 5, 100},
        {"a level of no length", 0, 0, 0, 0},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        RoadWorld w;
        RoadGeneratorDynamic& g =
            addRoad(w, {.spawnDistance = 1000, .initialSpawnCount = c.initialSpawnCount,
                        .storeSpawnDistance = c.storeSpawnDistance});
        w.frames(20);
        EXPECT_EQ(g.segmentsActive(), c.segments);
        auto stores = w.roots("Store");
        ASSERT_EQ(stores.size(), 1u);
        EXPECT_EQ(stores[0]->transform().position(), Vec3(0, 0, c.storeZ));
        EXPECT_EQ(stores[0]->transform().rotation(), engine::identityRotation());
        EXPECT_TRUE(w.hub->storeSpawned);
        EXPECT_EQ(w.log.count("PrepareForFinish"), 1u);
    }
}

TEST(RoadGenerator, TheStoreComesInsideTheFirstFrameWhenTheInitialSegmentsReachTheLength) {
    RoadWorld w;
    w.vehicle->setPosition({0, 0, 5000});  // out of reach: only the first frame's work counts
    RoadGeneratorDynamic& g = addRoad(w, {.initialSpawnCount = 3, .storeSpawnDistance = 40});
    w.frame();
    EXPECT_EQ(g.segmentsActive(), 3u);
    ASSERT_EQ(w.roots("Store").size(), 1u);
    EXPECT_EQ(w.roots("Store")[0]->transform().position().z, 60);
    EXPECT_TRUE(w.hub->storeSpawned);
}

TEST(RoadGenerator, LaysNothingMoreOnceTheStoreIsPlaced) {
    RoadWorld w;
    RoadGeneratorDynamic& g = addRoad(w, {.spawnDistance = 1000, .storeSpawnDistance = 60});
    w.frames(5);
    ASSERT_EQ(w.roots("Store").size(), 1u);
    size_t laid = g.segmentsActive();
    w.vehicle->setPosition({0, 0, 60});
    w.frames(30);
    EXPECT_EQ(g.segmentsActive(), laid);
    EXPECT_EQ(w.roots("Store").size(), 1u);
    EXPECT_EQ(w.log.count("PrepareForFinish"), 1u);
    EXPECT_TRUE(w.hub->storeSpawned);  // and it stays set frame after frame
}

TEST(RoadGenerator, AReleasedSegmentIsSwitchedOffKeptUnderTheGeneratorAndLaidAgain) {
    RoadWorld w;
    w.vehicle->setPosition({0, 0, 5000});
    RoadGeneratorDynamic& g = addRoad(w, {.initialSpawnCount = 3});
    w.frame();
    GameObject* first = activeSegments(g).front();
    size_t objects = w.engine.objectCount();

    g.DeSpawn(*first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(first->transform().parent(), &g.transform());
    EXPECT_EQ(g.segmentsActive(), 2u);
    EXPECT_EQ(g.segmentsPooled(), 1u);

    g.Spawn();  // reuses the idle segment at the lay point
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->transform().position(), Vec3(0, 0, 60));
    EXPECT_EQ(w.engine.objectCount(), objects);
    EXPECT_EQ(g.segmentsPooled(), 0u);
}

TEST(RoadGenerator, APoolHoldingTwoHundredIdleSegmentsDestroysTheNextOneReleased) {
    RoadWorld w;
    w.vehicle->setPosition({0, 0, -100000});
    RoadGeneratorDynamic& g = addRoad(w, {.initialSpawnCount = 201, .roadOffset = 1});
    w.frame();
    auto segments = activeSegments(g);
    ASSERT_EQ(segments.size(), 201u);
    for (size_t i = 0; i < 200; ++i) g.DeSpawn(*segments[i]);
    EXPECT_EQ(g.segmentsPooled(), RoadGeneratorDynamic::kMaxIdleSegments);

    engine::Ref<GameObject> last(segments[200]);
    g.DeSpawn(*segments[200]);
    EXPECT_EQ(g.segmentsPooled(), 200u);
    EXPECT_EQ(g.segmentsActive(), 0u);
    EXPECT_TRUE(last->isDestroying());
    w.frame();  // destruction takes effect at the end of the frame
    EXPECT_FALSE(last);
}

// Content cannot give these values (the launch check refuses them); code that sets them meets the
// same bounds, so no loop of the generator runs away.
TEST(RoadGenerator, CountsAndRoomSetByCodeStayWithinTheContentBounds) {
    RoadWorld w;
    w.vehicle->setPosition({0, 0, -100000});
    RoadGeneratorDynamic& g = addRoad(w, {.initialSpawnCount = 4000, .roadOffset = 1});
    g.poolCapacity = 2147483647;  // room for 2^31 idle segments would be asked for at the first frame
    w.frame();
    EXPECT_EQ(g.segmentsActive(), static_cast<size_t>(RoadGeneratorDynamic::kMaxInitialSpawnCount));
    EXPECT_EQ(g.segmentsPooled(), 0u);
}

TEST(RoadGenerator, ALayPointThatCannotMoveLaysNothingMore) {
    RoadWorld w;
    w.vehicle->setPosition({0, 0, 0});  // right at the lay point: every pass would lay one more
    RoadGeneratorDynamic& g = addRoad(w, {.initialSpawnCount = 2, .roadOffset = 0});
    w.frames(50);
    EXPECT_EQ(g.segmentsActive(), 2u) << "only the first frame's segments, both at the start";
}

}  // namespace
