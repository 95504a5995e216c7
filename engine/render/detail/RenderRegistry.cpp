/*
 * Keeps one RenderRegistry per Engine, keyed by the engine's address: of() creates it on demand
 * and find() only looks it up. forgetRenderRegistry() must run before another engine reuses that
 * address, or the new one would inherit the old lists.
 */
#include "engine/render/detail/RenderRegistry.h"

#include <map>
#include <memory>

namespace engine {

namespace {
// One registry per engine; tests run several engines one after another.
std::map<const Engine*, std::unique_ptr<RenderRegistry>>& registries() {
    static std::map<const Engine*, std::unique_ptr<RenderRegistry>> map;
    return map;
}
}  // namespace

RenderRegistry& RenderRegistry::of(const Engine& engine) {
    auto& slot = registries()[&engine];
    if (!slot) slot = std::make_unique<RenderRegistry>();
    return *slot;
}

RenderRegistry* RenderRegistry::find(const Engine& engine) {
    auto& map = registries();
    auto it = map.find(&engine);
    return it == map.end() ? nullptr : it->second.get();
}

void forgetRenderRegistry(const Engine& engine) { registries().erase(&engine); }

}  // namespace engine
