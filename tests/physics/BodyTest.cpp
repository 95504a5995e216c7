// Rigid bodies: resting on the ground, force modes, drag, centre of mass, kinematic flag, bad input.
#include <cmath>

#include "engine/core/Log.h"
#include "PhysicsScene.h"

namespace physics_test {
namespace {

// Drives rigid bodies through short scripted scenes and checks their motion against values worked
// out by hand. The tests lay out boxes with the scene's helpers, set velocities, forces or flags,
// run frames with step or stepFor, and read back the body and, in places, its transform. A force
// shows in the velocity only once a step has run, so the order of call, step and read matters.
// Gravity stays on only in the drop and the kinematic test; the others switch it off so that what
// they apply is the sole cause of a change.
class Bodies : public PhysicsScene {};

TEST_F(Bodies, BoxDroppedOnTheGroundComesToRestOnIt) {
    // The box is 1 high and centred at -0.5, which puts its top at y = 0, so a crate with half
    // height 0.5 must come to rest with its centre at 0.5.
    staticBox("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    Rigidbody& rb = box("Crate", Vec3(0, 3, 0));
    stepFor(0.3f);
    EXPECT_LT(rb.velocity().y, -1) << "falls first";
    stepFor(3);
    EXPECT_NEAR(rb.position().y, 0.5f, 0.03f) << "its bottom face lies on the ground's top";
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.03f) << "the transform shows the body's pose";
    EXPECT_LT(glm::length(rb.velocity()), 0.05f);
    EXPECT_NEAR(rb.position().x, 0, 0.01f);
}

TEST_F(Bodies, EachForceModeChangesVelocityByWhatItPromises) {
    world.setGravity(Vec3(0));
    const Vec3 push(3, 0, 0);
    struct Case {
        ForceMode mode;
        float perMass;   // the change is push * (perMass / mass + massFree)
        float massFree;
    };
    // With push.x = 3 and mass 4, Impulse gives 3 * 1/4 = 0.75 and VelocityChange gives 3 whatever
    // the mass; Force and Acceleration are the same two scaled by kStep, since they act over the
    // length of one step.
    const Case cases[] = {
        {ForceMode::Force, kStep, 0},
        {ForceMode::Acceleration, 0, kStep},
        {ForceMode::Impulse, 1, 0},
        {ForceMode::VelocityChange, 0, 1},
    };
    for (const Case& c : cases)
        for (float mass : {1.0f, 4.0f}) {
            Rigidbody& rb = box("Body", Vec3(0, 0, 0), mass);
            rb.setAngularDrag(0);
            rb.addForce(push, c.mode);
            EXPECT_EQ(rb.velocity(), Vec3(0)) << "nothing happens before the step";
            step();
            float expected = push.x * (c.perMass / mass + c.massFree);
            EXPECT_NEAR(rb.velocity().x, expected, 1e-4f) << "mode " << static_cast<int>(c.mode) << ", mass " << mass;
            step();
            EXPECT_NEAR(rb.velocity().x, expected, 1e-4f) << "a force acts for one step only";
            // The next body is made at the same origin, so this one has to be gone first; two
            // overlapping boxes would push each other apart and spoil the measured velocity.
            engine.destroy(rb.gameObject());
            step();
        }
}

TEST_F(Bodies, VelocityChangeLandsOnTopOfAVelocitySetInTheSameStep) {
    world.setGravity(Vec3(0));
    Rigidbody& rb = box("Van", Vec3(0));
    rb.setVelocity(Vec3(0, 0, 10));
    rb.addForce(Vec3(2, 0, 0), ForceMode::VelocityChange);
    // This replaces the 10 set earlier but must not discard the change still waiting for the step:
    // the result is z = 5 from here plus x = 2 from the force.
    rb.setVelocity(Vec3(0, 0, 5));
    step();
    EXPECT_NEAR(rb.velocity().x, 2, 1e-5f);
    EXPECT_NEAR(rb.velocity().z, 5, 1e-5f);
}

TEST_F(Bodies, DragOfFiveStopsAMovingBodyWithinAboutASecond) {
    world.setGravity(Vec3(0));
    Rigidbody& free = box("Free", Vec3(-5, 0, 0));
    Rigidbody& braked = box("Braked", Vec3(5, 0, 0));
    braked.setDrag(5);
    for (Rigidbody* rb : {&free, &braked}) rb->setVelocity(Vec3(0, 0, 10));
    stepFor(0.1f);
    // Decaying at a rate of 5 per second, 10 falls to about 6.1 after 0.1 s and to about 0.07
    // after 1 s, inside the bounds of 5 here and 0.1 below.
    EXPECT_GT(braked.velocity().z, 5) << "it brakes, it does not stop dead";
    stepFor(0.9f);
    EXPECT_NEAR(free.velocity().z, 10, 1e-4f);
    EXPECT_LT(braked.velocity().z, 0.1f);
    EXPECT_GT(braked.velocity().z, 0);
    float stoppedAt = braked.position().z;
    stepFor(1);
    // A speed of about 0.07 decaying at rate 5 covers only some 0.07 / 5 = 0.014 more, which is
    // why 0.02 is enough room.
    EXPECT_NEAR(braked.position().z, stoppedAt, 0.02f);
}

TEST_F(Bodies, CentreOfMassIsComputedFromCollidersAndMovingItChangesHowATorqueTurnsTheBody) {
    world.setGravity(Vec3(0));
    // A long bar with a small block at one end: the computed centre lies toward the block.
    auto makeBar = [&](const std::string& name, float x) -> Rigidbody& {
        // The bar's volume is 4 * 0.2 * 0.2 = 0.16 and the block's 0.4 cubed = 0.064, so at one
        // density the centre would lie near 2 * 0.064 / 0.224 = 0.57; the test asks only for more
        // than 0.1.
        Rigidbody& rb = box(name, Vec3(x, 0, 0), 2, Vec3(4, 0.2f, 0.2f));
        GameObject& end = object(name + "End", Vec3(2, 0, 0), &rb.transform());
        end.addComponent<BoxCollider>().setSize(Vec3(0.4f, 0.4f, 0.4f));
        rb.setAngularDrag(0);
        return rb;
    };
    Rigidbody& computed = makeBar("Computed", -10);
    Rigidbody& moved = makeBar("Moved", 10);
    Vec3 com = computed.centerOfMass();
    EXPECT_GT(com.x, 0.1f) << "readable before it is changed";
    EXPECT_NEAR(com.y, 0, 1e-5f);
    moved.setCenterOfMass(Vec3(-1.5f, 0, 0));
    EXPECT_EQ(moved.centerOfMass(), Vec3(-1.5f, 0, 0));

    // Both bars get the same single angular impulse, so a difference in turning speed can come
    // only from their inertia about their centres of mass.
    for (Rigidbody* rb : {&computed, &moved}) rb->addTorque(Vec3(0, 2, 0), ForceMode::Impulse);
    step();
    // The moved centre lies farther from the bar's middle: more inertia, a slower turn...
    EXPECT_GT(computed.angularVelocity().y, moved.angularVelocity().y * 1.2f);
    stepFor(1);
    // ...and the body turns about that centre, which stays put while the object's origin swings.
    EXPECT_NEAR(glm::length(moved.worldCenterOfMass() - Vec3(10 - 1.5f, 0, 0)), 0, 1e-3f);
    // The origin must really have swung, or the fixed centre above would also hold for a body that
    // never turned; its distance of 1.5 from the centre has to survive the swing.
    EXPECT_GT(glm::length(moved.position() - Vec3(10, 0, 0)), 0.2f);
    EXPECT_NEAR(glm::length(moved.position() - moved.worldCenterOfMass()), 1.5f, 1e-3f);
}

TEST_F(Bodies, KinematicBodyStopsAtOnceFollowsItsTransformAndComesBackToTheSolver) {
    staticBox("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
    Rigidbody& rb = box("Van", Vec3(0, 3, 0));
    stepFor(0.4f);
    ASSERT_LT(rb.velocity().y, -2);
    float heldAt = rb.position().y;
    rb.setKinematic(true);
    EXPECT_EQ(rb.velocity(), Vec3(0)) << "stops at once";
    // Both calls come while the body is kinematic and must have no effect, neither now nor after
    // it is handed back to the solver.
    rb.setVelocity(Vec3(0, 5, 0));
    rb.addForce(Vec3(0, 100, 0), ForceMode::VelocityChange);
    stepFor(0.5f);
    EXPECT_NEAR(rb.position().y, heldAt, 1e-5f) << "gravity, velocities and forces no longer move it";

    rb.transform().setPosition(Vec3(4, 2, 0));
    // A move made through the transform reaches the body in the next step, whereas setPosition
    // below shows on the transform without one.
    step();
    EXPECT_NEAR(glm::length(rb.position() - Vec3(4, 2, 0)), 0, 1e-5f) << "follows its transform";
    rb.setPosition(Vec3(6, 2, 0));
    EXPECT_NEAR(rb.transform().position().x, 6, 1e-5f) << "a kinematic teleport moves the transform at once";

    rb.setKinematic(false);
    rb.setVelocity(Vec3(1, 0, 0));
    step();
    EXPECT_NEAR(rb.velocity().x, 1, 1e-4f) << "the velocity set after handing back counts";
    // A falling body also shows that the upward 5 and 100 given while it was kinematic were not
    // kept for later; either would have it rising here.
    EXPECT_LT(rb.velocity().y, 0) << "the solver owns it again: it falls";
    stepFor(2);
    EXPECT_NEAR(rb.position().y, 0.5f, 0.05f);
}

TEST_F(Bodies, DynamicBodyMovedThroughItsTransformIsTeleportedKeepingItsVelocity) {
    world.setGravity(Vec3(0));
    Rigidbody& rb = box("Ball", Vec3(0));
    rb.setVelocity(Vec3(0, 0, 2));
    step();
    rb.transform().setPosition(Vec3(5, 0, 0));
    step();
    EXPECT_NEAR(rb.position().x, 5, 1e-5f);
    // The first step took z to 2 * kStep, the transform put it back to 0, and the second step adds
    // 2 * kStep again. A teleport that moved only x would give 4 * kStep.
    EXPECT_NEAR(rb.position().z, 2 * kStep, 1e-4f);
    EXPECT_NEAR(rb.velocity().z, 2, 1e-5f);
}

TEST_F(Bodies, NonFiniteValuesAreRefusedWithOneLineAndTheBodyKeepsItsState) {
    world.setGravity(Vec3(0));
    Rigidbody& rb = box("Van", Vec3(1, 2, 3));
    Rigidbody& other = box("Other", Vec3(10, 0, 0));
    rb.setVelocity(Vec3(0, 0, 1));
    other.setVelocity(Vec3(1, 0, 0));
    step();
    Vec3 position = rb.position();
    const float nan = std::nanf(""), inf = INFINITY;
    struct Case {
        const char* what;
        std::function<void()> give;
    };
    const Case cases[] = {
        {"position", [&] { rb.setPosition(Vec3(nan, 0, 0)); }},
        {"velocity", [&] { rb.setVelocity(Vec3(0, inf, 0)); }},
        {"angular velocity", [&] { rb.setAngularVelocity(Vec3(nan)); }},
        {"force", [&] { rb.addForce(Vec3(0, 0, -inf)); }},
        {"torque", [&] { rb.addTorque(Vec3(nan), ForceMode::Impulse); }},
    };
    for (const Case& c : cases) {
        // A fresh capture for each call makes the count of one line belong to that call alone.
        LogCapture capture;
        c.give();
        std::vector<std::string> lines = capture.lines();
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_NE(lines[0].find("'Van'"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(c.what), std::string::npos) << lines[0];
    }
    {
        LogCapture capture;
        rb.setRotation(Quat(nan, 0, 0, 0));
        EXPECT_EQ(capture.lines().size(), 1u);
    }
    // Compared exactly and before the next step, so a refused value may not have nudged the
    // position at all.
    EXPECT_EQ(rb.position(), position);
    step();
    EXPECT_NEAR(rb.velocity().z, 1, 1e-6f);
    // The velocity of 1 from before the bad calls still carries the body, adding 1 * kStep in this
    // step.
    EXPECT_NEAR(rb.position().z, position.z + kStep, 1e-5f);
    EXPECT_TRUE(std::isfinite(rb.rotation().w));
    EXPECT_NEAR(other.velocity().x, 1, 1e-6f) << "the rest of the world is untouched";
}

}  // namespace
}  // namespace physics_test
