#pragma once
// Serialized fields: every behaviour and engine component declares its fields once, in one list,
// in declaration order. That list loads the content files, saves them and fills the inspector.
//
//     struct Wheel : Behaviour {
//         bool isTouchingRoad = false;
//         float dustStayTimer = 1;      // the constructor's default is the field's default
//         Ref<ParticleEffect> dust;     // a path inside the same file: "Dust"
//         static void describe(Fields<Wheel>& f) {
//             f.field("isTouchingRoad", &Wheel::isTouchingRoad);
//             f.field("dustStayTimer", &Wheel::dustStayTimer);
//             f.field("dust", &Wheel::dust);
//         }
//     };
//
// In a file a field holds: a number, true/false, a string, [x, y, z] for vectors, [x, y, z] Euler
// degrees for rotations, "#rrggbb" / "#rrggbbaa" or [r, g, b, a] for colours, a template name for a
// TemplateRef, a '/'-separated path of object names from the file's root for a reference ("" or "."
// is the root itself; a reference to a component finds that type on the object), an asset name for an
// AssetRef (content/AssetRef.h), and lists of those. A field the file leaves out keeps its default.
//
// A plain struct (an asset, a model's part) may add `void checkFields(ReadContext& ctx) const`: it
// runs after every field has been read and reports the rules that tie fields together with
// ctx.errorAt("field", "what is wrong"), so the launch check refuses the file with that field named.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

using Json = nlohmann::json;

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

class ReadContext;

/// How a plain-data asset of one type is read from its file (see content/AssetRef.h).
struct AssetLoader {
    std::type_index type = typeid(void);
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

/// What a field needs to write itself: the path of an object inside the file being saved.
class WriteContext {
public:
    virtual ~WriteContext() = default;
    /// Path from the file's root, or an empty optional-like "" with ok = false when outside the file.
    virtual std::string pathOf(const GameObject& obj, bool& ok) = 0;
};

// --- Codecs: how one value type reads and writes itself -------------------------------------------
template <class T, class = void> struct FieldCodec;  // no codec: a compile error names the type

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
    static void read(const Json& j, std::vector<T>& v, ReadContext& ctx);
    static Json write(const std::vector<T>& v, WriteContext& w) {
        Json out = Json::array();
        for (const T& e : v) out.push_back(FieldCodec<T>::write(e, w));
        return out;
    }
};

// --- Field tables ---------------------------------------------------------------------------------
template <class T> struct TypedField {
    std::string name;
    std::string typeLabel;
    bool hidden = false;   // serialized but not shown in the inspector
    std::function<void(T&, const Json&, ReadContext&)> read;
    std::function<Json(const T&, WriteContext&)> write;
};

/// A public command a button can be bound to in content (see CommandRef.h).
struct CommandInfo {
    std::string name;
    std::function<void(Component&)> invoke;
};

/// The one field list of a class: components and plain structs (a model's parts) alike.
template <class T> class Fields {
public:
    template <class M> Fields& field(const char* name, M T::*member) {
        TypedField<T> info;
        info.name = name;
        info.typeLabel = FieldCodec<M>::label();
        info.read = [member](T& obj, const Json& j, ReadContext& ctx) { FieldCodec<M>::read(j, obj.*member, ctx); };
        info.write = [member](const T& obj, WriteContext& w) { return FieldCodec<M>::write(obj.*member, w); };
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

    std::vector<TypedField<T>> fields;
    std::vector<CommandInfo> commands;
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
            Fields<T> t;
            T::describe(t);
            return t;
        }();
        return f;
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
        // Rules that tie fields together (a range's ends, a list's length that another field sets)
        // are the struct's own: `void checkFields(ReadContext&) const` reports each broken one,
        // naming its field through errorAt, once every field has been read.
        if constexpr (requires(const T& t, ReadContext& c) { t.checkFields(c); }) v.checkFields(ctx);
    }
    static Json write(const T& v, WriteContext& w) {
        Json out = Json::object();
        for (const auto& f : table().fields) out[f.name] = f.write(v, w);
        return out;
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
