#pragma once
// An animator: a state machine whose states play procedural clips on the named limbs of its figure
// (the children "Hips", "Torso", "ArmL", ... of its object, see BodyPose.h), driven by float, bool and
// trigger parameters. The AnimationSystem advances every live animator once a frame in scaled time.
//
//   {"type": "Animator", "figure": "Person", "defaultState": "Idle", "enabled": false,
//    "parameters": [...], "states": [...], "transitions": [...]}      (see AnimatorTypes.h)
//   {"type": "Animator", "figure": "Person", "controller": "PersonAnimator"}   (a shared machine, AnimatorController.h)
//
// `figure` names the measurements of the figure the clips move (assets/figures/<Name>.json,
// BodyFigure.h); a clip that plants the feet needs one. The launch check refuses a machine whose
// names do not match among its parts (MachineCheck.h), a controller with a machine written beside
// it, and a figure clip without a figure, naming the file, the object and the field.
//
// Semantics:
//  - Each update first takes at most one transition: the "any" transitions in authored order, then
//    those leaving the current state; the first whose conditions all hold (and whose trigger is set)
//    fires. Firing consumes its trigger. A trigger nobody uses stays set until a transition uses it or
//    resetTrigger clears it. An "any" transition never re-enters the current state unless it has a
//    trigger (then the state starts over).
//  - Then the current state's clip time moves by dt x speed x the speed parameter (1 forward, 0 held
//    still, -1 backwards: the rewind plays people backwards). A looping state wraps around either way;
//    another stops at the start or the end of its clip.
//  - A transition cross-fades from the old pose over `duration` seconds of playback.
//  - A disabled animator (setEnabled(false), or "enabled": false in content) holds its pose and
//    its state: no transition, no clip time, no limb moves. Parameters can still be set; enabling it
//    again carries on from where it stopped.
//  - Limbs are found by name among the object's descendants at the first update; the pose they have
//    then is their rest pose, and the clips turn and shift them relative to it.
//  - A parameter that the animator does not declare is reported once in the log and reads 0 / false
//    (the game's code names parameters at run time; the machine's own names are checked at load).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorTypes.h"
#include "engine/anim/BodyFigure.h"
#include "engine/anim/BodyPose.h"
#include "engine/content/AssetRef.h"
#include "engine/content/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

struct Clip;

class Animator : public Component {
public:
    AnimatorControllerRef controller;  // when set, its machine replaces the fields below on create
    AssetRef<BodyFigure> figure;       // the figure the clips move ("" : none, no feet are planted)
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;        // "" : the first state

    static void describe(Fields<Animator>& f);
    /// The launch check's part once every field is read (see the top of this file).
    void checkContent(ReadContext& ctx) const;

protected:
    void onCreated() override;

public:
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    /// Whether a trigger is set and waiting for a transition to use it.
    bool isTriggerSet(std::string_view name) const;
    bool hasParameter(std::string_view name) const;

    /// Advances the machine by `dt` scaled seconds (the AnimationSystem calls this for live animators).
    void update(float dt);
    /// Jumps to a state at once (no cross-fade), at a fraction 0..1 of its clip. False for an unknown state.
    bool play(std::string_view state, float normalizedTime = 0);

    /// The current state's name ("" before the first update when there are no states).
    const std::string& currentState() const;
    /// Seconds into the current state's clip (0..clip length).
    float stateTime() const { return time_; }
    /// stateTime over the clip's length.
    float normalizedTime() const;
    bool inTransition() const { return fadeFrom_.has_value(); }
    /// The current state's playback speed: speed x its speed parameter.
    float currentSpeed() const;

    /// Problems of the machine (unknown clips, states, parameters or trigger kinds), one line each:
    /// "transitions[3].to: no state 'Runn' (states: ...)".
    std::vector<std::string> validate() const;

private:
    struct Value {
        float f = 0;
        bool b = false;
    };
    struct Playing {
        int state = -1;
        float time = 0;
    };

    void ensureValues() const;
    int parameterIndex(std::string_view name, AnimatorParameterType type) const;
    int stateIndex(std::string_view name) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    bool tryTransitions();
    void enter(int state, float time, float fade);
    float speedOf(int state) const;
    float advance(int state, float time, float dt) const;
    void sample(int state, float time, BodyPose& out) const;
    void bindLimbs();
    void applyPose(const BodyPose& pose);

    mutable std::vector<Value> values_;        // one per parameter, made on first use
    mutable std::vector<std::string> warned_;  // undeclared parameter names already reported
    int state_ = -1;
    float time_ = 0;
    std::optional<Playing> fadeFrom_;
    float fadeElapsed_ = 0, fadeDuration_ = 0;

    struct Limb {
        Ref<Transform> transform;
        Vec3 restPosition{0, 0, 0};
        Quat restRotation = identityRotation();
    };
    std::vector<Limb> limbs_;  // kBoneCount entries once bound
    bool bound_ = false;
};

}  // namespace engine
