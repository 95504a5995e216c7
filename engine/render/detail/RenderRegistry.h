#pragma once
// The live render components of one engine: cameras, lights, models, particle effects and trails.
// Components join while they are live (enabled, active in the hierarchy, not being destroyed) and
// leave when they stop being live. The lists exist headless too: Camera::main() and the screen size
// work without a window; only the renderer that walks them each frame is missing.
#include "engine/core/detail/EngineOnly.h"

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Engine;
class Camera;
class Model;
class ParticleEffect;
class SceneLighting;
class TrailRenderer;

class RenderRegistry {
public:
    /// The registry of `engine`, made on first use.
    static RenderRegistry& of(const Engine& engine);
    /// The registry of `engine`, or nullptr when no render component has ever been live in it.
    static RenderRegistry* find(const Engine& engine);

    template <class T> static void add(const Engine& engine, T* c) { of(engine).listOf(c).push_back(c); }
    template <class T> static void remove(const Engine& engine, T* c) {
        RenderRegistry* r = find(engine);
        if (!r) return;
        auto& list = r->listOf(c);
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i] == c) {
                list.erase(list.begin() + static_cast<long>(i));  // keeps the order they became live
                break;
            }
    }

    std::vector<Camera*> cameras;
    std::vector<Model*> models;
    std::vector<ParticleEffect*> effects;
    std::vector<TrailRenderer*> trails;
    std::vector<SceneLighting*> lightings;

    /// The screen in window pixels, set by the renderer each frame; a portrait 540x960 headless.
    Vec2 screenSize{540, 960};

private:
    std::vector<Camera*>& listOf(Camera*) { return cameras; }
    std::vector<Model*>& listOf(Model*) { return models; }
    std::vector<ParticleEffect*>& listOf(ParticleEffect*) { return effects; }
    std::vector<TrailRenderer*>& listOf(TrailRenderer*) { return trails; }
    std::vector<SceneLighting*>& listOf(SceneLighting*) { return lightings; }
};

/// Forgets the registry of an engine that is going away (its components are gone by then).
void forgetRenderRegistry(const Engine& engine);

}  // namespace engine
