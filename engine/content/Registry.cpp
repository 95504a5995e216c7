/*
 * Keeps the table of component types that content can name, and looks them up by name or by C++
 * type. Registration first refuses a type or name already taken, then insert checks the field list
 * and files the TypeInfo in both maps. byName_ owns each entry and byType_ points at the same
 * object, so the two must change together.
 */
#include "engine/content/Registry.h"

#include <cxxabi.h>

#include <cstdlib>

namespace engine {

std::string typeLabelOf(const std::type_info& type) {
    if (const TypeInfo* info = Registry::global().find(type)) return info->name;
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence the std::free below, which also accepts the
    // null of a failure. An unregistered engine::Foo comes out as "Foo".
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (name.starts_with("engine::")) name.erase(0, 8);
    return name;
}

const FieldInfo* TypeInfo::findField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const CommandInfo* TypeInfo::findCommand(std::string_view n) const {
    for (const auto& c : commands)
        if (c.name == n) return &c;
    return nullptr;
}

Registry& Registry::global() {
    static Registry r;
    return r;
}

void Registry::refuseBadRegistration(const TypeInfo& info, const std::type_info& type) const {
    if (const TypeInfo* other = find(type))
        throw RegistryError("component type '" + info.name + "' is registered already (as '" + other->name + "')");
    if (find(info.name)) throw RegistryError("the component name '" + info.name + "' is taken by another type");
}

void Registry::refuseDefault(const std::string& type, const std::string& field, const std::string& fault) {
    throw RegistryError("component type '" + type + "', field '" + field + "': the default " + fault +
                        "; give a default in range, or mark the field Required{}");
}

void Registry::insert(std::unique_ptr<TypeInfo> info) {
    std::vector<std::string> names;
    // The range test is a negated <=, so a NaN end is refused along with swapped ends, while equal
    // ends pass.
    for (const FieldInfo& f : info->fields) {
        names.push_back(f.name);
        if (f.range && !(f.range->min <= f.range->max))
            throw RegistryError("component type '" + info->name + "', field '" + f.name + "': the range's ends are swapped");
    }
    try {
        refuseDuplicateFields(info->name, names);
    } catch (const std::logic_error& e) {
        throw RegistryError(std::string("component ") + e.what());
    }
    // Nothing that is registered is ever replaced: live components keep a view of their TypeInfo's name.
    const TypeInfo* raw = info.get();
    // The raw pointer outlives the move below, since moving a unique_ptr changes the owner and not
    // the object's address.
    byType_[info->type] = raw;
    byName_[info->name] = std::move(info);
}

const TypeInfo* Registry::find(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second.get();
}

const TypeInfo* Registry::find(const std::type_info& type) const {
    auto it = byType_.find(std::type_index(type));
    return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> Registry::create(std::string_view name) const {
    const TypeInfo* info = find(name);
    if (!info) return nullptr;
    auto c = info->create();
    // Taken from the registry's own string, not from the argument, whose characters may be gone
    // after the call.
    c->typeName_ = info->name;
    return c;
}

std::vector<std::string> Registry::names() const {
    std::vector<std::string> out;
    for (const auto& [n, _] : byName_) out.push_back(n);
    return out;
}

}  // namespace engine
