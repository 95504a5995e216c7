/*
 * Exposes the light, fog, sky and blob shadow settings to content under their member names, and
 * lists each component in the engine's RenderRegistry for as long as it is live. Readers go
 * through active(), which looks at that shared list on every call and keeps no state of its own.
 */
#include "engine/render/SceneLighting.h"

#include "engine/core/Engine.h"
#include "engine/render/detail/RenderRegistry.h"

namespace engine {

void SceneLighting::describe(Fields<SceneLighting>& f) {
    f.field("lightDirection", &SceneLighting::lightDirection);
    f.field("lightColor", &SceneLighting::lightColor);
    f.field("lightIntensity", &SceneLighting::lightIntensity);
    f.field("ambientColor", &SceneLighting::ambientColor);
    f.field("groundAmbientColor", &SceneLighting::groundAmbientColor);
    f.field("fogColor", &SceneLighting::fogColor);
    f.field("fogStart", &SceneLighting::fogStart);
    f.field("fogEnd", &SceneLighting::fogEnd);
    f.field("skyColor", &SceneLighting::skyColor);
    f.field("groundHeight", &SceneLighting::groundHeight);
    f.field("shadowStrength", &SceneLighting::shadowStrength);
}

void SceneLighting::onLive() { RenderRegistry::add(engine(), this); }
void SceneLighting::onUnlive() { RenderRegistry::remove(engine(), this); }

const SceneLighting* SceneLighting::active(const Engine& engine) {
    // The registry may not exist and its list may be empty; both give nullptr, so callers must be
    // ready to use defaults.
    RenderRegistry* r = RenderRegistry::find(engine);
    return r && !r->lightings.empty() ? r->lightings.back() : nullptr;
}

}  // namespace engine
