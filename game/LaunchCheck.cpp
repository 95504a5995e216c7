#include "game/LaunchCheck.h"

#include <optional>
#include <set>
#include <string>

#include "engine/content/ContentLibrary.h"

namespace game {

namespace {

// Templates nest no deeper than this (the engine's check has already refused template cycles).
constexpr int kMaxTemplateDepth = 64;

// The object's own "active", or the one its template gives it (objects are active unless they say).
bool ownActive(engine::ContentLibrary& content, const engine::ObjectDesc& object, int depth = 0) {
    if (object.active) return *object.active;
    if (object.templateName.empty() || depth > kMaxTemplateDepth) return true;
    engine::ContentResult r;
    bool missing = false;
    const engine::TemplateDesc* t = content.loadTemplate(object.templateName, r, missing);
    return t ? ownActive(content, t->root, depth + 1) : true;
}

// Adds the types of the enabled components on active objects of this tree. An instance of a template
// is the template's tree with the instance's "active" (when it gives one), its components and children.
void collectLive(engine::ContentLibrary& content, const engine::ObjectDesc& object, std::optional<bool> activeOverride,
                 bool parentActive, std::set<std::string>& live, int depth = 0) {
    if (depth > kMaxTemplateDepth) return;
    const std::optional<bool> given = activeOverride ? activeOverride : object.active;
    if (!object.templateName.empty()) {
        engine::ContentResult r;
        bool missing = false;
        if (const engine::TemplateDesc* t = content.loadTemplate(object.templateName, r, missing))
            collectLive(content, t->root, given, parentActive, live, depth + 1);
    }
    const bool active = parentActive && (given ? *given : ownActive(content, object));
    if (!active) return;
    for (const engine::ComponentDesc& c : object.components)
        if (c.enabled) live.insert(c.type);
    for (const engine::ObjectDesc& child : object.children) collectLive(content, child, std::nullopt, true, live, depth + 1);
}

}  // namespace

engine::ContentResult checkGameContent(engine::ContentLibrary& content) {
    const auto& scenes = content.sceneNames();
    const std::string buildFile = content.folder() + "/build.json";
    if (scenes.empty()) return engine::ContentResult::failure(buildFile + ": the build list names no scene");
    const std::string& start = scenes.front();
    if (scenes.size() < 2)
        return engine::ContentResult::failure(buildFile + ": the build list names no level scene after the start scene '" +
                                              start + "' (a run would wait there for ever)");

    engine::ContentResult r;
    const engine::SceneDesc* scene = content.loadScene(start, r);
    if (!scene) return r;
    std::set<std::string> live;
    for (const engine::ObjectDesc& object : scene->objects) collectLive(content, object, std::nullopt, true, live);
    const std::string sceneFile = content.sceneFile(start);
    if (!live.count("GameManager"))
        return engine::ContentResult::failure(sceneFile +
                                              ": the start scene has no live GameManager (an active object with the "
                                              "component enabled): the levels find each other through it");
    if (!live.count("LevelManager"))
        return engine::ContentResult::failure(sceneFile +
                                              ": the start scene has no live LevelManager (an active object with the "
                                              "component enabled): nothing would load a level");
    return engine::ContentResult::success();
}

}  // namespace game
