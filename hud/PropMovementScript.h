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
    TT_COMPONENT(PropMovementScript);
    TT_FIELD(float, TrahsHold) = 0;       // arrival tolerance per axis (units and degrees); at least 0.15
    TT_FIELD(bool, isMoving) = false;
    TT_FIELD(engine::Vec3, targetPosition){0, 0, 0};    // world
    TT_FIELD(float, speed, engine::Range{0, 10000}) = 0;  // units per second (scaled time)
    TT_FIELD(bool, isRotating) = false;
    TT_FIELD(engine::Vec3, targetRotation){0, 0, 0};    // local Euler angles, degrees
    TT_FIELD(float, speedRotation, engine::Range{0, 1000}) = 0;  // radians a second the angles' direction may turn
    TT_FIELD(engine::Vec3, startPosition, engine::Hidden{}){0, 0, 0};  // world; taken at the first frame
    TT_FIELD(engine::Vec3, startRotation, engine::Hidden{}){0, 0, 0};  // local Euler angles; the first frame's

    static constexpr float kMinTolerance = 0.15f;

    void OnFirstFrame() override;
    void OnFrame() override;
};
