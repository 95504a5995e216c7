#pragma once
// How Rigidbody::addForce and Rigidbody::addTorque act on a body. Every mode takes effect in the next
// physics step (on top of a velocity set in the same step), never at once.
//
//   mode            linear change of velocity        angular change (I: the body's inertia tensor)
//   Force           F / mass * dt   (newtons)        I^-1 * torque * dt
//   Acceleration    a * dt          (no mass)        angular acceleration * dt
//   Impulse         J / mass        (newton seconds) I^-1 * angular impulse
//   VelocityChange  v               (no mass)        angular velocity change (radians per second)
//
// dt is the physics step (scaled seconds). Forces on a kinematic body are ignored.
namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

}  // namespace engine
