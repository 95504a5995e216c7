/*
 * Checks that the names a machine uses among its parts agree, and returns what it finds as a list
 * of field and message pairs. A Checker made for one call gathers the state names, then goes
 * through parameters, states, default state and transitions in turn, adding to one shared list.
 * Nothing stops at the first mistake, so a single pass reports them all in that order. Clip names
 * are looked up in the clip library, so a clip must be registered before a machine that plays it
 * is checked.
 */
#include "engine/anim/MachineCheck.h"

#include <optional>

#include "engine/anim/Clip.h"

namespace engine {

namespace {

const char* kindName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "";
}

std::string list(const std::vector<std::string>& names) {
    std::string s;
    // The separator depends on the text so far, not on the position, so an empty leading name
    // leaves no stray comma.
    for (const std::string& n : names) s += (s.empty() ? "" : ", ") + n;
    return s.empty() ? "none" : s;
}

// Keeps a reference to the machine, which must outlive it.
class Checker {
public:
    explicit Checker(const MachineParts& m) : m_(m) {
        for (const AnimatorState& s : m.states) stateNames_.push_back(s.name);
    }

    // Moves the problems out at the end, so a Checker serves for one run.
    std::vector<MachineProblem> run() {
        checkParameters();
        checkStates();
        // An empty default is allowed: it means the first state.
        if (!m_.defaultState.empty() && !isState(m_.defaultState))
            add("defaultState", "no state '" + m_.defaultState + "' (states: " + list(stateNames_) + ")");
        checkTransitions();
        return std::move(problems_);
    }

private:
    void add(std::string field, std::string message) { problems_.push_back({std::move(field), std::move(message)}); }
    bool isState(const std::string& name) const {
        for (const std::string& s : stateNames_)
            if (s == name) return true;
        return false;
    }
    // The first parameter of that name decides the type; a duplicate is reported by
    // checkParameters.
    std::optional<AnimatorParameterType> typeOf(const std::string& name) const {
        for (const AnimatorParameter& p : m_.parameters)
            if (p.name == name) return p.type;
        return std::nullopt;
    }
    /// `name` must be a parameter of type `want`.
    void needParameter(const std::string& field, const std::string& name, AnimatorParameterType want) {
        // An unknown name gets the list of parameters that would fit, while a known one of the
        // wrong type gets both types named.
        std::optional<AnimatorParameterType> type = typeOf(name);
        if (!type) {
            std::vector<std::string> fitting;
            for (const AnimatorParameter& p : m_.parameters)
                if (p.type == want) fitting.push_back(p.name);
            add(field, std::string("no ") + kindName(want) + " parameter '" + name + "' (" + kindName(want) +
                           " parameters: " + list(fitting) + ")");
        } else if (*type != want) {
            add(field, "'" + name + "' is a " + kindName(*type) + " parameter, not a " + kindName(want) + " one");
        }
    }

    void checkParameters() {
        for (size_t i = 0; i < m_.parameters.size(); ++i) {
            const std::string field = "parameters[" + std::to_string(i) + "].name";
            const std::string& name = m_.parameters[i].name;
            if (name.empty()) add(field, "a parameter needs a name");
            // Looks only at earlier entries, so the first holder of a name is never blamed. With
            // "Move" at 0, 1 and 2, entry 1 gets one problem and entry 2 gets two.
            for (size_t j = 0; j < i; ++j)
                if (!name.empty() && m_.parameters[j].name == name)
                    add(field, "a second parameter named '" + name + "'");
        }
    }

    void checkStates() {
        for (size_t i = 0; i < m_.states.size(); ++i) {
            const AnimatorState& s = m_.states[i];
            const std::string at = "states[" + std::to_string(i) + "].";
            if (s.name.empty()) add(at + "name", "a state needs a name");
            if (s.name == kAnyState) add(at + "name", std::string("'") + kAnyState + "' stands for every state in a transition's from: name the state otherwise");
            for (size_t j = 0; j < i; ++j)
                if (!s.name.empty() && m_.states[j].name == s.name) add(at + "name", "a second state named '" + s.name + "'");
            // An empty clip name is looked up like any other, since a state has to play something.
            if (!findClip(s.clip)) add(at + "clip", "no clip '" + s.clip + "' (clips: " + list(clipNames()) + ")");
            if (!s.speedParameter.empty()) needParameter(at + "speedParameter", s.speedParameter, AnimatorParameterType::Float);
        }
    }

    void checkTransitions() {
        for (size_t i = 0; i < m_.transitions.size(); ++i) {
            const AnimatorTransition& t = m_.transitions[i];
            const std::string at = "transitions[" + std::to_string(i) + "].";
            // "any" is accepted here but not in `to`, which has to name one actual state.
            if (t.from != kAnyState && !isState(t.from))
                add(at + "from", "no state '" + t.from + "' (states: " + list(stateNames_) + ", or '" + kAnyState + "')");
            if (!isState(t.to)) add(at + "to", "no state '" + t.to + "' (states: " + list(stateNames_) + ")");
            if (!t.trigger.empty()) needParameter(at + "trigger", t.trigger, AnimatorParameterType::Trigger);
            for (size_t c = 0; c < t.conditions.size(); ++c) {
                const AnimatorCondition& cond = t.conditions[c];
                // If and IfNot need a Bool and the other four modes a Float, so a Trigger never
                // fits a condition; it belongs in the transition's trigger field.
                bool boolMode = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
                needParameter(at + "conditions[" + std::to_string(c) + "].parameter", cond.parameter,
                              boolMode ? AnimatorParameterType::Bool : AnimatorParameterType::Float);
            }
        }
    }

    const MachineParts& m_;
    std::vector<std::string> stateNames_;
    std::vector<MachineProblem> problems_;
};

}  // namespace

std::vector<MachineProblem> machineProblems(const MachineParts& machine) { return Checker(machine).run(); }

}  // namespace engine
