#pragma once
// Content files parsed into descriptions: object trees whose components carry their type and the raw
// JSON of their fields. Parsing checks everything about an object except its components' fields and
// references (those need the registry and the whole tree: see TreeBuilder).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ContentResult.h"
#include "engine/content/FieldTable.h"
#include "engine/core/Math.h"

namespace engine {

using LayerTable = std::map<std::string, int, std::less<>>;

/// Objects nest at most this deep inside one file.
inline constexpr int kMaxObjectDepth = 48;

struct ComponentDesc {
    std::string type;
    Json fields = Json::object();  // the component's keys other than "type" and "enabled"
    bool enabled = true;           // "enabled": false authors a component switched off
    size_t index = 0;              // position in the object's list
};

struct ObjectDesc {
    std::string name;
    std::string path;  // names from the file's root, for messages: "Van/Wheels/FL"
    std::optional<std::string> tag;
    std::optional<int> layer;
    std::optional<bool> active;
    std::optional<Vec3> position;  // local
    std::optional<Vec3> rotation;  // local, Euler degrees
    std::optional<Vec3> scale;     // local
    std::string templateName;      // "" unless the object is an instance of a template
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
};

struct SceneDesc {
    std::string name;
    std::string file;
    std::vector<ObjectDesc> objects;
};

struct TemplateDesc {
    std::string name;
    std::string file;
    ObjectDesc root;
};

struct BuildListDesc {
    std::vector<std::string> scenes;  // build order, the start scene first
    LayerTable layers;                // name -> 0..31
};

/// `label` names the object in messages until its name is known ("objects[2]").
ContentResult parseObjectDesc(const Json& j, const std::string& file, const LayerTable& layers,
                              const std::string& parentPath, const std::string& label, ObjectDesc& out);
/// {"name": "Level1", "objects": [ ... ]}; the name, when given, must be the file's.
ContentResult parseSceneDesc(const Json& j, const std::string& name, const std::string& file,
                             const LayerTable& layers, SceneDesc& out);
/// The template's root object.
ContentResult parseTemplateDesc(const Json& j, const std::string& name, const std::string& file,
                                const LayerTable& layers, TemplateDesc& out);
/// {"scenes": ["Start", "Level1"], "layers": {"Car": 8}}
ContentResult parseBuildList(const Json& j, const std::string& file, BuildListDesc& out);

}  // namespace engine
