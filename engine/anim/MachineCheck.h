#pragma once
// The names an animator's machine uses among its own parts: the default state, each transition's
// `from` and `to`, triggers, condition and speed parameters, and the clips its states play. They are
// checked when content is loaded (the launch check refuses the file), for an animator controller
// asset and for a machine written on an Animator alike; a machine made in code is checked when its
// animator is created, and its faults are logged.
#include <string>
#include <vector>

#include "engine/anim/AnimatorTypes.h"

namespace engine {

/// One fault: the field it is in ("transitions[3].to", "states[1].speedParameter") and what is wrong.
struct MachineProblem {
    std::string field;
    std::string message;
};

struct MachineParts {
    const std::string& defaultState;
    const std::vector<AnimatorParameter>& parameters;
    const std::vector<AnimatorState>& states;
    const std::vector<AnimatorTransition>& transitions;
};

/// Every fault of the machine, in the order of its fields; empty when every name it uses is there.
std::vector<MachineProblem> machineProblems(const MachineParts& machine);

}  // namespace engine
