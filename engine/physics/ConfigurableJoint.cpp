/*
 * Stores the settings of a joint and keeps the physics world informed of them. Going live
 * registers the joint with the world, and going unlive or being destroyed takes it out. Every
 * setter writes its fields first and then calls changed(), so the world reads the complete new
 * state. The constraint itself belongs to the joint's slot in the world, and isActive looks there
 * for the answer.
 */
#include "engine/physics/ConfigurableJoint.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/detail/Pose.h"
#include "engine/physics/detail/WorldState.h"

namespace engine {

// The unnamed parameter only selects the overload for this enum. The table is static, so the
// returned reference stays valid.
const std::vector<std::pair<JointMotion, const char*>>& enumNames(JointMotion) {
    static const std::vector<std::pair<JointMotion, const char*>> names = {
        {JointMotion::Locked, "Locked"}, {JointMotion::Limited, "Limited"}, {JointMotion::Free, "Free"}};
    return names;
}

void JointDrive::describe(Fields<JointDrive>& f) {
    f.field("positionSpring", &JointDrive::positionSpring);
    f.field("positionDamper", &JointDrive::positionDamper);
}

// The strings are the keys of the serialized data: renaming one cuts existing data off from its
// field.
void ConfigurableJoint::describe(Fields<ConfigurableJoint>& f) {
    f.field("connectedBody", &ConfigurableJoint::connectedBody_);
    f.field("anchor", &ConfigurableJoint::anchor_);
    f.field("xMotion", &ConfigurableJoint::xMotion_);
    f.field("yMotion", &ConfigurableJoint::yMotion_);
    f.field("zMotion", &ConfigurableJoint::zMotion_);
    f.field("angularXMotion", &ConfigurableJoint::angularXMotion_);
    f.field("angularYMotion", &ConfigurableJoint::angularYMotion_);
    f.field("angularZMotion", &ConfigurableJoint::angularZMotion_);
    f.field("linearLimit", &ConfigurableJoint::linearLimit_);
    f.field("lowAngularXLimit", &ConfigurableJoint::lowAngularXLimit_);
    f.field("highAngularXLimit", &ConfigurableJoint::highAngularXLimit_);
    f.field("angularYLimit", &ConfigurableJoint::angularYLimit_);
    f.field("angularZLimit", &ConfigurableJoint::angularZLimit_);
    f.field("xDrive", &ConfigurableJoint::xDrive_);
    f.field("yDrive", &ConfigurableJoint::yDrive_);
    f.field("zDrive", &ConfigurableJoint::zDrive_);
    f.field("angularXDrive", &ConfigurableJoint::angularXDrive_);
    f.field("angularYZDrive", &ConfigurableJoint::angularYZDrive_);
    f.field("enableCollision", &ConfigurableJoint::enableCollision_);
}

ConfigurableJoint::~ConfigurableJoint() {
    // The world is asked only while a slot is held, so a joint that never went live, or has
    // already left, is not removed again.
    if (slot_ && world_) physics_detail::stateOf(*world_).removeJoint(*this);
}

void ConfigurableJoint::onLive() {
    world_ = &PhysicsWorld::install(engine());
    physics_detail::stateOf(*world_).addJoint(*this);
}

void ConfigurableJoint::onUnlive() {
    if (world_) physics_detail::stateOf(*world_).removeJoint(*this);
}

// Before the first onLive there is no world to tell, and the setters just store their values.
void ConfigurableJoint::changed() {
    if (world_) physics_detail::stateOf(*world_).jointChanged(*this);
}

Rigidbody* ConfigurableJoint::connectedBody() const { return connectedBody_.get(); }

void ConfigurableJoint::setConnectedBody(Rigidbody* body) {
    // Null is a valid argument: the empty reference ties the joint to the world.
    connectedBody_ = Ref<Rigidbody>(body);
    changed();
}

void ConfigurableJoint::setAnchor(const Vec3& local) {
    if (!physics_detail::finite(local)) {
        logWarn("physics: object '{}': joint anchor ({}, {}, {}) refused", name(), local.x, local.y, local.z);
        return;
    }
    anchor_ = local;
    changed();
}

void ConfigurableJoint::setMotion(JointMotion x, JointMotion y, JointMotion z) {
    xMotion_ = x;
    yMotion_ = y;
    zMotion_ = z;
    // One report after all three axes, so that the world never sees a half-changed set.
    changed();
}

void ConfigurableJoint::setAngularMotion(JointMotion x, JointMotion y, JointMotion z) {
    angularXMotion_ = x;
    angularYMotion_ = y;
    angularZMotion_ = z;
    changed();
}

void ConfigurableJoint::setLinearLimit(float units) {
    // The limit is a distance allowed either way from rest, hence no negative values: 0.5 lets a
    // Limited axis move from -0.5 to 0.5.
    if (!std::isfinite(units) || units < 0) {
        logWarn("physics: object '{}': joint linear limit {} refused", name(), units);
        return;
    }
    linearLimit_ = units;
    changed();
}

void ConfigurableJoint::setAngularLimits(float lowX, float highX, float y, float z) {
    // All four are checked before any is stored, so one bad value leaves the old limits whole.
    // Unlike the linear limit, negative angles are accepted: x has separate ends, such as -10 to
    // 30 degrees.
    if (!std::isfinite(lowX) || !std::isfinite(highX) || !std::isfinite(y) || !std::isfinite(z)) {
        logWarn("physics: object '{}': joint angular limits refused", name());
        return;
    }
    lowAngularXLimit_ = lowX;
    highAngularXLimit_ = highX;
    angularYLimit_ = y;
    angularZLimit_ = z;
    changed();
}

void ConfigurableJoint::setLinearDrive(const JointDrive& x, const JointDrive& y, const JointDrive& z) {
    xDrive_ = x;
    yDrive_ = y;
    zDrive_ = z;
    changed();
}

// The y and z axes share one angular drive, while x has its own.
void ConfigurableJoint::setAngularDrive(const JointDrive& x, const JointDrive& yz) {
    angularXDrive_ = x;
    angularYZDrive_ = yz;
    changed();
}

void ConfigurableJoint::setEnableCollision(bool on) {
    enableCollision_ = on;
    changed();
}

bool ConfigurableJoint::isActive() const {
    // Without a slot the joint is not in the world, and world_ may still be null, so this test
    // must come before it is used.
    if (!slot_) return false;
    // The constraint is otherwise made at a physics step. Applying the structure first lets a
    // joint that has just gone live or changed give a current answer, so this const query can do
    // work in the world.
    physics_detail::stateOf(*world_).applyStructure();
    return slot_->constraint != nullptr;
}

}  // namespace engine
