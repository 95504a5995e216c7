#pragma once
// The registry of component types that content files may name ("type": "PlayerController").
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/content/Fields.h"

namespace engine {

/// A field of a component type, seen through the Component base.
struct FieldInfo {
    std::string name;
    std::string typeLabel;
    bool hidden = false;
    std::function<void(Component&, const Json&, ReadContext&)> read;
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
    const FieldInfo* findField(std::string_view name) const;
    const CommandInfo* findCommand(std::string_view name) const;
};

class Registry {
public:
    /// The registry of the whole program.
    static Registry& global();

    /// Registers T under `name`; T needs `static void describe(Fields<T>&)` and a default constructor.
    template <class T> void add(std::string name) {
        Fields<T> f;
        T::describe(f);
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        info->type = typeid(T);
        info->create = [] { return std::unique_ptr<Component>(new T()); };
        for (auto& tf : f.fields) {
            FieldInfo fi;
            fi.name = tf.name;
            fi.typeLabel = tf.typeLabel;
            fi.hidden = tf.hidden;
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
        insert(std::move(info));
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(const std::type_info& type) const;
    /// Creates a component of a registered type, its type name set; nullptr for an unknown name.
    std::unique_ptr<Component> create(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    void insert(std::unique_ptr<TypeInfo> info);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName_;
    std::map<std::type_index, const TypeInfo*> byType_;
};

}  // namespace engine
