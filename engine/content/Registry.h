#pragma once
// The registry of component types that content files may name ("type": "PlayerController").
//
//     registry.add<PlayerController>();        // a behaviour: its TT_COMPONENT name and TT_FIELD list
//     registry.add<Rigidbody>("Rigidbody");    // an engine component with describe(Fields<T>&)
//
// Registering is checked once, at start-up, and a mistake throws RegistryError naming the type: a type
// or a name registered twice, a field named twice, a range whose ends are swapped, or a default outside
// its own range on a field that content may leave out.
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/content/FieldTable.h"

namespace engine {

/// A field of a component type, seen through the Component base.
struct FieldInfo {
    std::string name;
    std::string typeLabel;
    bool hidden = false;
    bool required = false;            // content must set it
    bool emptyStringIsUnset = true;   // for `required`: "" leaves it unset
    std::optional<Range> range;       // the values content may give (numbers, vector components, list length)
    std::function<void(Component&, const Json&, ReadContext&)> read;  // checks the range too
    std::function<Json(const Component&, WriteContext&)> write;
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<CommandInfo> commands;
    /// Faults no single field shows (a name that must be one of another field's entries), reported
    /// once every field is read, at launch and in every build. From `void checkContent(ReadContext&)
    /// const` on the type, when it has one.
    std::function<void(const Component&, ReadContext&)> checkContent;
    std::vector<ComponentRequirement> requirements;  // components its own object must carry
    const FieldInfo* findField(std::string_view name) const;
    const CommandInfo* findCommand(std::string_view name) const;
};

/// A mistake in registering component types, found at start-up.
class RegistryError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Registry {
public:
    /// The registry of the whole program.
    static Registry& global();

    /// Registers T under the name its TT_COMPONENT gives.
    template <DeclaresFields T> void add() { add<T>(FieldListAccess::contentName<T>()); }

    /// Registers T under `name`. Its field list: the TT_FIELD declarations of its TT_COMPONENT, then
    /// what `static void describe(Fields<T>&)` adds (optional with TT_COMPONENT, required without).
    /// T needs a default constructor.
    template <class T> void add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "only components can be registered");
        static_assert(std::is_default_constructible_v<T>, "a registered component needs a default constructor");
        constexpr bool hasDescribe = requires(Fields<T>& f) { T::describe(f); };
        static_assert(DeclaresFields<T> || hasDescribe,
                      "a registered type needs TT_COMPONENT of its own (not its base's) or describe(Fields<T>&)");
        Fields<T> f;
        if constexpr (DeclaresFields<T>) FieldListAccess::collect<T>(f);
        if constexpr (hasDescribe) T::describe(f);

        auto info = std::make_unique<TypeInfo>();
        info->name = std::move(name);
        info->type = typeid(T);
        info->create = [] { return std::unique_ptr<Component>(new T()); };
        refuseBadRegistration(*info, typeid(T));
        // Defaults that content may keep are checked against their own ranges on a scratch instance.
        std::unique_ptr<T> probe;
        for (const auto& tf : f.fields) {
            if (!tf.rangeFault || tf.required) continue;
            if (!probe) probe = std::make_unique<T>();
            if (std::string fault = tf.rangeFault(*probe); !fault.empty()) refuseDefault(info->name, tf.name, fault);
        }
        for (auto& tf : f.fields) {
            FieldInfo fi;
            fi.name = tf.name;
            fi.typeLabel = tf.typeLabel;
            fi.hidden = tf.hidden;
            fi.required = tf.required;
            fi.emptyStringIsUnset = tf.emptyStringIsUnset;
            fi.range = tf.range;
            fi.read = [read = std::move(tf.read)](Component& c, const Json& j, ReadContext& ctx) {
                read(static_cast<T&>(c), j, ctx);
            };
            fi.write = [write = std::move(tf.write)](const Component& c, WriteContext& w) {
                return write(static_cast<const T&>(c), w);
            };
            info->fields.push_back(std::move(fi));
        }
        info->commands = std::move(f.commands);
        if constexpr (requires(const T& t, ReadContext& ctx) { t.checkContent(ctx); })
            info->checkContent = [](const Component& c, ReadContext& ctx) { static_cast<const T&>(c).checkContent(ctx); };
        info->requirements = std::move(f.requirements);
        insert(std::move(info));
    }

    /// T has been registered (under any name).
    template <class T> bool has() const { return find(typeid(T)) != nullptr; }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(const std::type_info& type) const;
    /// Creates a component of a registered type, its type name set; nullptr for an unknown name.
    std::unique_ptr<Component> create(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    /// Throws RegistryError when the name or the type is taken already.
    void refuseBadRegistration(const TypeInfo& info, const std::type_info& type) const;
    [[noreturn]] static void refuseDefault(const std::string& type, const std::string& field, const std::string& fault);
    /// Checks the field list (names, ranges) and takes the type in; throws RegistryError on a mistake.
    void insert(std::unique_ptr<TypeInfo> info);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace engine
