#pragma once
// The measurements of a figure that the procedural clips need to keep its feet on the ground, kept as
// content: <content>/assets/figures/<Name>.json, named by an Animator's `figure` ("figure": "Person").
//
//   {"description": "The person of templates/PersonFigure.json", "hipsHeight": 0.95,
//    "hipOffset": [0.1, -0.06], "thigh": 0.45, "shin": 0.44, "heelZ": -0.085, "toeZ": 0.165}
//
// Units, in the figure's own space (see BodyPose.h): the hips' joint is `hipsHeight` above the ground
// in the rest pose; each hip joint sits `hipOffset.x` to the side of it and `hipOffset.y` above it
// (negative: below); the knee is `thigh` below the hip, the sole `shin` below the knee, from `heelZ`
// (behind the ankle) to `toeZ` (ahead of it). The numbers must match the figure's template.
#include <string>

#include "engine/content/FieldTable.h"
#include "engine/core/Math.h"

namespace engine {

struct BodyFigure {
    static constexpr const char* kAssetFolder = "figures";   // assets/figures/<Name>.json

    std::string description;   // which template it measures, for the reader of the file
    float hipsHeight = 0;
    Vec2 hipOffset{0, 0};
    float thigh = 0;
    float shin = 0;
    float heelZ = 0;
    float toeZ = 0;

    /// Thigh and shin: how far the hips are from the soles with the legs straight.
    float legLength() const { return thigh + shin; }

    static void describe(Fields<BodyFigure>& f);
    /// Refuses lengths that are not above 0, measurements beyond 1000 units and a toe behind the heel,
    /// naming the field.
    void checkContent(ReadContext& ctx) const;
};

}  // namespace engine
