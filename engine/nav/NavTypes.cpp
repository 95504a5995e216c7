#include "engine/nav/NavTypes.h"

#include "engine/content/Registry.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavObstacle.h"
#include "engine/nav/NavSurface.h"

namespace engine {

void registerNavTypes(Registry& registry) {
    if (registry.has<NavSurface>()) return;  // the whole set is registered at once
    registry.add<NavSurface>("NavSurface");
    registry.add<NavObstacle>("NavObstacle");
    registry.add<NavMeshAgent>("NavMeshAgent");
}

}  // namespace engine
