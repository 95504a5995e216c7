#pragma once
// The base of everything that lives in a scene and can die while others still point at it
// (scene objects and their components), and the handle that points at one safely.
//
// A `Ref<T>` is an index + generation into the table of live objects. Once the object has been
// destroyed (at the end of the frame in which destroy() was asked for), every Ref to it reads as
// empty: it never dangles. Dereferencing an empty Ref (-> or *) stops the program with a message that
// names the type, in every build: test with get() or `if (ref)` where emptiness is expected.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

struct LifeId {
    uint32_t index = 0;       // 0 is never handed out: a default LifeId is "none"
    uint32_t generation = 0;
    bool operator==(const LifeId&) const = default;
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    LifeId lifeId() const { return id_; }
    /// Looks a live object up; nullptr once it has been destroyed (or for a none id).
    static Object* find(LifeId id);

private:
    LifeId id_;
};

/// Stops the program: an empty Ref<type> was dereferenced (a reference content never set, or to an
/// object that is gone). Logs the type and aborts.
[[noreturn]] void emptyRefDereferenced(const std::type_info& type);

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : id_(p ? static_cast<const Object*>(p)->lifeId() : LifeId{}) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    /// The object, or nullptr once it has been destroyed.
    T* get() const { return static_cast<T*>(Object::find(id_)); }
    /// The object; stops the program when the Ref is empty.
    T* operator->() const { return checked(); }
    T& operator*() const { return *checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return id_ == o.id_; }
    bool operator==(const T* p) const { return get() == p; }
    LifeId id() const { return id_; }

private:
    T* checked() const {
        T* p = get();
        if (!p) [[unlikely]]
            emptyRefDereferenced(typeid(T));
        return p;
    }
    LifeId id_;
};

}  // namespace engine
