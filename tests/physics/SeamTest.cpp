// Bodies driven over a road of static boxes laid end to end: the joins between the boxes ride as flat
// as the boxes' tops, for wheels, boxes and capsules, while a kerb or the end of the road still acts.
#include <algorithm>
#include <cmath>
#include <ostream>

#include "PhysicsScene.h"

namespace physics_test {
namespace {

constexpr float kSegmentLength = 20;  // units along z, as the game's road segments
constexpr int kSegments = 20;
constexpr float kSpeed = 40;          // units per second
constexpr float kBand = 0.03f;        // how far a body riding a flat road may stray from its height (units)

/// Keeps its body moving over the ground at a set speed (units per second, world x and z), as the
/// game's drive does, and counts the body's touches: every collider of the body reports to its object.
class Drive : public Behaviour {
public:
    Rigidbody* body = nullptr;
    Vec3 speed{0, 0, 0};
    int touching = 0;

    void OnPhysicsStep() override {
        Vec3 v = body->velocity();
        body->setVelocity(Vec3(speed.x, v.y, speed.z));
    }
    void OnCollisionEnter(const Collision&) override { ++touching; }
    void OnCollisionExit(const Collision&) override { --touching; }
};

/// Counts the touches of one collider's own object (a wheel).
class TouchCount : public Behaviour {
public:
    int touching = 0;
    void OnCollisionEnter(const Collision&) override { ++touching; }
    void OnCollisionExit(const Collision&) override { --touching; }
};

/// What happened to a driven body after it first settled: its lowest and highest height, and the
/// steps in which none of its colliders touched anything.
struct Ride {
    float lowest = 1e9f, highest = -1e9f;
    int airborneSteps = 0;
    float airborneAtZ = 0;
    float endZ = 0;
};

class Seams : public PhysicsScene {
protected:
    /// `count` road boxes 14.2 wide and 0.4 thick, their tops at y = `top`, end to end from z = `start` on.
    void layRoad(int count, float start = 0, float top = 0) {
        for (int i = 0; i < count; ++i)
            staticBox("Road", Vec3(0, top - 0.2f, start + kSegmentLength * (i + 0.5f)), Vec3(14.2f, 0.4f, kSegmentLength));
    }

    /// The game's van in outline: 1200 kg, a capsule along z high on the body, four frictionless
    /// sphere wheels of radius 0.42 whose bottoms are the body's origin.
    Rigidbody& van(Vec3 at) {
        GameObject& root = object("Van", at);
        auto& hull = root.addComponent<CapsuleCollider>();
        hull.setRadius(0.85f);
        hull.setHeight(4.6f);
        hull.setDirection(2);
        hull.setCenter(Vec3(0, 1.4f, 0));
        Rigidbody& rb = root.addComponent<Rigidbody>();
        rb.setMass(1200);
        rb.setAngularDrag(1.5f);
        for (float x : {-0.9f, 0.9f})
            for (float z : {-1.45f, 1.45f}) {
                GameObject& wheel = object("Wheel", Vec3(x, 0.42f, z), &root.transform());
                auto& sphere = wheel.addComponent<SphereCollider>();
                sphere.setRadius(0.42f);
                sphere.setFriction(0);
            }
        rb.setCenterOfMass(Vec3(0, 0.3f, 0));
        return rb;
    }
    /// A 2 x 1 x 4 crate whose bottom is the body's origin, turned by `yaw` degrees about y.
    Rigidbody& crate(Vec3 at, float yaw = 0) {
        GameObject& o = object("Crate", at);
        o.transform().setEulerAngles(Vec3(0, yaw, 0));
        auto& box = o.addComponent<BoxCollider>();
        box.setSize(Vec3(2, 1, 4));
        box.setCenter(Vec3(0, 0.5f, 0));
        box.setFriction(0);
        Rigidbody& rb = o.addComponent<Rigidbody>();
        rb.setMass(300);
        return rb;
    }
    /// A capsule of radius 0.4 lying along z, its bottom at the body's origin.
    Rigidbody& pipe(Vec3 at) {
        GameObject& o = object("Pipe", at);
        auto& capsule = o.addComponent<CapsuleCollider>();
        capsule.setRadius(0.4f);
        capsule.setHeight(3);
        capsule.setDirection(2);
        capsule.setCenter(Vec3(0, 0.4f, 0));
        capsule.setFriction(0);
        Rigidbody& rb = o.addComponent<Rigidbody>();
        rb.setMass(200);
        return rb;
    }

    /// Lets `rb` settle where it stands, then drives it at kSpeed along z until its origin passes
    /// `untilZ` (or `seconds` are up). `eachStep` runs after every driven step.
    template <class F> Ride drive(Rigidbody& rb, float untilZ, float seconds, F eachStep) {
        Drive& d = rb.gameObject().addComponent<Drive>();
        d.body = &rb;
        stepFor(0.5f);
        Ride ride;
        d.speed = Vec3(0, 0, kSpeed);
        for (int i = 0; i < static_cast<int>(seconds / kStep) && rb.position().z < untilZ; ++i) {
            step();
            float y = rb.position().y;
            ride.lowest = std::min(ride.lowest, y);
            ride.highest = std::max(ride.highest, y);
            if (d.touching <= 0 && ride.airborneSteps++ == 0) ride.airborneAtZ = rb.position().z;
            eachStep();
        }
        ride.endZ = rb.position().z;
        return ride;
    }
    Ride drive(Rigidbody& rb, float untilZ, float seconds = 15) {
        return drive(rb, untilZ, seconds, [] {});
    }
};

// At 40 units/s a body moves 0.8 units a step, and 25 steps span a segment: it meets every seam at the
// same point of a step. Rides start at several points of a step, so each way of meeting a seam is tried.
constexpr float kStartOffsets[] = {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f};

enum class Rider { FourSphereWheels, Box, BoxTurnedAcrossTheSeams, Capsule };

void PrintTo(Rider r, std::ostream* os) {
    const char* names[] = {"four sphere wheels", "a box", "a box turned across the seams", "a capsule"};
    *os << names[static_cast<int>(r)];
}

class SeamsForEveryShape : public Seams, public ::testing::WithParamInterface<Rider> {
protected:
    Rigidbody& rider(Rider r, Vec3 at) {
        switch (r) {
            case Rider::FourSphereWheels: return van(at);
            case Rider::Box: return crate(at);
            case Rider::BoxTurnedAcrossTheSeams: return crate(at, 30);
            case Rider::Capsule: return pipe(at);
        }
        return van(at);
    }
};

TEST_P(SeamsForEveryShape, StaysOnTheRoadAcrossEverySeam) {
    layRoad(kSegments);
    const float end = kSegmentLength * kSegments - 10;
    for (float offset : kStartOffsets) {
        SCOPED_TRACE("start offset " + std::to_string(offset));
        Rigidbody& rb = rider(GetParam(), Vec3(0, 0.02f, 5 + offset));
        Ride ride = drive(rb, end);
        ASSERT_GT(ride.endZ, end) << "it drove the whole road";
        EXPECT_EQ(ride.airborneSteps, 0) << "first in the air at z = " << ride.airborneAtZ;
        EXPECT_GT(ride.lowest, -kBand);
        EXPECT_LT(ride.highest, kBand);
        EXPECT_LT(std::fabs(rb.position().x), 0.1f) << "and kept its line";
        engine.destroyImmediate(rb.gameObject());
    }
}

std::string riderName(const ::testing::TestParamInfo<Rider>& info) {
    const char* names[] = {"FourSphereWheels", "Box", "BoxTurnedAcrossTheSeams", "Capsule"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Riders, SeamsForEveryShape,
                         ::testing::Values(Rider::FourSphereWheels, Rider::Box, Rider::BoxTurnedAcrossTheSeams,
                                           Rider::Capsule),
                         riderName);

// Every wheel touches a segment at every step: at a seam it touches the next one, or both, but never
// neither (a road detector per wheel never sees it leave the road).
TEST_F(Seams, EachWheelTouchesASegmentAtEveryStepAcrossTheSeams) {
    layRoad(kSegments);
    for (float offset : kStartOffsets) {
        SCOPED_TRACE("start offset " + std::to_string(offset));
        Rigidbody& rb = van(Vec3(0, 0.02f, 5 + offset));
        std::vector<TouchCount*> wheels;
        for (Transform* w : rb.transform().children()) wheels.push_back(&w->gameObject().addComponent<TouchCount>());
        int off = 0, both = 0;
        float offAtZ = 0;
        Ride ride = drive(rb, kSegmentLength * kSegments - 10, 15, [&] {
            for (TouchCount* w : wheels) {
                if (w->touching < 1 && off++ == 0) offAtZ = rb.position().z;
                both += w->touching > 1;
                EXPECT_LE(w->touching, 2);
            }
        });
        EXPECT_GT(ride.endZ, 300);
        EXPECT_EQ(off, 0) << "a wheel touched no segment, first at z = " << offAtZ;
        EXPECT_LT(both, 4 * (kSegments - 1)) << "two segments at once: only now and then at a seam";
        engine.destroyImmediate(rb.gameObject());
    }
}

// Boxes laid with a small gap or a little out of level still make one road.
struct Misfit {
    const char* name;
    const char* what;
    float gap;   // between the fifth segment and the sixth (units along z)
    float rise;  // of the sixth segment on (units)
};

class SeamsOutOfLine : public Seams, public ::testing::WithParamInterface<Misfit> {};

void PrintTo(const Misfit& m, std::ostream* os) { *os << m.what; }

TEST_P(SeamsOutOfLine, RideAsFlat) {
    const Misfit& m = GetParam();
    layRoad(5);
    layRoad(10, 5 * kSegmentLength + m.gap, m.rise);
    for (float offset : kStartOffsets) {
        SCOPED_TRACE("start offset " + std::to_string(offset));
        Rigidbody& rb = van(Vec3(0, 0.02f, 5 + offset));
        Ride ride = drive(rb, 250);
        ASSERT_GT(ride.endZ, 250);
        EXPECT_EQ(ride.airborneSteps, 0) << "first in the air at z = " << ride.airborneAtZ;
        EXPECT_GT(ride.lowest, std::min(0.0f, m.rise) - kBand);
        EXPECT_LT(ride.highest, std::max(0.0f, m.rise) + kBand);
        EXPECT_NEAR(rb.position().y, m.rise, 0.005f) << "on the far segments";
        engine.destroyImmediate(rb.gameObject());
    }
}

INSTANTIATE_TEST_SUITE_P(Joins, SeamsOutOfLine,
                         ::testing::Values(Misfit{"Gap", "a gap of 1.5 cm", 0.015f, 0},
                                           Misfit{"StepUp", "a step up of 1 cm", 0, 0.01f},
                                           Misfit{"StepDown", "a step down of 1 cm", 0, -0.01f}),
                         [](const ::testing::TestParamInfo<Misfit>& info) { return std::string(info.param.name); });

// A kerb standing on the road has real edges: a van running into it at speed is thrown off the road.
TEST_F(Seams, AKerbAcrossTheRoadStillThrowsTheVan) {
    layRoad(kSegments);
    staticBox("Kerb", Vec3(0, 0.075f, 100), Vec3(14.2f, 0.15f, 0.6f));
    Rigidbody& rb = van(Vec3(0, 0.02f, 5));
    Ride ride = drive(rb, 150, 4);
    EXPECT_GT(ride.highest, 0.3f);
    EXPECT_GT(ride.airborneSteps, 5);
    EXPECT_GT(ride.airborneAtZ, 95);
}

// The last segment's end face has nothing beside it: the van runs off the end and falls.
TEST_F(Seams, TheEndOfTheRoadIsStillAnEdge) {
    layRoad(5);
    Rigidbody& rb = van(Vec3(0, 0.02f, 5));
    Ride ride = drive(rb, 5 * kSegmentLength + 40, 6);
    EXPECT_LT(ride.highest, kBand) << "flat up to the end";
    EXPECT_LT(rb.position().y, -1) << "then down";
    EXPECT_GT(ride.airborneAtZ, 5 * kSegmentLength - 2);
}

}  // namespace
}  // namespace physics_test
