#pragma once
// Making objects at run time: instances of templates and clones of live objects, through the running
// engine's content library. On create (and on enable) run inside the call. Each returns the new root,
// or nullptr with a log line when the template cannot be built.
#include "engine/content/FieldTable.h"

namespace engine {

/// An instance of a template at a world position and rotation; under `parent` it is parented keeping
/// that world pose.
GameObject* instantiate(const TemplateRef& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
/// An instance with the template root's own pose, taken as local to `parent` (world when none).
GameObject* instantiate(const TemplateRef& original, Transform* parent = nullptr);

/// A clone of a live object at a world position and rotation (see content/Clone.h).
GameObject* instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                        Transform* parent = nullptr);
/// A clone keeping the original's pose: its local pose under `parent`, or its world pose as a root.
GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);

}  // namespace engine
