#pragma once
// A component lives on a scene object. Engine components (colliders, bodies, renderers, ...) and the
// game's behaviours both derive from it.
//
// Life of a component:
//   created   - its object is active in the hierarchy for the first time (on create runs then)
//   live      - created, enabled, its object active in the hierarchy and not being destroyed
//   destroyed - at the end of the frame in which its object (or it) was destroyed
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Engine;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    const std::string& name() const;

    /// Components found by type on this object, its parents or its children (live or not).
    template <class T> T* getComponent() const;
    template <class T> T* getComponentInParent() const;
    template <class T> T* getComponentInChildren() const;

    /// Behaviours, colliders and renderers can be switched off; other components ignore the flag.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    /// Created, enabled, active in the hierarchy and not being destroyed. False from the moment
    /// destruction is asked for, although on disable only runs at the end of the frame.
    bool isLive() const;
    bool isCreated() const { return created_; }
    /// Destruction of this component or of its object has been asked for: its hooks have stopped.
    bool isDestroying() const;
    /// The name this component's type is registered under in content files ("" when unregistered).
    std::string_view typeName() const { return typeName_; }

protected:
    Component() = default;
    // Engine side of the life cycle. `onCreated` runs once, before the first `onLive`.
    virtual void onCreated() {}
    virtual void onLive() {}
    virtual void onUnlive() {}
    virtual void onDestroyed() {}

private:
    friend class GameObject;
    friend class Engine;
    friend class Registry;
    void refreshLive();

    GameObject* owner_ = nullptr;
    std::string_view typeName_;
    bool enabled_ = true;
    bool live_ = false;
    bool created_ = false;
    bool destroyed_ = false;  // destruction asked for; hooks have stopped
};

}  // namespace engine
// The lookup templates are defined in GameObject.h.
