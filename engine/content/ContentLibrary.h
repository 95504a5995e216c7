#pragma once
// The content library: the scenes, templates and data assets of one content folder.
//
//   <folder>/build.json            {"scenes": ["Start", "Level1"], "layers": {"Car": 8}}
//   <folder>/scenes/<Name>.json    {"name": "Level1", "objects": [ <object>, ... ]}
//   <folder>/templates/<Name>.json <object>  (the template's root)
//   <folder>/assets/<Name>.json    a plain-data object read into a described struct (AssetRef)
//
// Opening a folder installs the engine's scene builder and build list. Files are parsed once into
// descriptions and cached until the folder is opened again. Nothing here throws or crashes on bad
// content: every failure is a ContentResult with one message naming the file, the object and the
// field (see engine/README.md for the file format).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/content/ContentResult.h"
#include "engine/content/Description.h"
#include "engine/content/FileSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Subsystem.h"

namespace engine {

/// A world pose: position and rotation.
struct Pose {
    Vec3 position{0, 0, 0};
    Quat rotation = identityRotation();
};

class ContentLibrary : public Subsystem {
public:
    /// Add it with engine.addSubsystem<ContentLibrary>(engine), then open a folder.
    explicit ContentLibrary(Engine& engine);
    ~ContentLibrary() override;

    /// Reads <folder>/build.json, and sets the engine's build list and scene builder. Files are read
    /// through `files` (default: PackagedFiles, SDL_RWops). Paths in messages start with `folder`.
    ContentResult open(const std::string& folder, std::shared_ptr<FileSource> files = nullptr);
    bool isOpen() const { return open_; }
    const std::string& folder() const { return folder_; }
    const std::vector<std::string>& sceneNames() const { return buildList_.scenes; }
    const LayerTable& layers() const { return buildList_.layers; }
    /// A layer by name, -1 when the build list declares none of that name.
    int layerByName(std::string_view name) const;
    /// The name the build list gives a layer, "" when none.
    std::string layerName(int layer) const;

    /// The launch check: every scene of the build list and every template and asset they reach
    /// (through "template" keys, TemplateRef and AssetRef fields, recursively), loaded and checked
    /// without making an object or running a hook. The first fault is the message.
    ContentResult checkAll();
    /// The same for one scene or one template and what it reaches.
    ContentResult checkScene(const std::string& name);
    ContentResult checkTemplate(const std::string& name);

    /// Builds a scene's objects into the engine (the scene builder calls this on a scene load).
    /// On a fault nothing of the scene is left and no hook has run.
    ContentResult buildScene(const std::string& name);
    /// An instance of a template. With a pose, the root is placed there in world space (under
    /// `parent` it is parented keeping that world pose); without, the template root's own pose is
    /// taken as local to `parent`. On create runs inside this call. nullptr (and a log line) on a fault.
    GameObject* instantiate(const std::string& templateName, const std::optional<Pose>& worldPose,
                            Transform* parent = nullptr, ContentResult* result = nullptr);

    // --- Loaders (cached; used by the builders) --------------------------------------------------
    const SceneDesc* loadScene(const std::string& name, ContentResult& result);
    /// `missing` tells a file that cannot be read from a file that is bad.
    const TemplateDesc* loadTemplate(const std::string& name, ContentResult& result, bool& missing);
    /// A data asset read with `loader`, once per name and type. Templates its fields name are
    /// appended to `templatesReached` (when given).
    const void* loadAsset(const std::string& name, const AssetLoader& loader, ContentResult& result, bool& missing,
                          std::vector<std::string>* templatesReached = nullptr);
    /// For AssetRef::get(): the asset, or nullptr with one log line per bad asset.
    const void* assetOrLog(const std::string& name, const AssetLoader& loader);

    std::string sceneFile(const std::string& name) const { return folder_ + "/scenes/" + name + ".json"; }
    std::string templateFile(const std::string& name) const { return folder_ + "/templates/" + name + ".json"; }
    std::string assetFile(const std::string& name, const std::string& assetFolder = "") const {
        return folder_ + "/assets/" + (assetFolder.empty() ? "" : assetFolder + "/") + name + ".json";
    }

private:
    struct Cached {
        ContentResult result;
        bool missing = false;
    };
    struct SceneEntry : Cached {
        SceneDesc desc;
    };
    struct TemplateEntry : Cached {
        TemplateDesc desc;
    };
    struct AssetEntry : Cached {
        std::shared_ptr<const void> value;
        std::vector<std::string> templates;
        bool loading = false;
        bool logged = false;
    };
    class AssetContext;

    ContentResult check(const std::vector<std::string>& scenes, const std::vector<std::string>& templates);
    bool readFile(const std::string& path, std::string& text, std::string& error);
    /// Reads and parses one file; `missing` tells a file that cannot be read from one that is not JSON.
    ContentResult readJson(const std::string& file, Json& j, bool& missing);

    Engine& engine_;
    std::shared_ptr<FileSource> files_;
    std::string folder_;
    bool open_ = false;
    ContentResult openResult_ = ContentResult::failure("no content folder is open");
    BuildListDesc buildList_;
    std::map<std::string, SceneEntry> scenes_;
    std::map<std::string, TemplateEntry> templates_;
    std::map<std::pair<std::string, std::type_index>, AssetEntry> assets_;
    // Assets read before the folder was opened again: live AssetRefs may still point at them.
    std::vector<std::shared_ptr<const void>> retiredAssets_;
    bool builderInstalled_ = false;
    std::vector<std::string> assetStack_;  // assets being read, outermost first (cycles)
};

}  // namespace engine
