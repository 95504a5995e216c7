#pragma once
// Saving live objects back to the content format, through the same field lists that load them.
#include "engine/content/FieldTable.h"

namespace engine {

class ContentLibrary;

/// Writes `object` and its children as a template file's root object: name, tag, layer, active, the
/// local pose, every registered component with every field of its field list, and the children.
/// References inside the tree are written as paths relative to `object` ("" is `object` itself);
/// references to objects outside it are written as null. Layers are written by name when the running
/// content names them. Components of unregistered types are left out.
Json saveObject(const GameObject& object);

/// The same with the caller's paths (a clone keeps outside references) and layer names (may be null).
Json saveObject(const GameObject& object, WriteContext& paths, const ContentLibrary* layerNames);

/// Paths relative to a root object; objects outside its tree are not in the file.
class SubtreeWriteContext : public WriteContext {
public:
    explicit SubtreeWriteContext(const GameObject& root) : root_(root) {}
    std::string pathOf(const GameObject& obj, bool& ok) override;

protected:
    const GameObject& root_;
};

}  // namespace engine
