#pragma once
// Turns descriptions into objects. The same walk builds into the engine (Build) or only checks
// (Check): in Check mode no object is made and no hook runs; each component is a scratch instance
// made by the registry, its fields are read exactly as a build would read them, and references are
// resolved against the tree of descriptions, templates expanded. So a file that passes the check
// builds.
//
// Order of a build: objects parent first (a template instance's tree first, then the instance's own
// keys, components and children); every field of every component read; then every reference resolved
// by path; only then finish() creates the roots (on create, on enable). A failed build destroys what
// it made before any hook ran.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ContentResult.h"
#include "engine/content/Description.h"
#include "engine/content/FieldTable.h"

namespace engine {

class ContentLibrary;
class Engine;

/// Objects outside a cloned tree that its references point at. The clone's saved form names them by
/// a token instead of a path, so that the clone points at the same outside objects as the original.
class ExternalObjects {
public:
    std::string tokenFor(const GameObject& obj);
    static bool isToken(const std::string& path) { return !path.empty() && path[0] == '\x1f'; }
    GameObject* find(const std::string& token) const;

private:
    std::vector<Ref<GameObject>> objects_;
};

/// A build may not make more objects than this (a guard against templates that multiply).
inline constexpr size_t kMaxObjectsPerBuild = 200000;

class TreeBuilder {
public:
    enum class Mode { Build, Check };

    /// `engine` is needed in Build mode; `library` (may be null for clones) gives templates, assets, layers.
    TreeBuilder(Mode mode, Engine* engine, ContentLibrary* library);
    /// Destroys the objects of a build that was not finished (no hook has run on them).
    ~TreeBuilder();
    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;

    /// A TemplateRef field naming a template that cannot be loaded is not an error (clones: the
    /// original's fields were accepted when it was made).
    void skipTemplateRefChecks() { checkTemplateRefs_ = false; }

    /// Every root object of a scene; reference paths start with a root's name.
    bool addScene(const SceneDesc& scene);
    /// An instance of a template under `parent` (nullptr: a root); paths are relative to its root.
    /// Returns the root object (Build) or nullptr.
    GameObject* addTemplateInstance(const TemplateDesc& desc, Transform* parent);
    /// A tree that is not a file (a clone's saved form), relative paths, with outside objects.
    GameObject* addDetachedTree(const ObjectDesc& root, const std::string& label, Transform* parent,
                                const ExternalObjects* external);

    /// Checks that every component read so far has the components it requires on its own object
    /// (TT_REQUIRES), then resolves every reference read so far. False on the first fault.
    bool resolveReferences();
    /// Build mode: ends the build of every root (on create and on enable run now).
    void finish();

    bool failed() const { return !result_.ok; }
    const ContentResult& result() const { return result_; }
    /// Check mode: templates reached by "template" keys, TemplateRef fields and assets.
    const std::vector<std::string>& templatesReached() const { return reached_; }

private:
    struct Node {
        std::string name;
        GameObject* object = nullptr;                     // Build
        std::vector<Component*> components;               // the components read from files, in order
        std::vector<ContentLocation> componentAt;         // where each of them was read
        std::vector<std::unique_ptr<Component>> scratch;  // Check: instances that never join an object
        std::vector<Node*> children;
    };
    struct Scope {
        std::vector<Node*> roots;  // a scene's roots, or a template's single root
        bool fromRoot = false;     // paths relative to roots[0] ("" is the root itself)
        const ExternalObjects* external = nullptr;
        Node* find(const std::string& path) const;
    };
    struct PendingReference {
        Scope* scope;
        std::string path;
        std::string wantedType;
        std::function<bool(const Component&)> accepts;
        std::function<void(Object*)> assign;
        ContentLocation where;
    };
    class FieldContext;

    Node* buildObject(const ObjectDesc& d, Node* parent, Transform* rootParent, Scope* scope, const std::string& file);
    Node* newNode(const std::string& name, Node* parent, Transform* rootParent);
    void applyOwnKeys(Node& node, const ObjectDesc& d);
    void addComponent(Node& node, const ComponentDesc& c, Scope* scope, const std::string& file,
                      const std::string& objectPath);
    void requireTemplate(const std::string& name, const ContentLocation& where);
    const void* requireAsset(const std::string& name, const AssetLoader& loader, const ContentLocation& where);
    bool resolve(PendingReference& r);
    void checkRequiredComponents();
    void fail(const std::string& message);
    Scope* newScope(bool fromRoot);
    void discard();

    Mode mode_;
    Engine* engine_;
    ContentLibrary* library_;
    bool checkTemplateRefs_ = true;
    bool finished_ = false;
    ContentResult result_;
    std::deque<Node> nodes_;
    std::deque<Scope> scopes_;
    std::vector<Node*> roots_;
    std::vector<PendingReference> pending_;
    std::vector<std::string> templateStack_;  // templates being expanded, outermost first
    std::vector<std::string> reached_;
};

}  // namespace engine
