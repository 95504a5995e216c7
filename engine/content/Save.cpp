/*
 * Writes a live object tree as JSON by walking it from the top down. Component fields are written
 * through the registry's field lists, and one WriteContext goes along the whole walk, so a
 * reference at any depth is turned into text by the same rules.
 */
#include "engine/content/Save.h"

#include <algorithm>

#include "engine/content/ContentLibrary.h"
#include "engine/content/Registry.h"
#include "engine/core/Engine.h"

namespace engine {

// Climbs from the object towards the scene root, gathering names innermost first, and joins them
// in reverse on meeting root_. The root's own name is left out: a Hand under an Arm under the root
// gives "Arm/Hand", and the root itself gives "". Running out of parents means the object is
// outside the tree, and ok tells that apart from the empty path.
std::string SubtreeWriteContext::pathOf(const GameObject& obj, bool& ok) {
    std::vector<const std::string*> names;
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        if (&t->gameObject() == &root_) {
            std::string path;
            for (auto it = names.rbegin(); it != names.rend(); ++it) path += (path.empty() ? "" : "/") + **it;
            ok = true;
            return path;
        }
        names.push_back(&t->gameObject().name());
    }
    ok = false;
    return {};
}

namespace {
Json writeObject(const GameObject& o, WriteContext& paths, const ContentLibrary* layerNames) {
    Json out = Json::object();
    out["name"] = o.name();
    out["tag"] = o.tag();
    // An unnamed layer, or no library to ask, falls back to the layer's number.
    std::string layer = layerNames ? layerNames->layerName(o.layer()) : std::string();
    out["layer"] = layer.empty() ? Json(o.layer()) : Json(layer);
    out["active"] = o.activeSelf();
    const Transform& t = o.transform();
    out["position"] = FieldCodec<Vec3>::write(t.localPosition(), paths);
    out["rotation"] = FieldCodec<Quat>::write(t.localRotation(), paths);
    out["scale"] = FieldCodec<Vec3>::write(t.localScale(), paths);

    Json components = Json::array();
    for (const auto& owned : o.components()) {
        const Component& c = *owned;
        // c is a reference to the base, so typeid gives the component's real type, which is the
        // key the registry uses.
        const TypeInfo* info = Registry::global().find(typeid(c));
        if (!info) continue;  // the transform, and types content cannot name
        Json cj = Json::object();
        cj["type"] = info->name;
        if (!c.enabled()) cj["enabled"] = false;
        for (const FieldInfo& f : info->fields) cj[f.name] = f.write(c, paths);
        components.push_back(std::move(cj));
    }
    out["components"] = std::move(components);

    Json children = Json::array();
    for (const Transform* child : t.children()) children.push_back(writeObject(child->gameObject(), paths, layerNames));
    out["children"] = std::move(children);
    return out;
}
}  // namespace

Json saveObject(const GameObject& object, WriteContext& paths, const ContentLibrary* layerNames) {
    return writeObject(object, paths, layerNames);
}

Json saveObject(const GameObject& object) {
    SubtreeWriteContext paths(object);
    return writeObject(object, paths, object.engine().subsystem<ContentLibrary>());
}

}  // namespace engine
