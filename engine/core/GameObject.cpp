#include "engine/core/GameObject.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

GameObject::GameObject(Engine& e, std::string name) : engine_(&e), name_(std::move(name)) {
    auto t = std::unique_ptr<Transform>(new Transform());
    t->owner_ = this;
    t->typeName_ = "Transform";
    transform_ = t.get();
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer > 31) {
        logWarn("object '{}': layer {} is outside 0..31, kept {}", name_, layer, layer_);
        return;
    }
    layer_ = layer;
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    Transform* p = transform_->parent();
    refreshActive(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && constructed_;
    // Still walk when staying active: children built later may not have been created yet.
    if (now == activeInHierarchy_ && !now) return;
    bool was = activeInHierarchy_;
    activeInHierarchy_ = now;
    if (destroying_) {
        // Hooks have stopped: only the flag follows, down to the children below.
    } else if (now) {
        // Index loop: on create may add components to this very object. A hook that switches the
        // object off or destroys it ends the walk; the nested call has done what was left to do.
        for (size_t i = 0; i < components_.size() && activeInHierarchy_ && !destroying_; ++i) {
            Component* c = components_[i].get();
            if (!c->created_ && !c->destroyed_) {
                c->created_ = true;
                c->onCreated();
                if (!activeInHierarchy_ || destroying_) break;
            }
            c->refreshLive();
        }
    } else if (was) {
        for (size_t i = 0; i < components_.size() && !activeInHierarchy_; ++i) {
            Component* c = components_[i].get();
            c->refreshLive();
            if (activeInHierarchy_) break;  // an on disable switched it back on
            // Switching an object off ends its behaviours' timed routines.
            if (auto* b = dynamic_cast<Behaviour*>(c)) b->stopAllRoutines();
        }
    }
    // A hook switched the object again: that call has carried the new state down to the children.
    if (activeInHierarchy_ != now) return;
    // Copy: a hook may re-parent children while we walk them.
    std::vector<Transform*> kids = transform_->children();
    for (Transform* child : kids)
        if (child->parent() == transform_) child->gameObject().refreshActive(activeInHierarchy_);
}

Component& GameObject::addComponent(std::unique_ptr<Component> c) {
    Component& ref = *c;
    c->owner_ = this;
    components_.push_back(std::move(c));
    if (activeInHierarchy_ && !destroying_) {
        ref.created_ = true;
        ref.onCreated();
        ref.refreshLive();
    }
    return ref;
}

}  // namespace engine
