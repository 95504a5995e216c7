#pragma once
// Turns its object at a steady rate about its own axes, in scaled game time: wheels, fans, signs,
// and a car going round in a showcase scene.
//
//   {"type": "Spinner", "degreesPerSecond": [0, 90, 0]}
#include "engine/content/FieldTable.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Spinner : public Behaviour {
public:
    Vec3 degreesPerSecond{0, 90, 0};   // about the object's local x, y and z

    static void describe(Fields<Spinner>& f);

    void OnFrame() override;
};

}  // namespace engine
