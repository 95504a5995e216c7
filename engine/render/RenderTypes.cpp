/*
 * Adds the seven render component types to a content registry in one go, taking Camera's presence
 * as proof that the whole set is there, so callers may run it more than once on the same registry.
 */
#include "engine/render/RenderTypes.h"

#include "engine/content/Registry.h"
#include "engine/render/Camera.h"
#include "engine/render/DestroyWhenDone.h"
#include "engine/render/Model.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/Spinner.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

void registerRenderTypes(Registry& r) {
    if (r.has<Camera>()) return;  // the whole set is registered at once
    r.add<Camera>("Camera");
    r.add<Model>("Model");
    r.add<SceneLighting>("SceneLighting");
    r.add<ParticleEffect>("ParticleEffect");
    r.add<TrailRenderer>("TrailRenderer");
    r.add<Spinner>("Spinner");
    r.add<DestroyWhenDone>("DestroyWhenDone");
}

}  // namespace engine
