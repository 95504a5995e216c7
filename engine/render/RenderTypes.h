#pragma once
// Registers the render components under their content names: "Camera", "Model", "SceneLighting",
// "ParticleEffect", "TrailRenderer", "Spinner", "DestroyWhenDone". A second call does nothing.
namespace engine {
class Registry;
void registerRenderTypes(Registry& registry);
}  // namespace engine
