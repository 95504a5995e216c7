#pragma once
// Moves and turns a prop toward a target pose and starts it over on arrival: a balloon drifting along
// the road, birds crossing it, a windmill's sails. Each frame the prop moves in a straight line toward
// `targetPosition` at `speed` and turns its local Euler-angle vector toward `targetRotation`; the frame
// it comes within `TrahsHold` of a target on every axis, it jumps back to where it started.
//
// The turn treats the angles as a vector: its direction turns by at most `speedRotation` radians a
// second and its length changes by at most 1 (degree) a frame; from angles of zero it moves straight
// toward the target by 1 a frame. A four-bladed sail turned through 90 degrees loops without a visible
// jump.
#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

class PropMovementScript : public engine::Behaviour {
public:
    float TrahsHold = 0;                     // arrival tolerance per axis (units and degrees); at least 0.15
    bool isMoving = false;
    engine::Vec3 targetPosition{0, 0, 0};    // world
    float speed = 0;                         // units per second (scaled time)
    bool isRotating = false;
    engine::Vec3 targetRotation{0, 0, 0};    // local Euler angles, degrees
    float speedRotation = 0;                 // radians per second the angle vector's direction may turn
    engine::Vec3 startPosition{0, 0, 0};     // world; taken at the first frame
    engine::Vec3 startRotation{0, 0, 0};     // local Euler angles; taken at the first frame

    static constexpr float kMinTolerance = 0.15f;

    static void describe(engine::Fields<PropMovementScript>& f);

    void OnFirstFrame() override;
    void OnFrame() override;
};
