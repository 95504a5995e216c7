// Configurable joints: bodies held together under gravity, joints made and re-tied at run time.
#include "engine/physics/ConfigurableJoint.h"
#include "PhysicsScene.h"

namespace physics_test {
namespace {

class Joints : public PhysicsScene {
protected:
    /// A seat above `below`, jointed to it the way the tower's seats are: no sliding, a limited
    /// springy sway.
    ConfigurableJoint& seat(const std::string& name, Vec3 position, Rigidbody* below, float spring = 40) {
        Rigidbody& rb = box(name, position, 0.5f, Vec3(1, 0.2f, 1));
        auto& j = rb.gameObject().addComponent<ConfigurableJoint>();
        // With objects one unit apart the anchor lies halfway between their centres: for a seat at
        // y = 4 over a base at y = 3 it is at 3.5, the base's top face.
        j.setAnchor(Vec3(0, -0.5f, 0));
        j.setMotion(JointMotion::Locked, JointMotion::Locked, JointMotion::Locked);
        j.setAngularMotion(JointMotion::Limited, JointMotion::Limited, JointMotion::Limited);
        j.setAngularLimits(-20, 20, 20, 20);
        // The second drive value follows the first at a twentieth: the default gives {40, 2}, the
        // tower's 400 gives {400, 20}.
        j.setAngularDrive({spring, spring / 20}, {spring, spring / 20});
        // A null `below` ties the seat to the world where it stands.
        j.setConnectedBody(below);
        return j;
    }
};

TEST_F(Joints, JointKeepsTwoBodiesTogetherUnderGravity) {
    staticBox("Ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
    Rigidbody& base = box("Base", Vec3(0, 3, 0), 4, Vec3(2, 1, 2));
    ConfigurableJoint& joint = seat("Seat", Vec3(0, 4, 0), &base);
    Rigidbody& loose = box("Loose", Vec3(8, 4, 0), 0.5f, Vec3(1, 0.2f, 1));
    stepFor(0.1f);
    EXPECT_TRUE(joint.isActive());
    stepFor(2);
    // The ground's top is y = 0, so the base, 1 high, rests with its centre at 0.5, and Loose, 0.2
    // thick, near 0.1.
    EXPECT_NEAR(base.position().y, 0.5f, 0.05f) << "the pair fell and landed";
    EXPECT_LT(loose.position().y, 0.2f) << "without a joint the seat falls to the ground";
    Vec3 offset = joint.transform().position() - base.position();
    EXPECT_NEAR(offset.y, 1, 0.05f) << "the seat stays on top of the base";
    EXPECT_NEAR(offset.x, 0, 0.05f);

    // Only the base gets the push, so the seat can follow only through the joint.
    base.setVelocity(Vec3(3, 0, 0));
    stepFor(0.5f);
    offset = joint.transform().position() - base.position();
    EXPECT_GT(base.position().x, 0.5f);
    EXPECT_NEAR(glm::length(Vec3(offset.x, 0, offset.z)), 0, 0.45f) << "it sways, but follows";
    stepFor(3);
    offset = joint.transform().position() - base.position();
    EXPECT_NEAR(offset.x, 0, 0.05f) << "and the drive stands it upright again";
    EXPECT_NEAR(offset.y, 1, 0.05f);
}

TEST_F(Joints, TowerOfSeatsTiedAtRunTimeHangsOnAKinematicBase) {
    GameObject& van = staticBox("Van", Vec3(0, 1, 0), Vec3(2, 1, 4));
    Rigidbody& vanBody = van.addComponent<Rigidbody>();
    vanBody.setKinematic(true);
    std::vector<ConfigurableJoint*> seats;
    Rigidbody* below = &vanBody;
    for (int i = 0; i < 4; ++i) {
        // Made with no connected body, the seat is held to the world during its first step and
        // does not fall before it is tied on.
        seats.push_back(&seat("Seat" + std::to_string(i), Vec3(0, 2.0f + i, 0), nullptr, 400));
        step();  // each seat arrives in a later frame, as passengers do
        seats.back()->setConnectedBody(below);
        // The next seat hangs on this one, so the chain runs from the van through Seat0 up to
        // Seat3.
        below = seats.back()->getComponent<Rigidbody>();
    }
    stepFor(2);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(seats[i]->transform().position().y, 2.0f + i, 0.05f) << "seat " << i << " holds its place";

    // Moving the kinematic base drags the whole tower along; it sways and stands up again.
    for (int i = 0; i < 50; ++i) {
        // 0.1 units in a step of 0.02 s is 5 units per second. After 50 steps the van stands at z
        // = 5, where the seats are expected once they settle.
        van.transform().setPosition(Vec3(0, 1, 0.1f * (i + 1)));
        step();
        EXPECT_NEAR(seats[0]->transform().position().z, van.transform().position().z, 0.2f) << "step " << i;
    }
    EXPECT_LT(seats[3]->transform().position().z, seats[0]->transform().position().z - 0.5f) << "the top lags";
    stepFor(4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(seats[i]->transform().position().z, 5, 0.35f) << "seat " << i;
        EXPECT_NEAR(seats[i]->transform().position().y, 2.0f + i, 0.1f) << "seat " << i;
    }
}

TEST_F(Joints, WithoutAConnectedBodyTheJointHoldsItsBodyToTheWorld) {
    ConfigurableJoint& lamp = seat("Lamp", Vec3(0, 5, 0), nullptr);
    // Nothing lies under the lamp in this scene, so only the joint can keep it at y = 5.
    stepFor(2);
    EXPECT_NEAR(lamp.transform().position().y, 5, 0.05f);
    GameObject& noBody = object("NoBody", Vec3(0));
    EXPECT_FALSE(noBody.addComponent<ConfigurableJoint>().isActive()) << "a joint needs a body of its own";
}

}  // namespace
}  // namespace physics_test
