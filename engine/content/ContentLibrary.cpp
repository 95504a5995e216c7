/*
 * Reads scenes, templates and assets from a content folder, keeps each parse result, and checks or
 * builds object trees from them. open must succeed first: until then the loaders hand back its
 * stored failure. The checking and building calls fetch descriptions through the loaders and pass
 * them to a TreeBuilder, which adds the tree and then resolves references. Reading an asset can
 * call back into the loaders through AssetContext, so asset loading is recursive and guards
 * against cycles. Faults travel as ContentResult messages.
 */
#include "engine/content/ContentLibrary.h"

#include <deque>
#include <set>

#include "engine/content/JsonText.h"
#include "engine/content/TreeBuilder.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Nothing leaves the library as an exception: a fault anywhere below is a message.
template <class F> ContentResult guarded(F&& f) {
    try {
        return f();
    } catch (const std::exception& e) {
        return ContentResult::failure(std::string("content: unexpected fault: ") + e.what());
    } catch (...) {
        return ContentResult::failure("content: unexpected fault");
    }
}
}  // namespace

// --- What an asset's fields see while they are read -----------------------------------------------

class ContentLibrary::AssetContext : public ReadContext {
public:
    // Both references belong to the loadAsset call that makes this context: result receives the
    // fault, and templates is the entry's own list, which stays cached with the asset.
    AssetContext(ContentLibrary& lib, std::string file, ContentResult& result, std::vector<std::string>& templates)
        : lib_(lib), file_(std::move(file)), result_(result), templates_(templates) {}

    void error(const std::string& message) override { fail(ContentLocation::inFile(file_).format(message)); }
    void errorAt(const std::string& subPath, const std::string& message) override {
        fail(ContentLocation::inFile(file_).withField(subPath).format(message));
    }
    // Fails at once instead of deferring: an asset is cached and shared by name, with no object
    // tree in which a path could be looked up.
    void deferReference(const std::string&, std::function<bool(const Component&)>,
                        std::function<void(Object*)>) override {
        error("an asset is plain data and cannot refer to objects");
    }
    void requireTemplate(const std::string& name) override {
        if (!isSafeContentName(name)) return error("'" + name + "' is not a template name");
        ContentResult r;
        bool missing = false;
        // Loads the template now, so a missing or malformed one fails the asset that names it.
        // Only a missing file is reported as a fault of this asset's field; a fault inside the
        // template keeps its own message. Building the template's tree in check mode is left to
        // check, which gets the name from templates_.
        if (!lib_.loadTemplate(name, r, missing))
            return missing ? error("no template '" + name + "' (" + r.message + ")") : fail(r.message);
        templates_.push_back(name);
    }
    int layerByName(const std::string& name) override { return lib_.layerByName(name); }
    const void* requireAsset(const std::string& name, const AssetLoader& loader) override {
        if (!isSafeContentName(name)) {
            error("'" + name + "' is not an asset name");
            return nullptr;
        }
        ContentResult r;
        bool missing = false;
        // Passing templates_ on makes the list transitive: if asset A names asset B and B names
        // template T, T ends up in A's list too.
        const void* value = lib_.loadAsset(name, loader, r, missing, &templates_);
        if (!value) missing ? error("no asset '" + name + "' (" + r.message + ")") : fail(r.message);
        return value;
    }

private:
    void fail(const std::string& message) {
        // Keeps the first fault; later ones are often consequences of it.
        if (result_.ok) result_ = ContentResult::failure(message);
    }
    ContentLibrary& lib_;
    std::string file_;
    ContentResult& result_;
    std::vector<std::string>& templates_;
};

// --- Opening a folder -----------------------------------------------------------------------------

ContentLibrary::ContentLibrary(Engine& engine) : engine_(engine) {}

// Clears the builder only if this library installed one, so a library whose open never succeeded
// leaves the engine's builder alone.
ContentLibrary::~ContentLibrary() {
    // The scene builder points at this library.
    if (builderInstalled_) engine_.setSceneBuilder(nullptr);
}

// Sets missing only when the file cannot be read. A file that is there but does not parse gives a
// failure with missing false, and callers word their messages by that difference.
ContentResult ContentLibrary::readJson(const std::string& file, Json& j, bool& missing) {
    std::string text, error;
    missing = !readFile(file, text, error);
    if (missing) return ContentResult::failure(file + " " + error);
    return parseJsonText(text, file, j);
}

bool ContentLibrary::readFile(const std::string& path, std::string& text, std::string& error) {
    if (!files_) {
        error = "cannot be read: no content folder is open";
        return false;
    }
    return files_->read(path, text, error);
}

ContentResult ContentLibrary::open(const std::string& folder, std::shared_ptr<FileSource> files) {
    return guarded([&] {
        // Trailing slashes go so that paths join with a single one: "data//" becomes "data". The
        // size test keeps a lone "/" from becoming empty.
        folder_ = folder;
        while (folder_.size() > 1 && folder_.back() == '/') folder_.pop_back();
        // Must be set before readJson below, which reads through files_. A null source means the
        // packaged files.
        files_ = files ? std::move(files) : std::make_shared<PackagedFiles>();
        // Everything from the previous folder is dropped before the new one is read, so a failed
        // open leaves the library closed and empty instead of half old, half new.
        open_ = false;
        scenes_.clear();
        templates_.clear();
        // AssetRef keeps raw pointers to values it was given, so loaded values move to
        // retiredAssets_ instead of being freed with their entries. Scene and template
        // descriptions are simply cleared, so a pointer from loadScene or loadTemplate must not be
        // held across open.
        for (auto& [key, entry] : assets_)
            if (entry.value) retiredAssets_.push_back(std::move(entry.value));
        assets_.clear();
        buildList_ = {};

        const std::string file = folder_ + "/build.json";
        Json j;
        bool missing = false;
        // The failure is also stored in openResult_, so every later load reports why the folder
        // did not open.
        if (ContentResult r = readJson(file, j, missing); !r) return openResult_ = r;
        BuildListDesc list;
        if (ContentResult r = parseBuildList(j, file, list); !r) return openResult_ = r;
        buildList_ = std::move(list);
        open_ = true;
        openResult_ = ContentResult::success();
        engine_.setBuildList(buildList_.scenes);
        builderInstalled_ = true;
        // The builder captures this, which is why the destructor has to remove it. The engine gets
        // no result back from it, so a failed build is logged here.
        engine_.setSceneBuilder([this](Engine&, const std::string& name) {
            ContentResult r = buildScene(name);
            if (!r) logError("scene '{}' was not built: {}", name, r.message);
        });
        return openResult_;
    });
}

// Gives -1 for a name the build list does not have.
int ContentLibrary::layerByName(std::string_view name) const {
    auto it = buildList_.layers.find(name);
    return it == buildList_.layers.end() ? -1 : it->second;
}

// Searches by value; if two names share a number, the first in the table's order is returned, and
// a number without a name gives an empty string.
std::string ContentLibrary::layerName(int layer) const {
    for (const auto& [name, n] : buildList_.layers)
        if (n == layer) return name;
    return {};
}

// --- Loaders --------------------------------------------------------------------------------------

const SceneDesc* ContentLibrary::loadScene(const std::string& name, ContentResult& result) {
    if (!open_) return result = openResult_, nullptr;
    if (!isSafeContentName(name)) return result = ContentResult::failure("'" + name + "' is not a scene name"), nullptr;
    // The entry is made before the file is read and keeps failures as well as successes. A second
    // request for a broken scene returns the same message without touching the file, and an edited
    // file is not seen until open runs again.
    auto [it, fresh] = scenes_.try_emplace(name);
    SceneEntry& e = it->second;
    if (fresh) {
        const std::string file = sceneFile(name);
        Json j;
        bool missing = false;
        if (ContentResult r = readJson(file, j, missing); !r)
            e.result = missing ? ContentResult::failure("no scene '" + name + "' (" + r.message + ")") : r;
        else
            e.result = parseSceneDesc(j, name, file, buildList_.layers, e.desc);
    }
    result = e.result;
    return e.result.ok ? &e.desc : nullptr;
}

const TemplateDesc* ContentLibrary::loadTemplate(const std::string& name, ContentResult& result, bool& missing) {
    missing = false;
    if (!open_) return result = openResult_, nullptr;
    if (!isSafeContentName(name))
        return result = ContentResult::failure("'" + name + "' is not a template name"), nullptr;
    auto [it, fresh] = templates_.try_emplace(name);
    TemplateEntry& e = it->second;
    if (fresh) {
        const std::string file = templateFile(name);
        Json j;
        // The missing flag is stored in the entry, so that a repeated request can still tell an
        // absent file from a faulty one.
        if (ContentResult r = readJson(file, j, e.missing); !r)
            e.result = r;
        else
            e.result = parseTemplateDesc(j, name, file, buildList_.layers, e.desc);
    }
    result = e.result;
    missing = e.missing;
    return e.result.ok ? &e.desc : nullptr;
}

const void* ContentLibrary::loadAsset(const std::string& name, const AssetLoader& loader, ContentResult& result,
                                      bool& missing, std::vector<std::string>* templatesReached) {
    missing = false;
    if (!open_) return result = openResult_, nullptr;
    if (!isSafeContentName(name)) return result = ContentResult::failure("'" + name + "' is not an asset name"), nullptr;
    // The key includes the type: one name read as two different structs gives two separate
    // entries, each with its own value and result.
    auto [it, fresh] = assets_.try_emplace(std::make_pair(name, loader.type));
    AssetEntry& e = it->second;
    // An entry still loading has been reached again from its own fields. If A names B and B names
    // A, the stack holds A and B, and the message ends in "asset cycle: A -> B -> A". Without this
    // test the second request would find an entry with no value and a result not yet set.
    if (e.loading) {
        std::string chain;
        for (const auto& a : assetStack_) chain += a + " -> ";
        result = ContentResult::failure(assetFile(assetStack_.empty() ? name : assetStack_.back(), loader.folder) +
                                        ": asset cycle: " + chain + name);
        return nullptr;
    }
    if (fresh) {
        const std::string file = assetFile(name, loader.folder);
        Json j;
        if (ContentResult r = readJson(file, j, e.missing); !r) {
            e.result = r;
        } else {
            // Set before the reader runs, since its fields may call requireAsset and come back
            // into this function.
            e.loading = true;
            assetStack_.push_back(name);
            ContentResult r2;
            AssetContext ctx(*this, file, r2, e.templates);
            // Caught here and not left to the caller, so that the stack and the loading mark are
            // restored and the failure is cached. A fault already reported through the context is
            // kept over the exception's text.
            try {
                std::shared_ptr<const void> value = loader.read(j, ctx);
                // A reader can return a value even though a field reported a fault; such a value
                // is discarded.
                if (r2.ok) e.value = std::move(value);
            } catch (const std::exception& ex) {
                if (r2.ok) r2 = ContentResult::failure(file + ": " + ex.what());
            }
            assetStack_.pop_back();
            e.loading = false;
            e.result = r2;
        }
    }
    result = e.result;
    missing = e.missing;
    // Done for cached entries too, so that each asset or scene that uses this one learns of its
    // templates. Names may repeat; check filters them.
    if (templatesReached) templatesReached->insert(templatesReached->end(), e.templates.begin(), e.templates.end());
    return e.result.ok ? e.value.get() : nullptr;
}

// AssetRef::get() asks again on every call while it has no value, so a fault is logged once per
// entry. A closed library or an unusable name leaves no entry to mark, and those are logged each
// time.
const void* ContentLibrary::assetOrLog(const std::string& name, const AssetLoader& loader) {
    try {
        ContentResult r;
        bool missing = false;
        const void* value = loadAsset(name, loader, r, missing);
        if (!value) {
            auto it = assets_.find(std::make_pair(name, loader.type));
            bool first = it == assets_.end() || !it->second.logged;
            if (it != assets_.end()) it->second.logged = true;
            if (first) logError("asset '{}' is unusable: {}", name, r.message);
        }
        return value;
    } catch (const std::exception& e) {
        logError("asset '{}' is unusable: {}", name, e.what());
        return nullptr;
    }
}

// --- The launch check -----------------------------------------------------------------------------

ContentResult ContentLibrary::check(const std::vector<std::string>& scenes, const std::vector<std::string>& templates) {
    return guarded([&] {
        if (!open_) return openResult_;
        // The templates passed in wait here while the scenes are checked; templates the scenes
        // reach join the end of the queue. The first fault found ends the whole check.
        std::deque<std::string> todo(templates.begin(), templates.end());
        for (const std::string& name : scenes) {
            ContentResult r;
            const SceneDesc* scene = loadScene(name, r);
            if (!scene) return r;
            // Check mode runs without an engine, hence the nullptr.
            TreeBuilder b(TreeBuilder::Mode::Check, nullptr, this);
            if (!b.addScene(*scene) || !b.resolveReferences()) return b.result();
            todo.insert(todo.end(), b.templatesReached().begin(), b.templatesReached().end());
        }
        // Every template reached, each checked once on its own (as instantiate would build it).
        // A TemplateRef that leads back to a template already checked is fine: nothing is built
        // until instantiate is called.
        std::set<std::string> checked;
        while (!todo.empty()) {
            std::string name = todo.front();
            todo.pop_front();
            // This also ends loops: if A reaches B and B reaches A, the queue runs A, B, A, and
            // the second A is skipped.
            if (!checked.insert(name).second) continue;
            ContentResult r;
            bool missing = false;
            const TemplateDesc* t = loadTemplate(name, r, missing);
            if (!t) return missing ? ContentResult::failure("no template '" + name + "' (" + r.message + ")") : r;
            TreeBuilder b(TreeBuilder::Mode::Check, nullptr, this);
            // A null return alone is not a fault here, as no object is made in check mode; the
            // builder must also have recorded a failure.
            if (!b.addTemplateInstance(*t, nullptr) && b.failed()) return b.result();
            if (!b.resolveReferences()) return b.result();
            todo.insert(todo.end(), b.templatesReached().begin(), b.templatesReached().end());
        }
        return ContentResult::success();
    });
}

ContentResult ContentLibrary::checkAll() { return check(buildList_.scenes, {}); }
ContentResult ContentLibrary::checkScene(const std::string& name) { return check({name}, {}); }
ContentResult ContentLibrary::checkTemplate(const std::string& name) { return check({}, {name}); }

// --- Building -------------------------------------------------------------------------------------

ContentResult ContentLibrary::buildScene(const std::string& name) {
    return guarded([&] {
        ContentResult r;
        const SceneDesc* scene = loadScene(name, r);
        if (!scene) return r;
        TreeBuilder b(TreeBuilder::Mode::Build, &engine_, this);
        if (!b.addScene(*scene) || !b.resolveReferences()) return b.result();  // b takes its objects away
        b.finish();
        return ContentResult::success();
    });
}

GameObject* ContentLibrary::instantiate(const std::string& templateName, const std::optional<Pose>& worldPose,
                                        Transform* parent, ContentResult* resultOut) {
    GameObject* root = nullptr;
    ContentResult r = guarded([&] {
        ContentResult lr;
        bool missing = false;
        const TemplateDesc* t = loadTemplate(templateName, lr, missing);
        if (!t) return missing ? ContentResult::failure("no template '" + templateName + "' (" + lr.message + ")") : lr;
        TreeBuilder b(TreeBuilder::Mode::Build, &engine_, this);
        // With a world pose the tree is first built as a root, where its local pose is its world
        // pose, and only then attached with that pose kept. For example, a pose at x = 5 under an
        // unrotated, unscaled parent at x = 2 ends with local x = 3. Without a pose it is built
        // directly under the parent.
        GameObject* made = b.addTemplateInstance(*t, worldPose ? nullptr : parent);
        if (!made || !b.resolveReferences()) return b.result();
        if (worldPose) {
            made->transform().setLocalPosition(worldPose->position);
            made->transform().setLocalRotation(worldPose->rotation);
            if (parent) made->transform().setParent(parent, true);
        }
        b.finish();
        // Assigned after finish, so a fault thrown on the way leaves root null and the caller gets
        // nullptr together with the failure.
        root = made;
        return ContentResult::success();
    });
    if (!r) logError("template '{}' was not instantiated: {}", templateName, r.message);
    if (resultOut) *resultOut = r;
    return root;
}

}  // namespace engine
