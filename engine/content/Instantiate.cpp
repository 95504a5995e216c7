/*
 * Makes objects at run time from a template reference or from a live object. Both template forms
 * meet in one helper, which finds the running engine's content library and asks it by name; both
 * clone forms go straight to cloneObject. The pose travels as an optional, filled by the forms
 * that take a position and rotation and empty in the others. The Behaviour members pass their
 * arguments on to the free functions.
 */
#include "engine/content/Instantiate.h"

#include "engine/content/Clone.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
GameObject* fromTemplate(const TemplateRef& original, const std::optional<Pose>& pose, Transform* parent) {
    if (original.empty()) {
        logError("instantiate: the template reference is empty");
        return nullptr;
    }
    // With no current engine the library stays null as well, so both cases end in the one log line
    // below.
    Engine* engine = Engine::currentOrNull();
    ContentLibrary* library = engine ? engine->subsystem<ContentLibrary>() : nullptr;
    if (!library) {
        logError("instantiate '{}': no content library is running", original.name());
        return nullptr;
    }
    return library->instantiate(original.name(), pose, parent);
}
}  // namespace

GameObject* instantiate(const TemplateRef& original, const Vec3& position, const Quat& rotation, Transform* parent) {
    return fromTemplate(original, Pose{position, rotation}, parent);
}

GameObject* instantiate(const TemplateRef& original, Transform* parent) {
    return fromTemplate(original, std::nullopt, parent);
}

GameObject* instantiate(const GameObject& original, const Vec3& position, const Quat& rotation, Transform* parent) {
    return cloneObject(original, Pose{position, rotation}, parent);
}

GameObject* instantiate(const GameObject& original, Transform* parent) {
    return cloneObject(original, std::nullopt, parent);
}

// The behaviour's own members (declared in core/Behaviour.h, made here over the content library).
GameObject* Behaviour::instantiate(const TemplateRef& original, const Vec3& position, const Quat& rotation,
                                   Transform* parent) const {
    // The engine:: is needed: a plain instantiate here would find the member itself and call it
    // for ever.
    return engine::instantiate(original, position, rotation, parent);
}
GameObject* Behaviour::instantiate(const TemplateRef& original, Transform* parent) const {
    return engine::instantiate(original, parent);
}
GameObject* Behaviour::instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                                   Transform* parent) const {
    return engine::instantiate(original, position, rotation, parent);
}
GameObject* Behaviour::instantiate(const GameObject& original, Transform* parent) const {
    return engine::instantiate(original, parent);
}

}  // namespace engine
