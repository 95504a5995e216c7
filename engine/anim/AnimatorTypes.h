#pragma once
// The authored parts of an animator: its parameters, its states and the transitions between them.
// Each is a plain struct with its own field list, written in content as a JSON object:
//
//   "parameters":  [ {"name": "Move", "type": "Bool"}, {"name": "Direction", "type": "Float", "defaultFloat": 1},
//                    {"name": "Dance3", "type": "Trigger"} ]
//   "states":      [ {"name": "Idle", "clip": "idle", "speedParameter": "Direction"},
//                    {"name": "Run", "clip": "run", "speed": 1.2, "speedParameter": "Direction"} ]
//   "transitions": [ {"from": "Idle", "to": "Run", "conditions": [ {"parameter": "Move", "mode": "If"} ]},
//                    {"from": "any", "to": "Dance3", "trigger": "Dance3"} ]
#include <string>
#include <utility>
#include <vector>

#include "engine/content/FieldTable.h"

namespace engine {

enum class AnimatorParameterType { Float, Bool, Trigger };
const std::vector<std::pair<AnimatorParameterType, const char*>>& enumNames(AnimatorParameterType);

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;      // the value a Float parameter starts with
    bool defaultBool = false;    // the value a Bool parameter starts with

    static void describe(Fields<AnimatorParameter>& f) {
        f.field("name", &AnimatorParameter::name);
        f.field("type", &AnimatorParameter::type);
        f.field("defaultFloat", &AnimatorParameter::defaultFloat);
        f.field("defaultBool", &AnimatorParameter::defaultBool);
    }
};

/// One state plays one clip. Its playback speed is `speed` times the value of `speedParameter`
/// (a Float parameter) when one is named: 1 plays forward, 0 holds still, -1 plays backwards.
struct AnimatorState {
    std::string name;
    std::string clip;            // a clip of the clip library ("idle", "run", "dance3", ...)
    bool loop = true;            // a looping state wraps around; another stops at either end of its clip
    float speed = 1;
    std::string speedParameter;  // "" for none

    static void describe(Fields<AnimatorState>& f) {
        f.field("name", &AnimatorState::name);
        f.field("clip", &AnimatorState::clip);
        f.field("loop", &AnimatorState::loop);
        f.field("speed", &AnimatorState::speed);
        f.field("speedParameter", &AnimatorState::speedParameter);
    }
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };
const std::vector<std::pair<ConditionMode, const char*>>& enumNames(ConditionMode);

/// A test of one parameter: If / IfNot for a Bool, Greater / Less / Equals / NotEqual against
/// `threshold` for a Float.
struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0;

    static void describe(Fields<AnimatorCondition>& f) {
        f.field("parameter", &AnimatorCondition::parameter);
        f.field("mode", &AnimatorCondition::mode);
        f.field("threshold", &AnimatorCondition::threshold);
    }
};

/// Leaves `from` (a state's name, or "any" for every state) for `to` when every condition holds and,
/// when `trigger` names a Trigger parameter, that trigger is set; firing consumes the trigger.
struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;
    std::string trigger;         // "" for none
    float duration = 0.15f;      // seconds of cross-fade from the old state's pose to the new one's
    float exitTime = 0;          // > 0: only once the old state has played this fraction of its clip

    static void describe(Fields<AnimatorTransition>& f) {
        f.field("from", &AnimatorTransition::from);
        f.field("to", &AnimatorTransition::to);
        f.field("conditions", &AnimatorTransition::conditions);
        f.field("trigger", &AnimatorTransition::trigger);
        f.field("duration", &AnimatorTransition::duration);
        f.field("exitTime", &AnimatorTransition::exitTime);
    }
};

/// The name a transition's `from` takes to leave any state.
inline constexpr const char* kAnyState = "any";

}  // namespace engine
