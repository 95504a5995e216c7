/*
 * Turns the object each frame by its rate times delta time, multiplying on the right for local
 * axes and normalizing against rounding drift.
 */
#include "engine/render/Spinner.h"

#include "engine/core/Engine.h"

namespace engine {

void Spinner::describe(Fields<Spinner>& f) { f.field("degreesPerSecond", &Spinner::degreesPerSecond); }

void Spinner::OnFrame() {
    float dt = gameObject().engine().time().deltaTime();
    if (dt <= 0) return;
    Transform& t = transform();
    t.setLocalRotation(glm::normalize(t.localRotation() * fromEuler(degreesPerSecond * dt)));
}

}  // namespace engine
