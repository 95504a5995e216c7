#pragma once
// One wheel of the player's van: knows whether it touches the road (told by the road's RoadDetector),
// draws a skid mark on request and raises a dust cloud while it runs over the curb zone at either
// edge of the road.
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Behaviour.h"

namespace engine {
class ParticleEffect;
class TrailRenderer;
}  // namespace engine
class RoadDetector;

class Wheel : public engine::Behaviour {
public:
    TT_COMPONENT(Wheel);
    TT_FIELD(bool, isTouchingRoad) = false;               // in contact with a road collider; written only by RoadDetector
    TT_FIELD(bool, onCurb) = false;                       // the dust has been started for the current curb contact
    TT_FIELD(engine::Ref<engine::TrailRenderer>, trail);  // the skid mark drawn behind the wheel
    TT_FIELD(engine::Ref<engine::ParticleEffect>, dust);  // the dust cloud of the curb zone
    TT_FIELD(float, dustStayTimer, engine::Range{0, 60}) = 1;  // seconds the dust keeps going after leaving the curb zone
    TT_FIELD(float, curbStartX, engine::Range{0, 1000}) = 0;   // the curb zone lies beyond world x = ±curbStartX (strictly)
    TT_FIELD(float, curbTimer) = 0;  // remaining dust time after leaving the curb zone, scaled seconds

    void OnFrame() override;

    /// Starts the skid mark, only while the wheel touches the road.
    void EmitSkids();
    /// Stops the skid mark, whatever the road contact.
    void StopSkids();

private:
    friend class RoadDetector;
    // Run-time only, never saved: the roads this wheel touches now, one entry per touching road
    // collider, kept by RoadDetector. Across a seam the wheel touches both segments for a moment;
    // it is on the road until it has left the last of them, whichever touch the physics ends first.
    std::vector<engine::Ref<RoadDetector>> roadsTouched_;
};
