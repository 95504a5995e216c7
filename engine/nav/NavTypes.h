#pragma once
// Makes the navigation components known to content files: "NavSurface", "NavObstacle",
// "NavMeshAgent". A second call does nothing.
namespace engine {

class Registry;

void registerNavTypes(Registry& registry);

}  // namespace engine
