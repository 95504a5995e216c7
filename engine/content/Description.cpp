/*
 * Turns parsed JSON into scene, template and build-list descriptions, stopping at the first fault
 * and returning it as one located message. Scenes and templates both go through the recursive
 * parseObject, which fills an ObjectDesc owned by the caller and carries the parent's path down so
 * that messages can name the object. Layer names are looked up in a table of the kind
 * parseBuildList fills, so the build list has to be parsed before content that uses them. A failed
 * parse can leave the output partly filled, so callers must test the result before using it.
 */
#include "engine/content/Description.h"

#include <set>

#include "engine/content/FileSystem.h"

namespace engine {

namespace {
// The keys an object may have. parseObject refuses all others, so a new key has to be added here
// as well as read there.
const std::set<std::string, std::less<>>& objectKeys() {
    static const std::set<std::string, std::less<>> keys = {"name",  "tag",      "layer",      "active",
                                                           "position", "rotation", "scale",
                                                           "template", "components", "children"};
    return keys;
}

// The set is sorted, so a message lists the keys alphabetically ("active, children, components,
// ..."), not in the order they are declared.
std::string joinKeys(const std::set<std::string, std::less<>>& keys) {
    std::string s;
    for (const auto& k : keys) s += (s.empty() ? "" : ", ") + k;
    return s;
}

// Reads one of an object's own keys through the field codecs, so that an object's position reads
// exactly like a Vec3 field. Only the first error counts.
class KeyContext : public ReadContext {
public:
    // The location is the context's own copy, but the result is held by reference and must outlive
    // the context.
    KeyContext(ContentLocation where, ContentResult& result) : where_(std::move(where)), result_(result) {}
    void error(const std::string& message) override {
        if (result_.ok) result_ = ContentResult::failure(where_.format(message));
    }
    // Own keys are read while the object tree is still being parsed, so there is nothing to
    // resolve a reference against; a codec that asks for one fails the key.
    void deferReference(const std::string&, std::function<bool(const Component&)>,
                        std::function<void(Object*)>) override {
        error("a reference is not allowed here");
    }
    void requireTemplate(const std::string&) override {}
    // parseObject looks up "layer" in the LayerTable itself, so this context knows no layers and
    // answers -1 for unknown.
    int layerByName(const std::string&) override { return -1; }

private:
    ContentLocation where_;
    ContentResult& result_;
};

// `where` is taken by value, so setting its key leaves the caller's location unchanged. `r` must
// still be ok on entry: an earlier failure would make this return false even when the value reads
// well.
template <class T> bool readKey(const Json& j, const char* key, ContentLocation where, T& out, ContentResult& r) {
    where.key = key;
    KeyContext ctx(std::move(where), r);
    FieldCodec<T>::read(j, out, ctx);
    return r.ok;
}

// Paths join names with '/', so a name containing one would be ambiguous: an object called
// "Wheels/FL" would look like FL under Wheels.
bool validObjectName(const std::string& n) { return !n.empty() && n != "." && n.find('/') == std::string::npos; }

// The hint for an unknown layer, for example "known: Car, Road", with its own text for an empty
// table.
std::string knownLayers(const LayerTable& layers) {
    std::string s;
    for (const auto& [name, _] : layers) s += (s.empty() ? "" : ", ") + name;
    return s.empty() ? "none declared in build.json" : "known: " + s;
}

// Parses one object and, by recursion, its children. `parentPath` is empty for a root; `label`
// stands in for the name until that is read, so a nameless second child of Van is reported as
// 'Van/children[1]'. `depth` is 1 for the object a parse starts with.
ContentResult parseObject(const Json& j, const std::string& file, const LayerTable& layers,
                          const std::string& parentPath, const std::string& label, int depth, ObjectDesc& out) {
    ContentLocation where = ContentLocation::inFile(file);
    where.object = parentPath.empty() ? label : parentPath + "/" + label;
    if (!j.is_object()) return ContentResult::failure(where.format("expected an object {\"name\": ...}"));
    // Tested before the children are read, which bounds the recursion: an object at depth 48
    // passes, one at depth 49 fails.
    if (depth > kMaxObjectDepth)
        return ContentResult::failure(where.format("objects nest deeper than " + std::to_string(kMaxObjectDepth)));

    // The name first: every later message names the object by its path.
    auto name = j.find("name");
    if (name == j.end()) return ContentResult::failure(where.format("missing \"name\""));
    if (!name->is_string()) {
        where.key = "name";
        return ContentResult::failure(where.format("expected a string"));
    }
    out.name = name->get<std::string>();
    if (!validObjectName(out.name)) {
        where.key = "name";
        return ContentResult::failure(where.format("'" + out.name + "' is not a usable name (empty, \".\" or containing '/')"));
    }
    // From here on messages use the real path instead of the label, and the children extend it.
    out.path = parentPath.empty() ? out.name : parentPath + "/" + out.name;
    where.object = out.path;

    // A misspelt key fails here instead of being silently ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
        if (!objectKeys().contains(it.key())) {
            where.key = it.key();
            return ContentResult::failure(where.format("unknown key (known: " + joinKeys(objectKeys()) + ")"));
        }

    // Shared by the readKey calls below. Each failure returns at once, so it is still ok when the
    // next key is read.
    ContentResult r;
    if (auto it = j.find("tag"); it != j.end()) {
        std::string tag;
        if (!readKey(*it, "tag", where, tag, r)) return r;
        // The optional is set only when the key is present and reads well, which keeps "not given"
        // apart from a given value.
        out.tag = tag;
    }
    if (auto it = j.find("layer"); it != j.end()) {
        ContentLocation at = where;
        at.key = "layer";
        // A name and a number end up the same: with {"Car": 8} in the build list, "Car" and 8 both
        // store 8.
        if (it->is_string()) {
            auto found = layers.find(it->get<std::string>());
            if (found == layers.end())
                return ContentResult::failure(
                    at.format("unknown layer '" + it->get<std::string>() + "' (" + knownLayers(layers) + ")"));
            out.layer = found->second;
        } else if (it->is_number_integer()) {
            auto n = it->get<int64_t>();
            // An unsigned number too large for int64_t does not keep its value in `n`, so it is
            // compared as uint64_t too. The message dumps the JSON value, not the converted one.
            if (n < 0 || n > 31 || (it->is_number_unsigned() && it->get<uint64_t>() > 31))
                return ContentResult::failure(at.format("layer " + it->dump() + " is outside 0..31"));
            out.layer = static_cast<int>(n);
        } else {
            return ContentResult::failure(at.format("expected a layer name or a number 0..31"));
        }
    }
    if (auto it = j.find("active"); it != j.end()) {
        bool active = true;
        if (!readKey(*it, "active", where, active, r)) return r;
        out.active = active;
    }
    // The two arrays run in parallel, so their order must match. Rotation stays as the three
    // numbers from the file; no quaternion is made here.
    const char* poseKeys[] = {"position", "rotation", "scale"};
    std::optional<Vec3>* poseValues[] = {&out.position, &out.rotation, &out.scale};
    for (int i = 0; i < 3; ++i)
        if (auto it = j.find(poseKeys[i]); it != j.end()) {
            Vec3 v{0, 0, 0};
            if (!readKey(*it, poseKeys[i], where, v, r)) return r;
            *poseValues[i] = v;
        }
    if (auto it = j.find("template"); it != j.end()) {
        ContentLocation at = where;
        at.key = "template";
        if (!it->is_string()) return ContentResult::failure(at.format("expected a template name"));
        out.templateName = it->get<std::string>();
        // ContentLibrary::templateFile joins this name into a file path, so its form is checked
        // before anything loads it. Whether the template exists is not checked here.
        if (!isSafeContentName(out.templateName))
            return ContentResult::failure(at.format("'" + out.templateName + "' is not a template name"));
    }
    if (auto it = j.find("components"); it != j.end()) {
        ContentLocation at = where;
        at.key = "components";
        if (!it->is_array()) return ContentResult::failure(at.format("expected a list of components"));
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& c = (*it)[i];
            ContentLocation ci = where;
            ci.component = "components[" + std::to_string(i) + "]";
            if (!c.is_object()) return ContentResult::failure(ci.format("expected an object {\"type\": ...}"));
            auto type = c.find("type");
            if (type == c.end()) return ContentResult::failure(ci.format("missing \"type\""));
            if (!type->is_string() || type->get<std::string>().empty())
                return ContentResult::failure(ci.format("\"type\" must be a component type name"));
            ComponentDesc desc;
            desc.type = type->get<std::string>();
            desc.index = i;
            if (auto en = c.find("enabled"); en != c.end()) {
                ContentLocation ce = ci;
                // The type has been read by now, so it replaces the list position in this message.
                ce.component = desc.type;
                ce.key = "enabled";
                if (!en->is_boolean()) return ContentResult::failure(ce.format("expected true or false"));
                desc.enabled = en->get<bool>();
            }
            // Values are copied as raw JSON and no field name is refused, because the component's
            // type is not looked up here. {"type": "Wheel", "radius": 0.4} leaves only radius in
            // `fields`.
            for (auto f = c.begin(); f != c.end(); ++f)
                if (f.key() != "type" && f.key() != "enabled") desc.fields[f.key()] = f.value();
            out.components.push_back(std::move(desc));
        }
    }
    if (auto it = j.find("children"); it != j.end()) {
        ContentLocation at = where;
        at.key = "children";
        if (!it->is_array()) return ContentResult::failure(at.format("expected a list of objects"));
        // Sized once before the loop, so each child is parsed straight into its final slot and the
        // reference passed down stays valid.
        out.children.resize(it->size());
        for (size_t i = 0; i < it->size(); ++i) {
            ContentResult c = parseObject((*it)[i], file, layers, out.path, "children[" + std::to_string(i) + "]",
                                          depth + 1, out.children[i]);
            // The child's message already has the file and the full path, so it goes up unchanged.
            if (!c) return c;
        }
    }
    return ContentResult::success();
}
}  // namespace

// Depth starts at 1 even under a non-empty `parentPath`: the limit counts levels from this object
// down, not those above it.
ContentResult parseObjectDesc(const Json& j, const std::string& file, const LayerTable& layers,
                              const std::string& parentPath, const std::string& label, ObjectDesc& out) {
    return parseObject(j, file, layers, parentPath, label, 1, out);
}

ContentResult parseSceneDesc(const Json& j, const std::string& name, const std::string& file,
                             const LayerTable& layers, SceneDesc& out) {
    // Set before any check, so even a failed description knows its scene and file.
    out.name = name;
    out.file = file;
    if (!j.is_object()) return ContentResult::failure(file + ": expected an object {\"objects\": [...]}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "name" && it.key() != "objects")
            return ContentResult::failure(ContentLocation::inFile(file).withKey(it.key()).format("unknown key (known: name, objects)"));
    if (auto it = j.find("name"); it != j.end()) {
        ContentLocation at{file, {}, {}, {}, "name"};
        if (!it->is_string()) return ContentResult::failure(at.format("expected a string"));
        // Scenes are found by file name, so a different name inside would give one scene two
        // names. The comparison is exact, including case.
        if (it->get<std::string>() != name)
            return ContentResult::failure(
                at.format("the scene is called '" + it->get<std::string>() + "' but its file is '" + name + "'"));
    }
    auto objects = j.find("objects");
    // A scene without "objects" is valid and empty, so {} is enough.
    if (objects == j.end()) return ContentResult::success();
    if (!objects->is_array())
        return ContentResult::failure(ContentLocation::inFile(file).withKey("objects").format("expected a list of objects"));
    out.objects.resize(objects->size());
    for (size_t i = 0; i < objects->size(); ++i) {
        ContentResult r = parseObject((*objects)[i], file, layers, "", "objects[" + std::to_string(i) + "]", 1,
                                      out.objects[i]);
        if (!r) return r;
    }
    return ContentResult::success();
}

ContentResult parseTemplateDesc(const Json& j, const std::string& name, const std::string& file,
                                const LayerTable& layers, TemplateDesc& out) {
    out.name = name;
    out.file = file;
    // A root has no list position, so "(root)" labels it until its name is read. Unlike a scene's,
    // that name may differ from the file's.
    return parseObject(j, file, layers, "", "(root)", 1, out.root);
}

ContentResult parseBuildList(const Json& j, const std::string& file, BuildListDesc& out) {
    if (!j.is_object()) return ContentResult::failure(file + ": expected an object {\"scenes\": [...], \"layers\": {...}}");
    for (auto it = j.begin(); it != j.end(); ++it)
        if (it.key() != "scenes" && it.key() != "layers")
            return ContentResult::failure(ContentLocation::inFile(file).withKey(it.key()).format("unknown key (known: layers, scenes)"));

    ContentLocation scenesAt{file, {}, {}, {}, "scenes"};
    auto scenes = j.find("scenes");
    if (scenes == j.end()) return ContentResult::failure(file + ": missing \"scenes\" (the build list, start scene first)");
    if (!scenes->is_array() || scenes->empty())
        return ContentResult::failure(scenesAt.format("expected a list of scene names, the start scene first"));
    // Used only to find duplicates; out.scenes keeps the order of the file, which a sorted set
    // would lose.
    std::set<std::string> seen;
    for (const Json& s : *scenes) {
        // The entry may not be a string, so the message dumps it: 7 gives "7 is not a scene name".
        if (!s.is_string() || !isSafeContentName(s.get<std::string>()))
            return ContentResult::failure(scenesAt.format(s.dump() + " is not a scene name"));
        if (!seen.insert(s.get<std::string>()).second)
            return ContentResult::failure(scenesAt.format("scene '" + s.get<std::string>() + "' is listed twice"));
        out.scenes.push_back(s.get<std::string>());
    }

    // Layers are optional. Without them no names are added, and objects can still give their layer
    // as a number.
    if (auto layers = j.find("layers"); layers != j.end()) {
        ContentLocation at{file, {}, {}, {}, "layers"};
        if (!layers->is_object()) return ContentResult::failure(at.format("expected an object {\"Car\": 8, ...}"));
        for (auto it = layers->begin(); it != layers->end(); ++it) {
            const Json& n = it.value();
            if (it.key().empty()) return ContentResult::failure(at.format("a layer name is empty"));
            // The integer test must come first, since get<int64_t>() throws on a string or an
            // object. 8.0 is refused too, as the JSON library holds it as a float.
            if (!n.is_number_integer() || n.get<int64_t>() < 0 || n.get<int64_t>() > 31 ||
                (n.is_number_unsigned() && n.get<uint64_t>() > 31))
                return ContentResult::failure(at.format("layer '" + it.key() + "' must be a number 0..31"));
            out.layers[it.key()] = static_cast<int>(n.get<int64_t>());
        }
    }
    return ContentResult::success();
}

}  // namespace engine
