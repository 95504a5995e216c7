#pragma once
// A scene object: name, tag, layer, active flag, a transform and its components.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class GameObject : public Object {
public:
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }
    /// Physics layer, 0..31.
    int layer() const { return layer_; }
    void setLayer(int layer);

    /// The object's own active flag, and whether it and all its parents are active.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Switching an object off disables its behaviours at once (on disable runs), removes its colliders
    /// and renderers from the world and stops its behaviours' timed routines. Switching it on creates the
    /// components not created yet (on create, then on enable, each in turn). A hook that switches the
    /// object off, or destroys it, while this runs ends the walk: the remaining components wait.
    /// On an object being destroyed only the flags change: its hooks have stopped.
    void setActive(bool on);

    /// Destruction has been asked for (for it or a parent): hooks have stopped, the data stays readable
    /// until the end of the frame.
    bool isDestroying() const { return destroying_; }
    /// Kept alive when another scene is loaded.
    bool keptAcrossLoads() const { return kept_; }

    Transform& transform() { return *transform_; }
    const Transform& transform() const { return *transform_; }
    Engine& engine() const { return *engine_; }

    template <class T> T* getComponent() const;
    template <class T> void getComponents(std::vector<T*>& out) const;
    template <class T> T* getComponentInParent() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    /// Adds a component. On an object active in the hierarchy it is created at once (on create, on
    /// enable); on one being destroyed it never is.
    template <class T, class... Args> T& addComponent(Args&&... args) {
        return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& addComponent(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    GameObject(Engine& e, std::string name);
    void refreshActive(bool parentActive);

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // false until the engine has built and created the object
    bool constructed_ = false;        // the loader has finished building it (on create may run)
    bool destroying_ = false;
    bool tornDown_ = false;           // the end-of-frame teardown has taken it (hooks run, free follows)
    bool kept_ = false;
    size_t slot_ = 0;                 // index in the engine's object list
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
};

template <class T> T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}
template <class T> void GameObject::getComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
}
template <class T> T* GameObject::getComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject().template getComponent<T>()) return c;
    return nullptr;
}
template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && constructed_) return nullptr;
    if (T* c = getComponent<T>()) return c;
    for (Transform* child : transform_->children())
        if (T* c = child->gameObject().template getComponentInChildren<T>(includeInactive)) return c;
    return nullptr;
}
template <class T> void GameObject::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && constructed_) return;
    getComponents<T>(out);
    for (Transform* child : transform_->children())
        child->gameObject().template getComponentsInChildren<T>(out, includeInactive);
}

template <class T> T* Component::getComponent() const { return owner_->getComponent<T>(); }
template <class T> T* Component::getComponentInParent() const { return owner_->getComponentInParent<T>(); }
template <class T> T* Component::getComponentInChildren() const { return owner_->getComponentInChildren<T>(); }

}  // namespace engine
