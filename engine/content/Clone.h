#pragma once
// Cloning a live object: its fields are written through the field lists and read back into a new
// tree, like a template made from the object on the spot.
#include <optional>

#include "engine/content/ContentLibrary.h"

namespace engine {

/// A copy of `original` and its children. References inside the original's tree point at the
/// matching objects of the copy; references outside it point at the same objects as the original's.
/// Only serialized fields are copied (run-time state is not). With a world pose the copy is placed
/// there (under `parent`, keeping that world pose); without, under `parent` it keeps the original's
/// local pose, and as a root the original's world pose. On create runs inside the call. nullptr
/// (and a log line) on a fault.
GameObject* cloneObject(const GameObject& original, const std::optional<Pose>& worldPose, Transform* parent = nullptr,
                        ContentResult* result = nullptr);

}  // namespace engine
