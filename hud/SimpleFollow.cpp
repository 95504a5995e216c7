/*
 * Without a target, z keeps its last value and the object stays put.
 */
#include "hud/SimpleFollow.h"

void SimpleFollow::OnFirstFrame() { newVector = transform().position(); }

void SimpleFollow::OnFrame() {
    if (engine::Transform* target = objectToFollow.get()) newVector.z = target->position().z;
    transform().setPosition(newVector);
}
