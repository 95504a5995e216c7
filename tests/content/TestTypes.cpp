/*
 * Gives the content tests component types whose field lists drive loading and saving, and whose
 * hooks record what they saw. Each describe function ties JSON keys to members, and
 * registerTestTypes puts the components into the global registry, which has to happen before
 * content naming them is loaded. When an object comes to life, its hooks append a line to the
 * shared events list, including the state of its references at that moment. Tests read that list
 * afterwards and clear it when earlier lines would mislead them.
 */
#include "TestTypes.h"

#include <mutex>

#include "engine/content/Registry.h"

namespace contenttest {

// The unnamed argument only selects this overload by enum type; its value is not used.
const std::vector<std::pair<Mood, const char*>>& enumNames(Mood) {
    static const std::vector<std::pair<Mood, const char*>> names = {
        {Mood::Calm, "Calm"}, {Mood::Busy, "Busy"}, {Mood::Lost, "Lost"}};
    return names;
}

void Part::describe(Fields<Part>& f) {
    f.field("mesh", &Part::mesh).field("size", &Part::size).field("color", &Part::color);
}

void Variant::describe(Fields<Variant>& f) {
    f.field("topSpeed", &Variant::topSpeed).field("seats", &Variant::seats).field("body", &Variant::body);
    f.field("parts", &Variant::parts).field("next", &Variant::next);
}

void Probe::describe(Fields<Probe>& f) {
    f.field("flag", &Probe::flag).field("count", &Probe::count).field("speed", &Probe::speed);
    f.field("label", &Probe::label).field("offset", &Probe::offset).field("size", &Probe::size);
    f.field("turn", &Probe::turn).field("tint", &Probe::tint).field("mask", &Probe::mask);
    f.field("prefab", &Probe::prefab).field("mood", &Probe::mood).field("parts", &Probe::parts);
    f.field("numbers", &Probe::numbers).field("variant", &Probe::variant);
    // Registered as a command, not a field: content can bind it to a CommandRef such as Linker's
    // onPress.
    f.command("Bump", &Probe::Bump);
}

void Probe::OnCreate() { events().push_back("Probe.OnCreate " + gameObject().name() + " " + label); }
void Probe::OnEnable() { events().push_back("Probe.OnEnable " + gameObject().name()); }

void DustEffect::describe(Fields<DustEffect>& f) { f.field("rate", &DustEffect::rate); }

void Wheel::describe(Fields<Wheel>& f) {
    f.field("isTouchingRoad", &Wheel::isTouchingRoad).field("dustStayTimer", &Wheel::dustStayTimer);
    f.field("dust", &Wheel::dust);
}

// An unset reference is written as "none" instead of being followed, so the line can be logged
// either way.
void Wheel::OnCreate() {
    events().push_back("Wheel.OnCreate " + gameObject().name() + " dust=" + (dust ? dust->gameObject().name() : "none"));
}

void Linker::describe(Fields<Linker>& f) {
    f.field("target", &Linker::target).field("probe", &Linker::probe).field("probes", &Linker::probes);
    f.field("anchor", &Linker::anchor).field("onPress", &Linker::onPress);
}

void Linker::OnCreate() {
    // Starts out true, so an empty list reads as "probes=0 all set"; one unset entry turns it to
    // "some empty".
    bool allProbes = true;
    for (const auto& p : probes) allProbes = allProbes && p;
    events().push_back(std::string("Linker.OnCreate ") + gameObject().name() + " target=" + (target ? "set" : "empty") +
                       " probe=" + (probe ? "set" : "empty") + " probes=" + std::to_string(probes.size()) +
                       (allProbes ? " all set" : " some empty") + " anchor=" + (anchor ? "set" : "empty") +
                       " onPress=" + (onPress.bound() ? "bound" : "unbound"));
}

// Can be called from each test that needs the types, as call_once lets only the first call in the
// process add them.
void registerTestTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        Registry& r = Registry::global();
        r.add<Probe>("Probe");
        r.add<DustEffect>("DustEffect");
        r.add<Wheel>("Wheel");
        r.add<Linker>("Linker");
    });
}

// One list for the whole process, handed out by reference so that callers can clear it. It has no
// lock, so hooks and tests have to use it from one thread.
std::vector<std::string>& events() {
    static std::vector<std::string> list;
    return list;
}

}  // namespace contenttest
