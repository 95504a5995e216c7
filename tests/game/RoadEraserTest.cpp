// The eraser behind the vehicle: where it goes, what each collider entering it loses, and that it
// stops removing once the store is placed. The last test runs real physics: a kinematic trigger
// swept along a laid road notices the static segments and scenery, however far a frame carries it.
#include <gtest/gtest.h>

#include "engine/content/Instantiate.h"
#include "engine/content/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "road/RoadEraser.h"
#include "road/RoadGeneratorDynamic.h"
#include "tests/game/RoadWorld.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using roadtest::RoadWorld;

// Checks what the road eraser removes, first by calling OnTriggerEnter by hand and at the end
// through real physics. The helpers build a road with a fixed number of segments, an eraser and
// small tagged object trees. A road segment is switched off and returned to the generator's pool,
// from which Spawn can lay it again, while scenery, peeps and cars are destroyed. The eraser takes
// its place from the vehicle in each frame, so the tests set the vehicle's position and run a
// frame before they look at it.
RoadGeneratorDynamic& addRoad(RoadWorld& w, int segments, const char* segmentTemplate = "Segment") {
    return w.add<RoadGeneratorDynamic>("RoadGenerator", {0, 0, 0}, [&](RoadGeneratorDynamic& g) {
        g.initialSpawnCount = segments;
        g.roadOffset = 20;
        g.roadPrefab = engine::TemplateRef(segmentTemplate);
        g.storePrefab = engine::TemplateRef("Store");
        // Far beyond the z of 5000 at which these tests put the vehicle, so that no store comes up
        // by distance.
        g.storeSpawnDistance = 100000;
        g.spawnDistance = 0;  // only the initial segments
    });
}

// This eraser gets no collider or body of its own, so physics reports nothing to it and the tests
// decide what enters.
RoadEraser& addEraser(RoadWorld& w, const Vec3& at) {
    return w.add<RoadEraser>("RoadEraser", at, [](RoadEraser&) {});
}

// Without a parent the object becomes a root. The tag is what the eraser judges it by.
GameObject& object(RoadWorld& w, const char* name, const char* tag, GameObject* parent) {
    GameObject& o = w.engine.createObject(name, parent ? &parent->transform() : nullptr);
    o.setTag(tag);
    return o;
}

engine::Collider& colliderOn(GameObject& o) { return o.addComponent<engine::BoxCollider>(); }

TEST(RoadEraser, TrailsTheVehicleAlongZAndKeepsItsOwnXAndY) {
    RoadWorld w;
    w.vehicle->setPosition({2, 1, 40});
    RoadEraser& eraser = addEraser(w, {5, -3, 0});
    w.frame();
    EXPECT_EQ(eraser.player.get(), w.hub->playerController.get());
    // The eraser keeps 135 units behind: the vehicle at z 40 puts it at -95. The vehicle's x and y
    // of 2 and 1 have no effect.
    EXPECT_EQ(eraser.transform().position(), Vec3(5, -3, 40 - 135));
    w.vehicle->setPosition({-4, 9, 300});
    w.frame();
    EXPECT_EQ(eraser.offsetVector, Vec3(5, -3, 300 - 135));
    EXPECT_EQ(eraser.transform().position(), eraser.offsetVector);
}

// One chain of three objects and what should become of each. The tags are those of the root, the
// model under it and the object with the collider.
struct EraseCase {
    const char* what;
    const char* grandparentTag;
    const char* parentTag;
    const char* tag;
    bool parentReleased;       // handed to the pool (switched off)
    bool grandparentDestroyed;
    bool hitDestroyed;
};

// The tests inside OnTriggerEnter are independent: one collider can meet several, as the road
// under a car does, which is both released and destroyed.
TEST(RoadEraser, EveryMatchingTestActsOnTheColliderThatEntered) {
    const EraseCase cases[] = {
        {"road collider: its parent goes back to the pool", "Untagged", "Untagged", "Road", true, false, false},
        {"scenery is destroyed", "Untagged", "Untagged", "Enviro", false, false, true},
        {"a peep is destroyed", "Untagged", "Untagged", "Peep", false, false, true},
        {"a collider under a car model: the car's root goes", "Untagged", "Car", "Untagged", false, true, false},
        {"scenery under a car: both", "Untagged", "Car", "Enviro", false, true, true},
        {"road under a car: released and the root destroyed", "Untagged", "Car", "Road", true, true, false},
        {"the car tag on the collider itself is not enough", "Untagged", "Untagged", "Car", false, false, false},
        {"the player is left alone", "Untagged", "Untagged", "Player", false, false, false},
        {"a wheel is left alone", "Car", "Player", "Wheel", false, false, false},
    };
    for (const EraseCase& c : cases) {
        SCOPED_TRACE(c.what);
        RoadWorld w;
        w.vehicle->setPosition({0, 0, 5000});
        // No segments are laid, so the pool count below comes only from the parent released in
        // this case.
        RoadGeneratorDynamic& road = addRoad(w, 0);
        RoadEraser& eraser = addEraser(w, {0, 0, 0});
        // The frame lets the eraser find the hub's objects before a collider is handed to it.
        w.frame();

        GameObject& grandparent = object(w, "Root", c.grandparentTag, nullptr);
        GameObject& parent = object(w, "Model", c.parentTag, &grandparent);
        GameObject& hit = object(w, "Hit", c.tag, &parent);
        engine::Collider& collider = colliderOn(hit);
        eraser.OnTriggerEnter(collider);

        EXPECT_EQ(!parent.activeSelf(), c.parentReleased);
        EXPECT_EQ(road.segmentsPooled(), c.parentReleased ? 1u : 0u);
        // Read without running another frame, while the objects marked for destruction still
        // exist.
        EXPECT_EQ(grandparent.isDestroying(), c.grandparentDestroyed);
        EXPECT_EQ(parent.isDestroying(), c.grandparentDestroyed);  // scenery and peeps lose only their own object
        // The object goes either for its own tag or along with the root above it.
        EXPECT_EQ(hit.isDestroying(), c.hitDestroyed || c.grandparentDestroyed);
    }
}

TEST(RoadEraser, AReleasedSegmentIsLaidAgainAhead) {
    RoadWorld w;
    w.vehicle->setPosition({0, 0, 5000});
    RoadGeneratorDynamic& road = addRoad(w, 2);
    RoadEraser& eraser = addEraser(w, {0, 0, 0});
    w.frame();
    // Kept as a pointer, so that the checks below show this same object coming back and not a new
    // one.
    GameObject* first = &road.transform().child(0)->gameObject();
    GameObject& surface = first->transform().find("Surface")->gameObject();
    eraser.OnTriggerEnter(colliderOn(surface));
    EXPECT_FALSE(first->activeSelf());
    road.Spawn();
    EXPECT_TRUE(first->activeSelf());
    // The two initial segments lie at 0 and 20, so the next place is 40, even though the segment
    // at 0 has been taken away.
    EXPECT_EQ(first->transform().position().z, 40);
}

TEST(RoadEraser, RemovesNothingOnceTheStoreIsPlaced) {
    RoadWorld w;
    w.vehicle->setPosition({0, 0, 5000});
    RoadGeneratorDynamic& road = addRoad(w, 1);
    RoadEraser& eraser = addEraser(w, {0, 0, 0});
    w.frame();
    // Called after the frame, so the eraser is already running when the finish begins.
    w.hub->PrepareForFinish();

    GameObject& segment = road.transform().child(0)->gameObject();
    GameObject& carRoot = object(w, "Car", "Untagged", nullptr);
    GameObject& carModel = object(w, "Model", "Car", &carRoot);
    GameObject& carCollider = object(w, "Collider", "Untagged", &carModel);
    GameObject& tree = object(w, "Tree", "Enviro", nullptr);
    GameObject& peep = object(w, "Peep", "Peep", nullptr);
    // Each of these would be removed in normal driving: the segment by its Road collider, the car
    // by the tag on its model, the tree and the peep by their own tags.
    for (GameObject* o : {&segment.transform().find("Surface")->gameObject(), &carCollider, &tree, &peep})
        eraser.OnTriggerEnter(colliderOn(*o));
    w.frame();

    EXPECT_TRUE(segment.activeSelf());
    EXPECT_EQ(road.segmentsPooled(), 0u);
    for (GameObject* o : {&carRoot, &tree, &peep}) EXPECT_FALSE(o->isDestroying()) << o->name();
}

TEST(RoadEraser, AKinematicTriggerSweptAlongTheRoadClearsWhatItPassesWhateverTheFrameTime) {
    // The templates below name BoxCollider in JSON, so the type must be in the registry before
    // they are instantiated.
    engine::registerPhysicsTypes(engine::Registry::global());
    struct Case {
        const char* what;
        float frameSeconds;
    };
    // At 40 units per second a frame of 0.1 s or more carries the 4-unit volume past a 0.6-unit trunk.
    const Case cases[] = {
        {"60 frames per second", 1.0f / 60.0f},
        {"8 frames per second", 0.125f},
        {"4 frames per second", 0.25f},
        {"the longest frame the engine counts", 1.0f / 3.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoadWorld w;
        // Two colliders sit in each segment, and only Surface is tagged Road, so the volume meets
        // a segment twice but may pool it only once. The surface is 20 long, the same as
        // roadOffset, so the segments join without gaps.
        w.files->set("mem/templates/SolidSegment.json", R"({"name": "SolidSegment", "children": [
            {"name": "Surface", "tag": "Road", "components": [
                {"type": "BoxCollider", "size": [14, 0.4, 20], "center": [0, -0.2, 0]}]},
            {"name": "Sidewalk", "tag": "RoadCollider", "position": [8.5, 0, 0], "components": [
                {"type": "BoxCollider", "size": [3, 0.5, 20]}]}]})");
        w.files->set("mem/templates/SolidTree.json", R"({"name": "SolidTree", "tag": "Enviro", "components": [
            {"type": "BoxCollider", "size": [0.6, 3, 0.6], "center": [0, 1.5, 0]}]})");
        w.content->open("mem", w.files);

        w.vehicle->setPosition({0, 0, 0});
        RoadGeneratorDynamic& road = addRoad(w, 10, "SolidSegment");  // 0 .. 180, each reaching 10 back
        // Trunks every 7 units from 5 to 61 (whatever the frame, some fall between two positions of
        // the volume), and one far ahead that it never reaches.
        std::vector<float> treeZ;
        // This gives nine trunks: 5, 12, 19 and so on up to 61.
        for (float z = 5; z < 62; z += 7) treeZ.push_back(z);
        treeZ.push_back(150);
        std::vector<Ref<GameObject>> trees;
        // x = 14 stands clear of the sidewalk, which ends at 10, and well inside the volume, which
        // reaches 45 to each side.
        for (float z : treeZ)
            trees.emplace_back(
                engine::instantiate(engine::TemplateRef("SolidTree"), Vec3(14, 0, z), engine::identityRotation()));
        GameObject& eraserObject = w.engine.buildObject("RoadEraser");
        // The place it would take behind a vehicle at z = 0, so the first frame brings no extra
        // jump.
        eraserObject.transform().setPosition({0, 0, -135});
        // Kinematic, so it goes where the eraser puts it and gravity does not pull it down.
        eraserObject.addComponent<engine::Rigidbody>().setKinematic(true);
        auto& trigger = eraserObject.addComponent<engine::BoxCollider>();
        trigger.setTrigger(true);
        // Only 4 deep along z. In the longest frame the volume moves 13.3 units, which leaves
        // about 9 between one position and the next, enough to hide a whole trunk.
        trigger.setSize({90, 30, 4});
        eraserObject.addComponent<RoadEraser>();
        w.engine.finishBuild(eraserObject);

        // The vehicle drives to z = 200 at 40 units per second.
        for (int i = 0; i < 1000 && w.vehicle->position().z < 200; ++i) {
            w.vehicle->setPosition(w.vehicle->position() + Vec3(0, 0, 40.0f * c.frameSeconds));
            w.frame(c.frameSeconds);
        }
        // The volume's front has come to 67 (a little further with the longest frames): it has
        // reached into the segments laid at 0 .. 60 and passed every trunk up to 61.
        const float front = eraserObject.transform().position().z + 2;
        ASSERT_GE(front, 67 - 1e-3f);
        // Rounding may cost one more frame before the vehicle reaches 200. With the longest frame
        // that adds 13.3 and gives 80.3, still under the limit.
        ASSERT_LT(front, 81);
        size_t reached = 0;
        // Counted from the real front, as the result depends on it: at 67 the segments 0 to 60 are
        // reached, four of them, but at 80.3 the one at 80, which begins at 70, is reached too.
        for (int k = 0; k < 10; ++k) reached += 20 * k - 10 <= front ? 1 : 0;
        EXPECT_EQ(road.segmentsPooled(), reached);
        EXPECT_EQ(road.segmentsActive(), 10 - reached);
        for (size_t i = 0; i < trees.size(); ++i)
            EXPECT_EQ(static_cast<bool>(trees[i]), treeZ[i] - 0.3f > front) << "the trunk at z " << treeZ[i];
    }
}

}  // namespace
