#include "hud/SimpleFollow.h"

#include "engine/content/FieldTable.h"

void SimpleFollow::describe(engine::Fields<SimpleFollow>& f) {
    f.field("objectToFollow", &SimpleFollow::objectToFollow).field("newVector", &SimpleFollow::newVector);
}

void SimpleFollow::OnFirstFrame() { newVector = transform().position(); }

void SimpleFollow::OnFrame() {
    if (engine::Transform* target = objectToFollow.get()) newVector.z = target->position().z;
    transform().setPosition(newVector);
}
