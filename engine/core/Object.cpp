#include "engine/core/Object.h"

#include <cxxabi.h>

#include <cassert>
#include <cstdlib>
#include <string>

#include "engine/core/Log.h"

namespace engine {

namespace {
// One slot per object ever alive; slots are reused with a new generation so old ids read as gone.
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct LifeTable {
    std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty: the "none" id
    std::vector<uint32_t> freeSlots;
};
LifeTable& table() {
    static LifeTable t;
    return t;
}
}  // namespace

Object::Object() {
    LifeTable& t = table();
    uint32_t index;
    if (!t.freeSlots.empty()) {
        index = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[index].object = this;
    id_ = {index, t.slots[index].generation};
}

Object::~Object() {
    LifeTable& t = table();
    Slot& s = t.slots[id_.index];
    assert(s.object == this);
    s.object = nullptr;
    ++s.generation;
    t.freeSlots.push_back(id_.index);
}

Object* Object::find(LifeId id) {
    if (id.index == 0) return nullptr;
    LifeTable& t = table();
    if (id.index >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[id.index];
    return s.generation == id.generation ? s.object : nullptr;
}

void emptyRefDereferenced(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    if (name.starts_with("engine::")) name.erase(0, 8);
    const std::string message = "an empty Ref<" + name + "> was dereferenced: the " + name +
                                " it should point at was never set, or is gone";
    logger().critical("{}", message);  // the terminal shows critical lines however quiet it is set
    logger().flush();
    std::abort();
}

}  // namespace engine
