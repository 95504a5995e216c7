/*
 * Adds Animator to a registry by name, unless that name is taken.
 */
#include "engine/anim/AnimRegistry.h"

#include "engine/anim/Animator.h"

namespace engine {

void registerAnimTypes(Registry& registry) {
    if (!registry.find("Animator")) registry.add<Animator>("Animator");
}

}  // namespace engine
