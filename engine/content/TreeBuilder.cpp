/*
 * Turns descriptions of scenes, templates and clones into live objects, or in Check mode into
 * scratch components that are only checked. An add call walks the descriptions, makes a node for
 * each object, reads the component fields and queues references in pending_. resolveReferences
 * comes next, once the nodes exist, and finish then hands the roots to the engine. The first fault
 * stops the work, and a Build left unfinished is destroyed by discard. Nodes and scopes are held
 * by raw pointer, so their containers must not move elements as they grow.
 */
#include "engine/content/TreeBuilder.h"

#include <algorithm>

#include "engine/content/ContentLibrary.h"
#include "engine/content/FileSystem.h"
#include "engine/content/Registry.h"
#include "engine/core/Engine.h"

namespace engine {

// --- Outside objects of a clone -------------------------------------------------------------------

std::string ExternalObjects::tokenFor(const GameObject& obj) {
    // The index in the list is the object's identity, so an object met twice gets the same token.
    // The third distinct object becomes the control character 0x1f followed by "2"; entries must
    // never be removed or reordered while tokens are in use.
    size_t index = 0;
    while (index < objects_.size() && objects_[index].get() != &obj) ++index;
    if (index == objects_.size()) objects_.push_back(Ref<GameObject>(const_cast<GameObject*>(&obj)));
    std::string token(1, '\x1f');
    token += std::to_string(index);
    return token;
}

// Reads the token back strictly: the marker, then digits only. The length limit leaves at most
// eleven digits, which a 64-bit index holds without overflow. Null means a malformed token, an
// index past the list, or an object that no longer exists.
GameObject* ExternalObjects::find(const std::string& token) const {
    if (!isToken(token) || token.size() < 2 || token.size() > 12) return nullptr;
    size_t index = 0;
    for (size_t i = 1; i < token.size(); ++i) {
        if (token[i] < '0' || token[i] > '9') return nullptr;
        index = index * 10 + static_cast<size_t>(token[i] - '0');
    }
    return index < objects_.size() ? objects_[index].get() : nullptr;
}

// --- What a field sees while it is read -----------------------------------------------------------

class TreeBuilder::FieldContext : public ReadContext {
public:
    FieldContext(TreeBuilder& b, Scope* scope, ContentLocation where) : b_(b), scope_(scope), where_(std::move(where)) {}

    void error(const std::string& message) override { b_.fail(where_.format(message)); }
    void errorAt(const std::string& subPath, const std::string& message) override {
        ContentLocation at = where_;
        // Joins the inner place to the field's name: field "slots" with "[2]" gives "slots[2]",
        // and with "speed" gives "slots.speed".
        at.field += (at.field.empty() || subPath.starts_with('[') ? "" : ".") + subPath;
        b_.fail(at.format(message));
    }
    void deferReference(const std::string& path, std::function<bool(const Component&)> accepts,
                        std::function<void(Object*)> assign) override {
        deferTypedReference(path, "", std::move(accepts), std::move(assign));
    }
    void deferTypedReference(const std::string& path, const std::string& wantedType,
                             std::function<bool(const Component&)> accepts,
                             std::function<void(Object*)> assign) override {
        // Only queued here, because the object at the path may come later in the file. The
        // location is copied along, so that a fault found in resolve still names this field.
        b_.pending_.push_back({scope_, path, wantedType, std::move(accepts), std::move(assign), where_});
    }
    void requireTemplate(const std::string& name) override {
        if (b_.checkTemplateRefs_) b_.requireTemplate(name, where_);
    }
    int layerByName(const std::string& name) override { return b_.library_ ? b_.library_->layerByName(name) : -1; }
    const void* requireAsset(const std::string& name, const AssetLoader& loader) override {
        return b_.requireAsset(name, loader, where_);
    }

private:
    TreeBuilder& b_;
    Scope* scope_;
    ContentLocation where_;
};

// --- Paths ---------------------------------------------------------------------------------------

TreeBuilder::Node* TreeBuilder::Scope::find(const std::string& path) const {
    // Splits the path at '/', dropping empty parts and ".", so "Arm//./Hand" is read as Arm, Hand.
    // A ".." gets no special treatment and is matched as a name. The parts are views into path,
    // which outlives them.
    std::vector<std::string_view> parts;
    std::string_view rest = path;
    while (!rest.empty()) {
        size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (!part.empty() && part != ".") parts.push_back(part);
    }
    // Among siblings of the same name the first one made wins.
    auto child = [](const std::vector<Node*>& list, std::string_view name) -> Node* {
        for (Node* n : list)
            if (n->name == name) return n;
        return nullptr;
    };
    Node* node = nullptr;
    size_t i = 0;
    // In a template or clone the path starts below the single root, so "" is the root and "Arm" is
    // its child. In a scene the first part picks one of the roots.
    if (fromRoot) {
        node = roots.empty() ? nullptr : roots[0];
    } else {
        if (parts.empty()) return nullptr;  // a scene has no single root to stand for ""
        node = child(roots, parts[i++]);
    }
    // A part that matches nothing makes node null and ends the loop, so the result is null and not
    // the deepest match.
    for (; node && i < parts.size(); ++i) node = child(node->children, parts[i]);
    return node;
}

// --- The walk -------------------------------------------------------------------------------------

TreeBuilder::TreeBuilder(Mode mode, Engine* engine, ContentLibrary* library)
    : mode_(mode), engine_(engine), library_(library) {}

TreeBuilder::~TreeBuilder() { discard(); }

void TreeBuilder::fail(const std::string& message) {
    // The first fault is kept, since later ones are often only its consequences.
    if (result_.ok) result_ = ContentResult::failure(message);
}

TreeBuilder::Scope* TreeBuilder::newScope(bool fromRoot) {
    scopes_.emplace_back();
    scopes_.back().fromRoot = fromRoot;
    return &scopes_.back();
}

TreeBuilder::Node* TreeBuilder::newNode(const std::string& name, Node* parent, Transform* rootParent) {
    // Counted over the whole build, nested templates included, so templates that multiply each
    // other stop here with an error before they use up memory.
    if (nodes_.size() >= kMaxObjectsPerBuild) {
        fail("a build may not make more than " + std::to_string(kMaxObjectsPerBuild) + " objects");
        return nullptr;
    }
    nodes_.emplace_back();
    Node* node = &nodes_.back();
    node->name = name;
    if (mode_ == Mode::Build) {
        // A child hangs under its parent node's object; a root goes under the caller's transform,
        // or under none when that is null. In Check mode object stays null and nothing is made in
        // the engine.
        Transform* t = parent ? &parent->object->transform() : rootParent;
        node->object = &engine_->buildObject(name, t);
    }
    // A root placed under rootParent still counts as a root of this build: finish and discard work
    // from roots_, not from the scene's hierarchy.
    if (parent)
        parent->children.push_back(node);
    else
        roots_.push_back(node);
    return node;
}

// For a template instance this runs twice on one node, first with the template root's keys and
// then with the instance's. The later values win, and optional keys that the instance leaves out
// keep the template's. The node's name changes too, because paths are matched against it.
void TreeBuilder::applyOwnKeys(Node& node, const ObjectDesc& d) {
    node.name = d.name;
    GameObject* o = node.object;
    if (!o) return;
    o->setName(d.name);
    if (d.tag) o->setTag(*d.tag);
    if (d.layer) o->setLayer(*d.layer);
    if (d.active) o->setActive(*d.active);  // the object is not built yet: no hook runs here
    if (d.position) o->transform().setLocalPosition(*d.position);
    if (d.rotation) o->transform().setLocalRotation(fromEuler(*d.rotation));
    if (d.scale) o->transform().setLocalScale(*d.scale);
}

TreeBuilder::Node* TreeBuilder::buildObject(const ObjectDesc& d, Node* parent, Transform* rootParent, Scope* scope,
                                            const std::string& file) {
    if (failed()) return nullptr;
    Node* node = nullptr;
    // An instance and its template's root share one node: the template is built first, then the
    // instance's own keys, components and children are laid over it.
    if (!d.templateName.empty()) {
        ContentLocation at{file, d.path, {}, {}, "template"};
        // The stack holds the templates being built right now, so using one template twice side by
        // side is fine. If A holds B and B holds A, the message reads "A -> B -> A".
        if (std::find(templateStack_.begin(), templateStack_.end(), d.templateName) != templateStack_.end()) {
            std::string chain;
            for (const auto& t : templateStack_) chain += t + " -> ";
            fail(at.format("template cycle: " + chain + d.templateName));
            return nullptr;
        }
        ContentResult r;
        bool missing = false;
        // When the template is missing, the fault lies in the file that names it, so this place is
        // put in front. For other failures the library's message is passed on alone.
        const TemplateDesc* t = library_ ? library_->loadTemplate(d.templateName, r, missing) : nullptr;
        if (!t) {
            if (!library_)
                fail(at.format("no content folder is open to find template '" + d.templateName + "'"));
            else
                fail(missing ? at.format("no template '" + d.templateName + "' (" + r.message + ")") : r.message);
            return nullptr;
        }
        if (mode_ == Mode::Check) reached_.push_back(d.templateName);
        // The template's own references are relative to the instance's root.
        Scope* inner = newScope(true);
        templateStack_.push_back(d.templateName);
        // t->file is passed on, so faults inside the template are reported against its own file
        // and not the one that uses it.
        node = buildObject(t->root, parent, rootParent, inner, t->file);
        // Popped before the null check, so the stack stays balanced when the build fails.
        templateStack_.pop_back();
        if (!node) return nullptr;
        // Set only after the walk, which is early enough because paths are looked up in
        // resolveReferences.
        inner->roots = {node};
    } else {
        node = newNode(d.name, parent, rootParent);
        if (!node) return nullptr;
    }
    applyOwnKeys(*node, d);
    // These use the caller's scope: what a file adds to an instance refers to objects of that
    // file, while the template's own components keep the inner scope.
    for (const ComponentDesc& c : d.components) {
        addComponent(*node, c, scope, file, d.path);
        if (failed()) return nullptr;
    }
    for (const ObjectDesc& child : d.children)
        if (!buildObject(child, node, nullptr, scope, file)) return nullptr;
    return node;
}

void TreeBuilder::addComponent(Node& node, const ComponentDesc& c, Scope* scope, const std::string& file,
                               const std::string& objectPath) {
    ContentLocation where{file, objectPath, c.type, {}, {}};
    const TypeInfo* info = Registry::global().find(c.type);
    if (!info) return fail(where.format("unknown component type"));
    // Unknown fields are refused before the component is made, so a misspelt key is reported and
    // not silently ignored.
    for (auto it = c.fields.begin(); it != c.fields.end(); ++it)
        if (!info->findField(it.key())) {
            std::string known;
            for (const FieldInfo& f : info->fields) known += (known.empty() ? "" : ", ") + f.name;
            ContentLocation at = where;
            at.field = it.key();
            return fail(at.format("unknown field (" + (known.empty() ? std::string("it has none") : "known: " + known) + ")"));
        }

    std::unique_ptr<Component> made;
    try {
        made = Registry::global().create(c.type);
    } catch (const std::exception& e) {
        return fail(where.format(std::string("cannot be made: ") + e.what()));
    }
    if (!made) return fail(where.format("cannot be made"));
    // The raw pointer stays good after the move below, as the component then belongs to the object
    // or to node.scratch.
    Component* comp = made.get();
    // Before the object is built, so a component authored off never gets on enable or a first frame.
    if (!c.enabled) comp->setEnabled(false);
    if (node.object)
        node.object->addComponent(std::move(made));  // not built yet: no hook runs
    else
        node.scratch.push_back(std::move(made));
    // The two lists run in parallel: entry i of componentAt is where entry i of components was
    // written, and checkRequiredComponents relies on it.
    node.components.push_back(comp);
    node.componentAt.push_back(where);

    // In the order of the field list; a field the file leaves out keeps its default (unless required).
    for (const FieldInfo& f : info->fields) {
        auto it = c.fields.find(f.name);
        ContentLocation at = where;
        at.field = f.name;
        // A key left out is passed as null. Whether "" also counts as unset is up to the field's
        // emptyStringIsUnset.
        if (f.required && isUnsetValue(it == c.fields.end() ? nullptr : &*it, f.emptyStringIsUnset))
            return fail(at.format("must be set (" + f.typeLabel + ")"));
        if (it == c.fields.end()) continue;
        FieldContext ctx(*this, scope, at);
        try {
            f.read(*comp, *it, ctx);
        } catch (const std::exception& e) {
            // A reader that throws, for example on a value of the wrong JSON type, becomes an
            // ordinary fault with the field's place.
            ctx.error(e.what());
        }
        if (failed()) return;
    }
    // Then what spans its fields: the names a machine uses among its own parts, say.
    if (info->checkContent) {
        FieldContext ctx(*this, scope, where);
        try {
            info->checkContent(*comp, ctx);
        } catch (const std::exception& e) {
            ctx.error(e.what());
        }
    }
}

// Runs after the whole walk, because a component the template's root needs may be added by the
// instance that uses it. Both sets are in the same node.components by then.
void TreeBuilder::checkRequiredComponents() {
    for (const Node& node : nodes_) {
        for (size_t i = 0; i < node.components.size() && !failed(); ++i) {
            // Looked up by the component's real type, which typeid gives through the dereferenced
            // base pointer.
            const TypeInfo* info = Registry::global().find(typeid(*node.components[i]));
            if (!info) continue;
            for (const ComponentRequirement& need : info->requirements) {
                if (*need.type == typeid(Transform)) continue;  // every object has one, read from no file
                bool found = false;
                for (const Component* other : node.components) found = found || need.accepts(*other);
                if (found) continue;
                return fail(node.componentAt[i].format("needs a '" + typeLabelOf(*need.type) + "' on its own object"));
            }
        }
    }
}

// The name is checked before the library sees it, so text from a field cannot form a path out of
// the content folder.
void TreeBuilder::requireTemplate(const std::string& name, const ContentLocation& where) {
    if (!isSafeContentName(name)) return fail(where.format("'" + name + "' is not a template name"));
    if (!library_) return fail(where.format("no content folder is open to find template '" + name + "'"));
    ContentResult r;
    bool missing = false;
    if (!library_->loadTemplate(name, r, missing))
        return fail(missing ? where.format("no template '" + name + "' (" + r.message + ")") : r.message);
    if (mode_ == Mode::Check) reached_.push_back(name);
}

const void* TreeBuilder::requireAsset(const std::string& name, const AssetLoader& loader, const ContentLocation& where) {
    if (!isSafeContentName(name)) {
        fail(where.format("'" + name + "' is not an asset name"));
        return nullptr;
    }
    if (!library_) return nullptr;  // a clone without a library: AssetRef::get() finds it later
    ContentResult r;
    bool missing = false;
    // In Check mode the library also gets reached_, the list that takes the names of the templates
    // met; a Build passes null.
    const void* value = library_->loadAsset(name, loader, r, missing, mode_ == Mode::Check ? &reached_ : nullptr);
    if (!value) fail(missing ? where.format("no asset '" + name + "' (" + r.message + ")") : r.message);
    return value;
}

bool TreeBuilder::addScene(const SceneDesc& scene) {
    Scope* scope = newScope(false);
    for (const ObjectDesc& d : scene.objects) {
        Node* root = buildObject(d, nullptr, nullptr, scope, scene.file);
        if (!root) return false;
        // Added as each root is completed; references between roots still work in both directions,
        // since none is resolved before resolveReferences.
        scope->roots.push_back(root);
    }
    return !failed();
}

GameObject* TreeBuilder::addTemplateInstance(const TemplateDesc& desc, Transform* parent) {
    Scope* scope = newScope(true);
    // The template's own name goes on the stack first, so a template that contains itself is
    // caught at its first nested use.
    templateStack_.push_back(desc.name);
    Node* root = buildObject(desc.root, nullptr, parent, scope, desc.file);
    templateStack_.pop_back();
    if (!root) return nullptr;
    scope->roots = {root};
    // Null in Check mode even on success, as no object is made there. In a Build the object is not
    // finished yet, and discard destroys it if finish never runs.
    return root->object;
}

GameObject* TreeBuilder::addDetachedTree(const ObjectDesc& rootDesc, const std::string& label, Transform* parent,
                                         const ExternalObjects* external) {
    Scope* scope = newScope(true);
    // Kept as a pointer and read again in resolve, so the caller's ExternalObjects must live until
    // the references are resolved.
    scope->external = external;
    Node* root = buildObject(rootDesc, nullptr, parent, scope, label);
    if (!root) return nullptr;
    scope->roots = {root};
    return root->object;
}

// --- References -----------------------------------------------------------------------------------

bool TreeBuilder::resolve(PendingReference& r) {
    const ContentLocation& at = r.where;
    std::vector<Component*> candidates;
    GameObject* object = nullptr;
    // Tokens count only in a scope that has external objects; elsewhere the same text is looked up
    // as a path and fails as one.
    if (r.scope->external && ExternalObjects::isToken(r.path)) {
        object = r.scope->external->find(r.path);
        if (!object) {
            fail(at.format("the object this field pointed at is gone"));
            return false;
        }
        for (const auto& c : object->components()) candidates.push_back(c.get());
    } else {
        Node* node = r.scope->find(r.path);
        if (!node) {
            fail(at.format("no object at path '" + r.path + "'"));
            return false;
        }
        // Null in Check mode, where the scratch components recorded in the node stand in for the
        // object's own list.
        object = node->object;
        if (object)
            for (const auto& c : object->components()) candidates.push_back(c.get());  // the transform too
        else
            candidates = node->components;
    }

    // Without an accepts test the field wants the object itself. With one, the first component
    // that passes is taken, in the order of the list.
    Object* target = object;
    if (r.accepts) {
        target = nullptr;
        for (Component* c : candidates)
            if (r.accepts(*c)) {
                target = c;
                break;
            }
        // A scratch tree has no transforms; every object has one.
        bool everyObjectHasOne = r.wantedType == "Transform" || r.wantedType == "Component";
        if (!target && !(mode_ == Mode::Check && everyObjectHasOne)) {
            std::string wanted = r.wantedType.empty() ? "a component of the wanted type" : "component '" + r.wantedType + "'";
            std::string shown = ExternalObjects::isToken(r.path) ? "'" + (object ? object->name() : "") + "'" : "'" + r.path + "'";
            fail(at.format("the object at " + shown + " has no " + wanted));
            return false;
        }
    }
    // Check mode stops short of assigning: the reference has been proved to resolve, but there may
    // be no live target to store.
    if (mode_ == Mode::Build && r.assign) r.assign(target);
    return true;
}

bool TreeBuilder::resolveReferences() {
    // Required components come first, so a missing one is reported ahead of a reference that fails
    // because of it.
    if (!failed()) checkRequiredComponents();
    // Index loop: nothing may add references now, but keep it robust if a codec does.
    for (size_t i = 0; i < pending_.size() && !failed(); ++i) resolve(pending_[i]);
    pending_.clear();
    return !failed();
}

void TreeBuilder::finish() {
    // After a fault nothing is finished, and the objects stay for discard, which the destructor
    // calls.
    if (mode_ != Mode::Build || failed() || finished_) return;
    // Set before any hook runs, so that discard can no longer destroy objects that have gone live.
    finished_ = true;
    // Handles: an on create may destroy another root of the same build.
    std::vector<Ref<GameObject>> roots;
    for (Node* n : roots_) roots.push_back(Ref<GameObject>(n->object));
    // The nodes hold raw object pointers that a hook could leave dangling, so they are dropped
    // first and only the handles are used from here on.
    nodes_.clear();
    roots_.clear();
    for (auto& ref : roots)
        if (GameObject* o = ref.get(); o && !o->isDestroying()) engine_->finishBuild(*o);
}

void TreeBuilder::discard() {
    // A Check build has no objects to destroy, and its scratch components go with the nodes. The
    // flag also makes a second call do nothing.
    if (mode_ != Mode::Build || finished_) return;
    finished_ = true;
    for (Node* n : roots_)
        if (n->object) engine_->destroyImmediate(*n->object);
    // Cleared after the loop, since roots_ points into nodes_.
    roots_.clear();
    nodes_.clear();
}

}  // namespace engine
