#pragma once
// Makes the physics components known to content files: "Rigidbody", "BoxCollider",
// "SphereCollider", "CapsuleCollider", "ConfigurableJoint". A second call does nothing.
namespace engine {

class Registry;

void registerPhysicsTypes(Registry& registry);

}  // namespace engine
