/*
 * Binds the type names used in content files to the physics component classes, so a rigid body,
 * the colliders and the joint can be loaded by name; Rigidbody's presence stands for the whole
 * set.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/content/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void registerPhysicsTypes(Registry& registry) {
    if (registry.has<Rigidbody>()) return;  // the whole set is registered at once
    registry.add<Rigidbody>("Rigidbody");
    registry.add<BoxCollider>("BoxCollider");
    registry.add<SphereCollider>("SphereCollider");
    registry.add<CapsuleCollider>("CapsuleCollider");
    registry.add<ConfigurableJoint>("ConfigurableJoint");
}

}  // namespace engine
