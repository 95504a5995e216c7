// Ray casts, sphere casts and overlaps: what they hit, with and without layer masks and triggers.
#include <algorithm>
#include <cmath>

#include "engine/physics/Queries.h"
#include "PhysicsScene.h"

namespace physics_test {
namespace {

// The two layers must differ, because the tests use a mask of one to shut out colliders on the
// other.
constexpr int kCarLayer = 8;
constexpr int kBodyLayer = 3;

// Lays out one lane along z at x = 0, with the trigger zone at z 4.5 to 5.5 and the car at 8 to
// 12, above a ground whose top is y = 0. The crate stands aside at x = 6. The expected distances
// and name lists below are worked out from these places, so moving or resizing anything here
// changes them.
class Queries : public PhysicsScene {
protected:
    GameObject* ground = nullptr;
    GameObject* car = nullptr;
    GameObject* zone = nullptr;
    Rigidbody* crate = nullptr;

    void SetUp() override {
        // The order of creation matters: the overlap tests compare whole lists and expect Ground
        // before Car and Car before Zone.
        ground = &staticBox("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
        car = &staticBox("Car", Vec3(0, 0.5f, 10), Vec3(2, 1, 4));  // front face at z = 8
        car->setLayer(kCarLayer);
        zone = &staticBox("Zone", Vec3(0, 0.5f, 5), Vec3(4, 1, 1));  // a trigger on the car layer, z 4.5..5.5
        zone->setLayer(kCarLayer);
        zone->getComponent<BoxCollider>()->setTrigger(true);
        // A body whose collider sits on a child object.
        GameObject& root = object("Crate", Vec3(6, 0.5f, 0));
        crate = &root.addComponent<Rigidbody>();
        // Kinematic, so the crate stays put in a test that steps the world.
        crate->setKinematic(true);
        GameObject& part = object("CratePart", Vec3(0), &root.transform());
        part.setLayer(kBodyLayer);
        // Left at its default size. The ray from z = -5 is expected to travel 4.5 to its face at z
        // = -0.5, so the default has to be one unit.
        part.addComponent<BoxCollider>();
    }
};

TEST_F(Queries, RaycastFindsTheFirstColliderThatPassesTheMaskAndTriggerRule) {
    struct Case {
        const char* what;
        // The direction need not have length one: the second case passes (0, 0, 2) and still
        // expects 4.5 in world units.
        Vec3 origin, direction;
        float distance;
        LayerMask mask;
        bool hitTriggers;
        const char* expected;  // object name, or nullptr for a miss
        float expectedDistance;
    };
    const LayerMask all = LayerMask::all(), carOnly = LayerMask::only(kCarLayer);
    // The distances follow from the layout: from z = 0 the zone's face is at 5 - 0.5 = 4.5 and the
    // car's at 10 - 2 = 8, so a ray of 7.9 falls just short. The ray that starts at the car's
    // centre has nothing behind the car to meet, so skipping the car must give a miss.
    const Case cases[] = {
        {"triggers are skipped by default", Vec3(0, 0.5f, 0), Vec3(0, 0, 1), 20, all, false, "Car", 8},
        {"unless asked for", Vec3(0, 0.5f, 0), Vec3(0, 0, 2), 20, all, true, "Zone", 4.5f},
        {"the mask keeps the car layer", Vec3(0, 0.5f, 0), Vec3(0, 0, 1), 20, carOnly, false, "Car", 8},
        {"a mask without it misses", Vec3(0, 0.5f, 0), Vec3(0, 0, 1), 20, LayerMask::only(kBodyLayer), false, nullptr, 0},
        {"too short", Vec3(0, 0.5f, 0), Vec3(0, 0, 1), 7.9f, all, false, nullptr, 0},
        {"down onto the ground", Vec3(2, 5, 2), Vec3(0, -1, 0), 10, all, false, "Ground", 5},
        {"the ground is not on the car layer", Vec3(2, 5, 2), Vec3(0, -1, 0), 10, carOnly, false, nullptr, 0},
        {"starting inside a collider ignores it", Vec3(0, 0.5f, 10), Vec3(0, 0, 1), 20, all, false, nullptr, 0},
        {"a body's child collider", Vec3(6, 0.5f, -5), Vec3(0, 0, 1), 10, all, false, "CratePart", 4.5f},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool found = raycast(c.origin, c.direction, c.distance, hit, c.mask, c.hitTriggers);
        ASSERT_EQ(found, c.expected != nullptr) << c.what;
        // An expected miss has no hit to look at, so the checks below are only for hits.
        if (!found) continue;
        EXPECT_EQ(hit.collider->gameObject().name(), c.expected) << c.what;
        EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f) << c.what;
        // The direction is normalized first, as one case's has length 2. Without that its expected
        // point would be at z = 9 instead of 4.5.
        EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * c.expectedDistance)), 0, 1e-3f)
            << c.what;
        EXPECT_NEAR(glm::dot(hit.normal, glm::normalize(c.direction)), -1, 1e-3f) << c.what << ": faces the ray";
    }
    RaycastHit hit;
    ASSERT_TRUE(raycast(Vec3(6, 0.5f, -5), Vec3(0, 0, 1), 10, hit));
    EXPECT_EQ(hit.rigidbody, crate);
    EXPECT_EQ(hit.transform, &crate->transform()) << "the body's transform, not the child's";
    ASSERT_TRUE(raycast(Vec3(2, 5, 2), Vec3(0, -1, 0), 10, hit));
    // A collider with no body gives a null rigidbody, and the transform is then that of its own
    // object.
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.transform, &ground->transform());
}

TEST_F(Queries, RaysMeetTheSurfaceOfLongBoxesSpheresAndCapsulesExactly) {
    // A road 780 units long, its top at y = 0, far from the fixture's colliders.
    staticBox("Long", Vec3(100, -0.2f, 390), Vec3(14.2f, 0.4f, 780));
    int misses = 0;
    float worst = 0, leastUp = 1;
    // About 570 rays fall from each height, spread over the road's whole length. Only the extremes
    // are kept, so a bad surface gives three failures rather than hundreds.
    for (float height : {0.05f, 2.0f, 50.0f})
        for (float z = 0.5f; z < 780; z += 1.37f) {
            RaycastHit hit;
            // A hit on some other collider counts as a miss too.
            if (!raycast(Vec3(101.3f, height, z), Vec3(0, -1, 0), 100, hit) || hit.collider->gameObject().name() != "Long") {
                ++misses;
                continue;
            }
            // The top is at y = 0, so the right distance equals the starting height.
            worst = std::max(worst, std::fabs(hit.distance - height));
            leastUp = std::min(leastUp, hit.normal.y);
        }
    EXPECT_EQ(misses, 0) << "none goes through";
    EXPECT_LT(worst, 1e-4f) << "each meets the top";
    EXPECT_GT(leastUp, 0.9999f) << "and sees it facing up";

    // A ball, and a capsule turned 30 degrees on a body: rays at their centres from all round.
    GameObject& ball = object("BallSphere", Vec3(200, 5, 0));
    ball.addComponent<SphereCollider>().setRadius(0.5f);
    GameObject& holder = object("Holder", Vec3(220, 5, 0));
    holder.addComponent<Rigidbody>().setKinematic(true);
    GameObject& rod = object("Rod", Vec3(0), &holder.transform());
    rod.transform().setEulerAngles(Vec3(0, 0, 30));
    auto& capsule = rod.addComponent<CapsuleCollider>();
    capsule.setRadius(0.4f);
    capsule.setHeight(3);  // cap centres 1.1 from the middle along the turned y axis
    // Turned 30 degrees about z, the axis stays in the xy plane. The last ray below relies on this
    // when it shifts along z.
    const Vec3 rodAxis = rod.transform().up();
    for (int k = 0; k < 12; ++k) {
        SCOPED_TRACE(k);
        // 0.5236 is about pi / 6, so the twelve directions are 30 degrees apart, and the sine term
        // in y tilts some of them up or down.
        float a = 0.5236f * k;
        Vec3 around(std::cos(a), 0.3f * std::sin(2 * a), std::sin(a));
        around = glm::normalize(around);
        RaycastHit hit;
        ASSERT_TRUE(raycast(Vec3(200, 5, 0) + around * 7.0f, -around, 20, hit));
        EXPECT_EQ(hit.collider->gameObject().name(), "BallSphere");
        // The ray starts 7 from the centre and meets the surface one radius earlier: 7 - 0.5 =
        // 6.5.
        EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
        // Across the rod: perpendicular to its axis, at its middle.
        Vec3 across = glm::normalize(around - rodAxis * glm::dot(around, rodAxis));
        // Taking away the part of `around` that runs along the rod leaves a direction square to
        // it, so the ray meets the straight side at 7 - 0.4 = 6.6.
        ASSERT_TRUE(raycast(Vec3(220, 5, 0) + across * 7.0f, -across, 20, hit));
        EXPECT_EQ(hit.collider->gameObject().name(), "Rod");
        EXPECT_NEAR(hit.distance, 6.6f, 1e-4f);
        EXPECT_EQ(hit.transform, &holder.transform());
    }
    RaycastHit hit;
    ASSERT_TRUE(raycast(Vec3(220, 5, 0) + rodAxis * 6.0f, -rodAxis, 20, hit)) << "down the rod onto its cap";
    // From 6 out, the cap's centre is at 1.1 and its tip 0.4 further, which leaves 4.5.
    EXPECT_NEAR(hit.distance, 6.0f - 1.1f - 0.4f, 1e-4f);
    EXPECT_NEAR(glm::dot(hit.normal, rodAxis), 1, 1e-4f);
    // The shift of 0.45 is square to the rod and more than its radius of 0.4, so this parallel ray
    // has to miss.
    EXPECT_FALSE(raycast(Vec3(220, 5, 0) + rodAxis * 6.0f + Vec3(0, 0, 0.45f), -rodAxis, 20, hit)) << "past its side";
}

TEST_F(Queries, SphereCastSweepsItsRadiusAndSkipsWhatItStartsIn) {
    const LayerMask carOnly = LayerMask::only(kCarLayer);
    RaycastHit hit;
    ASSERT_TRUE(sphereCast(Vec3(0, 0.5f, 0), 0.5f, Vec3(0, 0, 1), hit, 20, carOnly));
    EXPECT_EQ(hit.collider->gameObject().name(), "Car");
    EXPECT_NEAR(hit.distance, 7.5f, 1e-2f) << "the centre stops one radius before the face";
    // The point lies on the car's face at z = 8, while the distance is how far the centre
    // travelled.
    EXPECT_NEAR(hit.point.z, 8, 1e-2f);

    // The car's side is at x = 1, 0.4 from the path at x = 1.4: a radius of 0.5 reaches it and 0.3
    // does not.
    EXPECT_TRUE(sphereCast(Vec3(1.4f, 0.5f, 0), 0.5f, Vec3(0, 0, 1), hit, 20, carOnly)) << "grazes the side";
    EXPECT_FALSE(sphereCast(Vec3(1.4f, 0.5f, 0), 0.3f, Vec3(0, 0, 1), hit, 20, carOnly)) << "a thinner one passes";
    EXPECT_FALSE(sphereCast(Vec3(0, 0.5f, 0), 0.5f, Vec3(0, 0, 1), hit, 20, LayerMask::only(kBodyLayer)));
    EXPECT_FALSE(sphereCast(Vec3(0, 0.5f, 0), 0.5f, Vec3(0, 0, 1), hit, 7, carOnly)) << "too short";

    // A car's look-ahead starts inside its own model: it finds the car ahead.
    GameObject& ahead = staticBox("Ahead", Vec3(0, 0.5f, 20), Vec3(2, 1, 4));
    ahead.setLayer(kCarLayer);
    // The sphere of radius 3 already overlaps Car, which spans z 8 to 12, so reporting what it
    // starts in would give Car. Ahead's near face is at z = 18, well within the 15 units of
    // travel.
    ASSERT_TRUE(sphereCast(Vec3(0, 1.5f, 10), 3, Vec3(0, 0, 1), hit, 15, carOnly));
    EXPECT_EQ(hit.collider->gameObject().name(), "Ahead");
}

TEST_F(Queries, OverlapSphereListsEveryColliderItTouchesOnce) {
    // Keeps order and repeats, so comparing the lists also catches a collider listed twice.
    auto names = [](const std::vector<Collider*>& found) {
        std::vector<std::string> n;
        for (Collider* c : found) n.push_back(c->gameObject().name());
        return n;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names(overlapSphere(Vec3(0, 0.5f, 10), 3)), (Names{"Ground", "Car"})) << "in the order they came";
    EXPECT_EQ(names(overlapSphere(Vec3(0, 0.5f, 10), 3, LayerMask::only(kCarLayer))), (Names{"Car"}));
    EXPECT_EQ(names(overlapSphere(Vec3(0, 0.5f, 5), 1, LayerMask::only(kCarLayer))), Names{}) << "the zone is a trigger";
    EXPECT_EQ(names(overlapSphere(Vec3(0, 0.5f, 5), 1, LayerMask::only(kCarLayer), true)), (Names{"Zone"}));
    // The car's back is at z = 12. A sphere of radius 1 at 13.2 reaches only 12.2, and at 12.9 it
    // reaches 11.9.
    EXPECT_EQ(names(overlapSphere(Vec3(0, 0.5f, 13.2f), 1, LayerMask::only(kCarLayer))), Names{}) << "just clear of the car's back";
    EXPECT_EQ(names(overlapSphere(Vec3(0, 0.5f, 12.9f), 1, LayerMask::only(kCarLayer))), (Names{"Car"}));
}

TEST_F(Queries, OverlapBoxListsEveryColliderInsideItsTurnedBoxOnce) {
    using Names = std::vector<std::string>;
    const LayerMask all = LayerMask::all(), carOnly = LayerMask::only(kCarLayer);
    // The quarter turn about y swaps the box's reach in x and z: centred at x = 3 it spans 2.5 to
    // 3.5 unturned but 0 to 6 turned, and so meets the car's side at x = 1.
    const Quat quarterTurn = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));
    struct Case {
        const char* what;
        Vec3 center, half;
        Quat rotation;
        LayerMask mask;
        bool hitTriggers;
        Names expected;
    };
    // Half sizes decide the close cases. Centred at y = 0.5, a half height of 0.4 stops at 0.1
    // above the ground, while 0.6 reaches down to -0.1. The gap box spans z 5.65 to 7.85, between
    // the zone's end at 5.5 and the car's face at 8. A half depth of zero is still a valid box and
    // finds what it cuts.
    const Case cases[] = {
        {"a long box above the ground: the car, not the trigger", Vec3(0, 0.5f, 8), Vec3(1, 0.4f, 7), identityRotation(),
         all, false, {"Car"}},
        {"with triggers, in the order they came", Vec3(0, 0.5f, 8), Vec3(1, 0.4f, 7), identityRotation(), all, true,
         {"Car", "Zone"}},
        {"down into the ground", Vec3(0, 0.5f, 8), Vec3(1, 0.6f, 7), identityRotation(), all, false, {"Ground", "Car"}},
        {"the mask keeps the car layer", Vec3(0, 0.5f, 8), Vec3(1, 0.6f, 7), identityRotation(), carOnly, false, {"Car"}},
        {"a slab of no depth inside the car", Vec3(0, 0.5f, 8.5f), Vec3(3, 0.2f, 0), identityRotation(), all, false,
         {"Car"}},
        {"the gap between the trigger and the car", Vec3(0, 0.5f, 6.75f), Vec3(3, 0.4f, 1.1f), identityRotation(), all,
         true, {}},
        {"beside the car, along the road", Vec3(3, 0.5f, 10), Vec3(0.5f, 0.4f, 3), identityRotation(), all, false, {}},
        {"the same box turned across the road", Vec3(3, 0.5f, 10), Vec3(0.5f, 0.4f, 3), quarterTurn, all, false,
         {"Car"}},
        {"a body's child collider", Vec3(6, 0.5f, 0), Vec3(0.2f, 0.2f, 0.2f), identityRotation(), all, false,
         {"CratePart"}},
    };
    for (const Case& c : cases) {
        Names found;
        for (Collider* col : overlapBox(c.center, c.half, c.rotation, c.mask, c.hitTriggers))
            found.push_back(col->gameObject().name());
        EXPECT_EQ(found, c.expected) << c.what;
    }
    EXPECT_TRUE(overlapBox(Vec3(0, 0.5f, 10), Vec3(-1, 1, 1)).empty()) << "an inside-out box holds nothing";
    // Comparisons with NaN are false, so a range test alone may not reject such a centre. The
    // answer must still be an empty list.
    EXPECT_TRUE(overlapBox(Vec3(0, NAN, 10), Vec3(1, 1, 1)).empty());
}

TEST_F(Queries, QueriesSeeCollidersMovedOrSwitchedOffSinceTheLastStep) {
    // One step first, so the changes below come after the world has already run with the old
    // layout. No step follows them, and the queries have to notice the changes themselves.
    step();
    const LayerMask carOnly = LayerMask::only(kCarLayer);
    car->transform().setPosition(Vec3(0, 0.5f, 30));
    RaycastHit hit;
    ASSERT_TRUE(raycast(Vec3(0, 0.5f, 0), Vec3(0, 0, 1), 40, hit, carOnly));
    // The car's near face is now at 30 - 2 = 28. An answer of 8 would come from its old place.
    EXPECT_NEAR(hit.distance, 28, 1e-3f);
    GameObject& spawned = staticBox("Spawned", Vec3(0, 0.5f, 15), Vec3(1, 1, 1));
    spawned.setLayer(kCarLayer);
    // The sphere spans z 13 to 17 and the car has moved away, so the new box is the only one it
    // can find.
    EXPECT_EQ(overlapSphere(Vec3(0, 0.5f, 15), 2, carOnly).size(), 1u) << "a collider made this frame counts";
    // Only the collider is switched off. Its object stays in the scene, yet the same query must
    // now come back empty.
    spawned.getComponent<BoxCollider>()->setEnabled(false);
    EXPECT_TRUE(overlapSphere(Vec3(0, 0.5f, 15), 2, carOnly).empty());
}

}  // namespace
}  // namespace physics_test
