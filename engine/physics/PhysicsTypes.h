#pragma once
// Makes the physics components known to content files: "Rigidbody", "BoxCollider",
// "SphereCollider", "CapsuleCollider", "ConfigurableJoint".
namespace engine {

class Registry;

void registerPhysicsTypes(Registry& registry);

}  // namespace engine
