#pragma once
// Serialized fields, as a behaviour declares them: each field is declared once, and that declaration
// is its entry in the class's field list (load, save, clone, inspector), in declaration order.
//
//     class RoadGeneratorDynamic : public engine::Behaviour {
//     public:
//         TT_COMPONENT(RoadGeneratorDynamic);        // the content name; starts the field list
//         TT_REQUIRES(engine::Rigidbody);            // its own object must carry one (launch check)
//         TT_FIELD(float, spawnDistance, engine::Range{0, 2000}) = 100;  // units
//         TT_FIELD(engine::TemplateRef, roadPrefab, engine::Required{});   // content must set it
//         TT_FIELD(engine::Ref<engine::Rigidbody>, rb, engine::Hidden{});  // not in the inspector
//         TT_COMMAND(Restart);                       // a button in content may call Restart()
//         ...
//     };
//
// Rules of the form:
//   - TT_COMPONENT(T) comes first, inside T, and T is the name content files use ("type": "T").
//   - Every TT_FIELD, TT_REQUIRES and TT_COMMAND sits on a line of its own, less than kFieldSlots
//     lines below TT_COMPONENT (the compiler says so otherwise). The list keeps their order.
//   - TT_FIELD(type, name, options...) ends with the declaration `type name`: a default follows as
//     `= value;`. A type with a comma in it needs a `using` alias first.
//   - Options: Range{min, max} (numbers; each component of a vector; the length of a list), Hidden{}
//     (serialized, not shown in the inspector), Required{} (content must set it: a reference or a
//     template must name something, a number must be given).
//   - The registering .cpp (`registry.add<T>()`) must see the complete types of T's fields and of what
//     it requires; the behaviour's own header may forward-declare them.
// A class may still have `static void describe(Fields<T>&)` for what the macros do not cover; engine
// components and plain structs (content/FieldTable.h) use that form alone.
//
// This header is light on purpose (no JSON): every behaviour header includes it.
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

/// A template by name; the content library clones it (see content/Instantiate.h).
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty(); }
    bool operator==(const TemplateRef&) const = default;

private:
    std::string name_;
};

/// A set of physics layers (bit n = layer n).
struct LayerMask {
    uint32_t bits = 0;
    bool contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
    static LayerMask all() { return {0xffffffffu}; }
    static LayerMask only(int layer) { return {1u << layer}; }
    bool operator==(const LayerMask&) const = default;
};

// --- Field options --------------------------------------------------------------------------------

/// The values content may give, both ends included: a number, each component of a vector, or the
/// length of a list. A default outside the range is allowed only with Required{}.
struct Range {
    double min = 0;
    double max = 0;
};
/// Serialized, but not shown in the inspector.
struct Hidden {};
/// Content must set the field: a reference must name an object, a template or asset reference a
/// name, any other field a value. Checked by the launch check and by every build.
struct Required {};

template <class T> class Fields;
/// How one value type reads and writes itself (content/FieldTable.h).
template <class T, class = void> struct FieldCodec;

// --- The field list built from the declarations ---------------------------------------------------

/// The field list's position of a declaration: its line below TT_COMPONENT. Slot N converts to every
/// lower slot, the nearest one best, so each entry calls the entry declared just above it.
template <int N> struct FieldSlot : FieldSlot<N - 1> {};
template <> struct FieldSlot<0> {};

/// Declarations may lie at most this many lines below TT_COMPONENT.
inline constexpr int kFieldSlots = 400;

/// How the registry reads a class's declarations (they may be private).
struct FieldListAccess {
    template <class T, class F> static void collect(F& f) { T::ttField_(f, FieldSlot<kFieldSlots - 1>{}); }
    template <class T> static const char* contentName() { return T::ttContentName_; }
};

/// T declares its own fields with TT_COMPONENT (a class that inherits the macro from a base does not).
template <class T>
concept DeclaresFields = requires { typename T::TtSelf_; } && std::is_same_v<typename T::TtSelf_, T>;

}  // namespace engine

#define TT_COMPONENT(T)                                                                          \
    using TtSelf_ = T;                                                                           \
    friend struct ::engine::FieldListAccess;                                                     \
    static constexpr const char* ttContentName_ = #T;                                            \
    static constexpr int ttLine0_ = __LINE__;                                                    \
    template <class TtF_> static void ttField_(TtF_&, ::engine::FieldSlot<0>) {}                 \
    static_assert(true, "")

// One entry of the list: the entries above it first, then its own.
#define TT_DETAIL_ENTRY(...)                                                                     \
    static_assert(__LINE__ - ttLine0_ > 0 && __LINE__ - ttLine0_ < ::engine::kFieldSlots,        \
                  "TT_FIELD, TT_REQUIRES and TT_COMMAND go below TT_COMPONENT, on lines of "     \
                  "their own, less than engine::kFieldSlots lines below it");                    \
    template <class TtF_> static void ttField_(TtF_& f, ::engine::FieldSlot<__LINE__ - ttLine0_>) { \
        ttField_(f, ::engine::FieldSlot<__LINE__ - ttLine0_ - 1>{});                             \
        __VA_ARGS__;                                                                             \
    }

#define TT_FIELD(type, name, ...)                                                                \
    TT_DETAIL_ENTRY(f.field(#name, &TtSelf_::name __VA_OPT__(, ) __VA_ARGS__))                   \
    type name

#define TT_REQUIRES(C)                                                                           \
    TT_DETAIL_ENTRY(f.template requireComponent<C>())                                            \
    static_assert(true, "")

#define TT_COMMAND(name)                                                                         \
    TT_DETAIL_ENTRY(f.command(#name, &TtSelf_::name))                                            \
    static_assert(true, "")
