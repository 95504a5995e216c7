#pragma once
// Field tables: how every serialized value reads itself from a content file and writes itself back,
// and the one field list of each class. Behaviours declare their fields with TT_FIELD (Fields.h);
// engine components and plain structs (a model's parts, an asset's data) write their list by hand:
//
//     struct ModelPart {
//         std::string mesh = "box";
//         Vec3 size{1, 1, 1};
//         static void describe(Fields<ModelPart>& f) {
//             f.field("mesh", &ModelPart::mesh).field("size", &ModelPart::size, Range{0, 1000});
//         }
//     };
//
// In a file a field holds: a number, true/false, a string, [x, y, z] for vectors, [x, y, z] Euler
// degrees for rotations, "#rrggbb" / "#rrggbbaa" or [r, g, b, a] for colours, a template name for a
// TemplateRef, a '/'-separated path of object names from the file's root for a reference ("" or "."
// is the root itself; a reference to a component finds that type on the object), an asset name for an
// AssetRef (content/AssetRef.h), and lists of those. A field the file leaves out keeps its default.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/AssetRef.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

using Json = nlohmann::json;

class ReadContext;

/// How a plain-data asset of one type is read from its file (see content/AssetRef.h).
struct AssetLoader {
    std::type_index type = typeid(void);
    std::string folder;  // under assets/ ("effects": assets/effects/<Name>.json); "" for assets/ itself
    std::function<std::shared_ptr<const void>(const Json&, ReadContext&)> read;
};

/// What a loader offers a field while it reads one. Errors are collected, never thrown at the field.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    /// Reports a bad value of the field being read (the loader adds the file, object and field).
    virtual void error(const std::string& message) = 0;
    /// Reports a bad value inside the field: `subPath` is "size", "[2]" or "[2].mesh".
    virtual void errorAt(const std::string& subPath, const std::string& message) {
        error(subPath + ": " + message);
    }
    /// A reference by path, resolved once the whole file has been built. `accepts` tells whether a
    /// component is of the wanted type (null: the object itself is wanted); `assign` stores the result.
    virtual void deferReference(const std::string& path, std::function<bool(const Component&)> accepts,
                                std::function<void(Object*)> assign) = 0;
    /// The same, with the wanted component type's name for messages ("" for an object).
    virtual void deferTypedReference(const std::string& path, const std::string& /*wantedType*/,
                                     std::function<bool(const Component&)> accepts,
                                     std::function<void(Object*)> assign) {
        deferReference(path, std::move(accepts), std::move(assign));
    }
    /// A template by name: checked to exist (and loaded) before the file is accepted.
    virtual void requireTemplate(const std::string& name) = 0;
    /// Layer names declared in the content ("Car" -> 8); -1 when unknown.
    virtual int layerByName(const std::string& name) = 0;
    /// A data asset by name (assets/<name>.json), read once with `loader` and cached by the content
    /// library. Returns the loaded value, or nullptr (a bad asset is reported through error()).
    virtual const void* requireAsset(const std::string& /*name*/, const AssetLoader& /*loader*/) { return nullptr; }
};

/// The name a type goes by in messages: its registered content name, else its C++ name.
std::string typeLabelOf(const std::type_info& type);

/// A field list may not name a field twice: throws std::logic_error naming the type and the field
/// (a programmer's mistake, found when the type is registered).
void refuseDuplicateFields(const std::string& typeLabel, const std::vector<std::string>& names);

/// What a field needs to write itself: the path of an object inside the file being saved.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    /// Path from the file's root, or an empty optional-like "" with ok = false when outside the file.
    virtual std::string pathOf(const GameObject& obj, bool& ok) = 0;
};

// --- Codecs: how one value type reads and writes itself -------------------------------------------
// FieldCodec<T> (declared in Fields.h): no codec for a type is a compile error that names it.

template <> struct FieldCodec<bool> {
    static const char* label() { return "true or false"; }
    static void read(const Json& j, bool& v, ReadContext& ctx) {
        if (!j.is_boolean()) return ctx.error("expected true or false");
        v = j.get<bool>();
    }
    static Json write(const bool& v, WriteContext&) { return v; }
};

template <> struct FieldCodec<int> {
    static const char* label() { return "an integer"; }
    static void read(const Json& j, int& v, ReadContext& ctx);
    static Json write(const int& v, WriteContext&) { return v; }
};

template <> struct FieldCodec<float> {
    static const char* label() { return "a number"; }
    static void read(const Json& j, float& v, ReadContext& ctx);
    static Json write(const float& v, WriteContext&) { return v; }
};

template <> struct FieldCodec<std::string> {
    static const char* label() { return "a string"; }
    static void read(const Json& j, std::string& v, ReadContext& ctx) {
        if (!j.is_string()) return ctx.error("expected a string");
        v = j.get<std::string>();
    }
    static Json write(const std::string& v, WriteContext&) { return v; }
};

template <> struct FieldCodec<Vec2> {
    static const char* label() { return "[x, y]"; }
    static void read(const Json& j, Vec2& v, ReadContext& ctx);
    static Json write(const Vec2& v, WriteContext&) { return Json::array({v.x, v.y}); }
};

template <> struct FieldCodec<Vec3> {
    static const char* label() { return "[x, y, z]"; }
    static void read(const Json& j, Vec3& v, ReadContext& ctx);
    static Json write(const Vec3& v, WriteContext&) { return Json::array({v.x, v.y, v.z}); }
};

/// Rotations are written as Euler degrees [x, y, z].
template <> struct FieldCodec<Quat> {
    static const char* label() { return "[x, y, z] Euler degrees"; }
    static void read(const Json& j, Quat& v, ReadContext& ctx);
    static Json write(const Quat& v, WriteContext& w);
};

template <> struct FieldCodec<Color> {
    static const char* label() { return "\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]"; }
    static void read(const Json& j, Color& v, ReadContext& ctx);
    static Json write(const Color& v, WriteContext&);
};

template <> struct FieldCodec<LayerMask> {
    static const char* label() { return "a list of layers (names or numbers 0..31)"; }
    static void read(const Json& j, LayerMask& v, ReadContext& ctx);
    static Json write(const LayerMask& v, WriteContext&);
};

template <> struct FieldCodec<TemplateRef> {
    static const char* label() { return "a template name"; }
    static void read(const Json& j, TemplateRef& v, ReadContext& ctx) {
        if (j.is_null()) return void(v = TemplateRef());
        if (!j.is_string()) return ctx.error("expected a template name");
        v = TemplateRef(j.get<std::string>());
        if (!v.empty()) ctx.requireTemplate(v.name());
    }
    static Json write(const TemplateRef& v, WriteContext&) { return v.name(); }
};

template <class T> struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static const char* label() { return "a path to an object in this file"; }
    static void read(const Json& j, Ref<T>& v, ReadContext& ctx) {
        if (j.is_null()) return void(v = Ref<T>());
        if (!j.is_string()) return ctx.error("expected a path to an object in this file");
        std::function<bool(const Component&)> accepts;
        std::string wanted;
        if constexpr (!std::is_same_v<T, GameObject>) {
            accepts = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
            wanted = typeLabelOf(typeid(T));
        }
        ctx.deferTypedReference(j.get<std::string>(), wanted, std::move(accepts), [&v](Object* o) {
            if constexpr (std::is_same_v<T, GameObject>)
                v = Ref<T>(static_cast<GameObject*>(o));
            else
                v = Ref<T>(dynamic_cast<T*>(static_cast<Component*>(o)));
        });
    }
    static Json write(const Ref<T>& v, WriteContext& w) {
        T* p = v.get();
        if (!p) return nullptr;
        bool ok = false;
        std::string path;
        if constexpr (std::is_same_v<T, GameObject>)
            path = w.pathOf(*p, ok);
        else
            path = w.pathOf(static_cast<const Component*>(p)->gameObject(), ok);
        return ok ? Json(path) : Json(nullptr);
    }
};

template <class T> struct FieldCodec<std::vector<T>> {
    static const char* label() { return "a list"; }
    static void prepare() {
        if constexpr (requires { FieldCodec<T>::prepare(); }) FieldCodec<T>::prepare();
    }
    static void read(const Json& j, std::vector<T>& v, ReadContext& ctx);
    static Json write(const std::vector<T>& v, WriteContext& w) {
        Json out = Json::array();
        for (const T& e : v) out.push_back(FieldCodec<T>::write(e, w));
        return out;
    }
};

// --- Ranges ---------------------------------------------------------------------------------------

/// "" when `value` lies in `range`, else what is wrong ("4000 is out of range (0 to 500)").
std::string rangeFault(double value, const Range& range, bool integer);

/// Which field types take a Range, and how they are measured against it.
template <class M> struct RangeCheck {
    static constexpr bool supported = false;
};
template <class M>
    requires(std::is_arithmetic_v<M> && !std::is_same_v<M, bool>)
struct RangeCheck<M> {
    static constexpr bool supported = true;
    static std::string fault(const M& v, const Range& r) {
        return rangeFault(static_cast<double>(v), r, std::is_integral_v<M>);
    }
};
template <> struct RangeCheck<Vec2> {
    static constexpr bool supported = true;
    static std::string fault(const Vec2& v, const Range& r);
};
template <> struct RangeCheck<Vec3> {
    static constexpr bool supported = true;
    static std::string fault(const Vec3& v, const Range& r);
};
/// A list's range is its length.
template <class E> struct RangeCheck<std::vector<E>> {
    static constexpr bool supported = true;
    static std::string fault(const std::vector<E>& v, const Range& r);
};
std::string listLengthFault(size_t length, const Range& range);
template <class E> std::string RangeCheck<std::vector<E>>::fault(const std::vector<E>& v, const Range& r) {
    return listLengthFault(v.size(), r);
}

template <class M> inline constexpr bool isObjectRef = false;
template <class U> inline constexpr bool isObjectRef<Ref<U>> = true;

// --- Field tables ---------------------------------------------------------------------------------
template <class T> struct TypedField {
    std::string name;
    std::string typeLabel;
    bool hidden = false;     // serialized but not shown in the inspector
    bool required = false;   // content must set it (see isUnsetValue)
    bool emptyStringIsUnset = true;  // "" leaves it unset (a reference path "" is the root: set)
    std::optional<Range> range;
    std::function<void(T&, const Json&, ReadContext&)> read;   // checks the range too
    std::function<Json(const T&, WriteContext&)> write;
    std::function<std::string(const T&)> rangeFault;           // "" when in range; empty without a range
};

/// A required field's value in a file leaves it unset: missing, null, or "" (where that is empty).
bool isUnsetValue(const Json* value, bool emptyStringIsUnset);

/// A public command a button can be bound to in content (see CommandRef.h).
struct CommandInfo {
    std::string name;
    std::function<void(Component&)> invoke;
};

/// A component that a component needs on its own object (TT_REQUIRES).
struct ComponentRequirement {
    const std::type_info* type = nullptr;
    std::function<bool(const Component&)> accepts;
};

/// The one field list of a class: components and plain structs (a model's parts) alike.
template <class T> class Fields {
public:
    /// A field with options: Range{min, max}, Hidden{}, Required{} (see Fields.h).
    template <class M, class... Options> Fields& field(const char* name, M T::*member, const Options&... options) {
        TypedField<T> info;
        info.name = name;
        info.typeLabel = FieldCodec<M>::label();
        (applyOption<M>(info, options), ...);
        if constexpr (requires { FieldCodec<M>::prepare(); }) FieldCodec<M>::prepare();
        std::optional<Range> range = info.range;
        info.read = [member, range](T& obj, const Json& j, ReadContext& ctx) {
            FieldCodec<M>::read(j, obj.*member, ctx);
            if constexpr (RangeCheck<M>::supported) {
                if (!range) return;
                if (std::string fault = RangeCheck<M>::fault(obj.*member, *range); !fault.empty()) ctx.error(fault);
            }
        };
        info.write = [member](const T& obj, WriteContext& w) { return FieldCodec<M>::write(obj.*member, w); };
        if constexpr (RangeCheck<M>::supported)
            if (range)
                info.rangeFault = [member, r = *range](const T& obj) { return RangeCheck<M>::fault(obj.*member, r); };
        fields.push_back(std::move(info));
        return *this;
    }
    /// The last field added is serialized but not shown in the inspector.
    Fields& hidden() {
        if (!fields.empty()) fields.back().hidden = true;
        return *this;
    }
    /// A public command without arguments that content can bind a button to.
    Fields& command(const char* name, void (T::*fn)())
        requires std::is_base_of_v<Component, T>
    {
        commands.push_back({name, [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    /// A component of type C must be on the same object (checked by the launch check and every build).
    template <class C>
    Fields& requireComponent()
        requires std::is_base_of_v<Component, T>
    {
        static_assert(std::is_base_of_v<Component, C>, "TT_REQUIRES names a component type");
        requirements.push_back({&typeid(C), [](const Component& c) { return dynamic_cast<const C*>(&c) != nullptr; }});
        return *this;
    }

    std::vector<TypedField<T>> fields;
    std::vector<CommandInfo> commands;
    std::vector<ComponentRequirement> requirements;

private:
    template <class M> static void applyOption(TypedField<T>& info, const Range& r) {
        static_assert(RangeCheck<M>::supported, "Range applies to numbers, Vec2, Vec3 and lists (their length)");
        info.range = r;
    }
    template <class M> static void applyOption(TypedField<T>& info, const Hidden&) { info.hidden = true; }
    template <class M> static void applyOption(TypedField<T>& info, const Required&) {
        info.required = true;
        info.emptyStringIsUnset = !isObjectRef<M>;
    }
};

/// Places the messages of a nested value under a sub-path ("parts", "[2]": "parts[2].mesh");
/// forwards everything else.
class PrefixedReadContext : public ReadContext {
public:
    PrefixedReadContext(ReadContext& parent, std::string prefix) : parent_(parent), prefix_(std::move(prefix)) {}
    void error(const std::string& message) override { parent_.errorAt(prefix_, message); }
    void errorAt(const std::string& subPath, const std::string& message) override {
        parent_.errorAt(prefix_ + (subPath.starts_with('[') ? "" : ".") + subPath, message);
    }
    void deferReference(const std::string& path, std::function<bool(const Component&)> accepts,
                        std::function<void(Object*)> assign) override {
        parent_.deferReference(path, std::move(accepts), std::move(assign));
    }
    void deferTypedReference(const std::string& path, const std::string& wantedType,
                             std::function<bool(const Component&)> accepts,
                             std::function<void(Object*)> assign) override {
        parent_.deferTypedReference(path, wantedType, std::move(accepts), std::move(assign));
    }
    void requireTemplate(const std::string& name) override { parent_.requireTemplate(name); }
    int layerByName(const std::string& name) override { return parent_.layerByName(name); }
    const void* requireAsset(const std::string& name, const AssetLoader& loader) override {
        return parent_.requireAsset(name, loader);
    }

private:
    ReadContext& parent_;
    std::string prefix_;
};

template <class T>
void FieldCodec<std::vector<T>>::read(const Json& j, std::vector<T>& v, ReadContext& ctx) {
    if (!j.is_array()) return ctx.error(std::string("expected a list of ") + FieldCodec<T>::label());
    // Sized first: references keep pointers to the elements until the file is resolved.
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "[" + to_string(i) once inlined.
        std::string index = "[";
        index += std::to_string(i);
        index += ']';
        PrefixedReadContext element(ctx, std::move(index));
        FieldCodec<T>::read(j[i], v[i], element);
    }
}

template <class T>
concept DescribedStruct = !std::is_base_of_v<Component, T> && requires(Fields<T>& f) { T::describe(f); };

/// A plain struct with its own field list, written as a JSON object: {"mesh": "box", "size": [1, 2, 3]}.
template <DescribedStruct T> struct FieldCodec<T> {
    static const Fields<T>& table() {
        static const Fields<T> f = [] {
            building() = true;
            Fields<T> t;
            T::describe(t);
            std::vector<std::string> names;
            for (const auto& field : t.fields) names.push_back(field.name);
            refuseDuplicateFields(typeLabelOf(typeid(T)), names);
            building() = false;
            return t;
        }();
        return f;
    }
    /// Builds the table when a field of this type joins another table (a duplicate name is found then);
    /// a struct that lists itself (a tree of parts) is being built already.
    static void prepare() {
        if (!building()) table();
    }
    static const char* label() { return "an object"; }
    static void read(const Json& j, T& v, ReadContext& ctx) {
        if (!j.is_object()) return ctx.error("expected an object");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const TypedField<T>* field = nullptr;
            for (const auto& f : table().fields)
                if (f.name == it.key()) field = &f;
            if (!field) {
                ctx.error("unknown field '" + it.key() + "'");
                continue;
            }
            PrefixedReadContext inner(ctx, it.key());
            field->read(v, it.value(), inner);
        }
        for (const auto& f : table().fields) {
            if (!f.required) continue;
            auto it = j.find(f.name);
            if (isUnsetValue(it == j.end() ? nullptr : &*it, f.emptyStringIsUnset))
                PrefixedReadContext(ctx, f.name).error(std::string("must be set (") + f.typeLabel + ")");
        }
    }
    static Json write(const T& v, WriteContext& w) {
        Json out = Json::object();
        for (const auto& f : table().fields) out[f.name] = f.write(v, w);
        return out;
    }

private:
    static bool& building() {
        static bool on = false;
        return on;
    }
};

/// Enumerations are written by name. An enum E opts in with a free function found by lookup:
///     const std::vector<std::pair<E, const char*>>& enumNames(E);
template <class E>
    requires std::is_enum_v<E>
struct FieldCodec<E> {
    static const char* label() { return "a name"; }
    static void read(const Json& j, E& v, ReadContext& ctx) {
        if (!j.is_string()) return ctx.error("expected a name");
        std::string name = j.get<std::string>();
        std::string known;
        for (const auto& [value, n] : enumNames(E{})) {
            if (name == n) return void(v = value);
            known += known.empty() ? n : std::string(", ") + n;
        }
        ctx.error("unknown name '" + name + "' (known: " + known + ")");
    }
    static Json write(const E& v, WriteContext&) {
        for (const auto& [value, n] : enumNames(E{}))
            if (value == v) return n;
        return nullptr;
    }
};

}  // namespace engine

// --- Assets (content/AssetRef.h) -------------------------------------------------------------------
namespace engine {

/// Makes `loader` known by its type, for AssetRef::get() (the loader must outlive the program).
void registerAssetLoader(const AssetLoader& loader);
/// The loader known for a type, or nullptr.
const AssetLoader* assetLoaderOf(const std::type_info& type);

/// How an asset of type T is read (one per type).
template <DescribedStruct T> const AssetLoader& assetLoaderFor() {
    static const AssetLoader& loader = []() -> const AssetLoader& {
        static const AssetLoader made = [] {
            AssetLoader l;
            l.type = typeid(T);
            if constexpr (requires { T::kAssetFolder; }) l.folder = T::kAssetFolder;
            l.read = [](const Json& j, ReadContext& ctx) -> std::shared_ptr<const void> {
                auto value = std::make_shared<T>();
                FieldCodec<T>::read(j, *value, ctx);
                if constexpr (requires(const T& t, ReadContext& c) { t.checkContent(c); }) value->checkContent(ctx);
                return value;
            };
            return l;
        }();
        registerAssetLoader(made);
        return made;
    }();
    return loader;
}

/// The asset an AssetRef names, with its type's reader made known first: for engine code that reads
/// assets whether or not a field list of its type was registered (tests build components by hand).
template <DescribedStruct T> const T* assetOf(const AssetRef<T>& ref) {
    assetLoaderFor<T>();
    return ref.get();
}

template <class T> struct FieldCodec<AssetRef<T>> {
    /// The type's reader becomes known when a field of this type joins a field list.
    static void prepare() { assetLoaderFor<T>(); }
    static const char* label() { return "an asset name"; }
    static void read(const Json& j, AssetRef<T>& v, ReadContext& ctx) {
        if (j.is_null()) return void(v = AssetRef<T>());
        if (!j.is_string()) return ctx.error("expected an asset name");
        v = AssetRef<T>(j.get<std::string>());
        if (!v.empty()) v.cached_ = static_cast<const T*>(ctx.requireAsset(v.name_, assetLoaderFor<T>()));
    }
    static Json write(const AssetRef<T>& v, WriteContext&) { return v.empty() ? Json(nullptr) : Json(v.name()); }
};

}  // namespace engine
