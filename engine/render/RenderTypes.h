#pragma once
// Registers the render components under their content names: "Camera", "Model", "SceneLighting",
// "ParticleEffect", "TrailRenderer", "Spinner".
namespace engine {
class Registry;
void registerRenderTypes(Registry& registry);
}  // namespace engine
