/*
 * Runs an animation state machine and poses a figure's limbs from it. onCreated takes over the
 * machine of a controller, if one is set, and joins the AnimationSystem. Each update with states
 * to play enters a start state if none is current, takes at most one transition, advances the clip
 * time, samples the clip into a BodyPose, blends in the outgoing state during a fade and writes
 * the result to the bound limbs. Callers steer it through parameters, whose current values sit in
 * values_ at the index of their definitions.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Clip.h"
#include "engine/anim/MachineCheck.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

// The argument is never read: its type alone picks the overload, and so the table of names.
const std::vector<std::pair<AnimatorParameterType, const char*>>& enumNames(AnimatorParameterType) {
    static const std::vector<std::pair<AnimatorParameterType, const char*>> names{
        {AnimatorParameterType::Float, "Float"},
        {AnimatorParameterType::Bool, "Bool"},
        {AnimatorParameterType::Trigger, "Trigger"},
    };
    return names;
}

const std::vector<std::pair<ConditionMode, const char*>>& enumNames(ConditionMode) {
    static const std::vector<std::pair<ConditionMode, const char*>> names{
        {ConditionMode::If, "If"},           {ConditionMode::IfNot, "IfNot"}, {ConditionMode::Greater, "Greater"},
        {ConditionMode::Less, "Less"},       {ConditionMode::Equals, "Equals"},
        {ConditionMode::NotEqual, "NotEqual"},
    };
    return names;
}

void AnimatorController::checkContent(ReadContext& ctx) const {
    for (const MachineProblem& p : machineProblems({defaultState, parameters, states, transitions}))
        ctx.errorAt(p.field, p.message);
}

void Animator::describe(Fields<Animator>& f) {
    f.field("controller", &Animator::controller);
    f.field("figure", &Animator::figure);
    f.field("parameters", &Animator::parameters);
    f.field("states", &Animator::states);
    f.field("transitions", &Animator::transitions);
    f.field("defaultState", &Animator::defaultState);
}

void Animator::checkContent(ReadContext& ctx) const {
    const AnimatorController* c = controller.get();
    if (!controller.empty() && (!states.empty() || !parameters.empty() || !transitions.empty() || !defaultState.empty()))
        ctx.errorAt("controller", "controller '" + controller.name() +
                                      "' would replace the machine written beside it: keep one of them");
    // The controller's own names were checked with its file; a machine written here is checked now.
    if (controller.empty())
        for (const MachineProblem& p : machineProblems({defaultState, parameters, states, transitions}))
            ctx.errorAt(p.field, p.message);
    // Looks at the machine that will run: the controller's when there is one, else the one written
    // here. Only the first state that needs a figure is reported, and a clip name that is not
    // found is passed over.
    if (!figure.empty()) return;
    for (const AnimatorState& s : c ? c->states : states)
        if (const Clip* clip = findClip(s.clip); clip && clip->needsFigure)
            return ctx.errorAt("figure", "state '" + s.name + "' plays clip '" + s.clip +
                                             "', which plants the figure's feet: name the figure (assets/figures/)");
}

void Animator::onCreated() {
    if (const AnimatorController* c = controller.get()) {
        if (!states.empty() || !parameters.empty() || !transitions.empty())
            logWarn("animator on '{}': controller '{}' replaces the machine written beside it", name(), controller.name());
        // Copies, so changes made to this animator's machine leave the controller as it is. The
        // figure is not taken over and stays the animator's own.
        parameters = c->parameters;
        states = c->states;
        transitions = c->transitions;
        defaultState = c->defaultState;
        // ensureValues refills only when the counts differ. Without this, values set up earlier
        // would survive a controller with equally many parameters, and its defaults would never be
        // read.
        values_.clear();
    }
    // With no system installed yet the animator is not lost: AnimationSystem::install gathers
    // those already created.
    if (AnimationSystem* system = AnimationSystem::of(engine())) system->add(*this);
    // Comes after the copy, so the warnings are about the machine that will play.
    for (const std::string& problem : validate()) logWarn("animator on '{}': {}", name(), problem);
}

// --- Parameters -------------------------------------------------------------------------------

void Animator::ensureValues() const {
    // Equal sizes count as up to date. A parameter added or removed later therefore puts every
    // value back to its default, not just the new one.
    if (values_.size() == parameters.size()) return;
    values_.assign(parameters.size(), Value{});
    for (size_t i = 0; i < parameters.size(); ++i) {
        values_[i].f = parameters[i].defaultFloat;
        values_[i].b = parameters[i].defaultBool;
    }
}

// Name and type must both match, so a Trigger cannot be read as a Bool. On -1 the setters do
// nothing and the getters answer 0 or false.
int Animator::parameterIndex(std::string_view param, AnimatorParameterType type) const {
    ensureValues();
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == param && parameters[i].type == type) return static_cast<int>(i);
    // Warns once per name, whatever the type, because transitions may ask for the same missing
    // parameter every frame.
    if (std::find(warned_.begin(), warned_.end(), param) == warned_.end()) {
        warned_.emplace_back(param);
        const char* kind = type == AnimatorParameterType::Float  ? "float"
                           : type == AnimatorParameterType::Bool ? "bool"
                                                                 : "trigger";
        logWarn("animator on '{}': no {} parameter '{}'", name(), kind, param);
    }
    return -1;
}

void Animator::setFloat(std::string_view name, float value) {
    if (int i = parameterIndex(name, AnimatorParameterType::Float); i >= 0) values_[i].f = value;
}
float Animator::getFloat(std::string_view name) const {
    int i = parameterIndex(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[i].f : 0.0f;
}
void Animator::setBool(std::string_view name, bool value) {
    if (int i = parameterIndex(name, AnimatorParameterType::Bool); i >= 0) values_[i].b = value;
}
bool Animator::getBool(std::string_view name) const {
    int i = parameterIndex(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[i].b;
}
void Animator::setTrigger(std::string_view name) {
    // Shares the b field with Bool parameters, but stays set only until a transition that names it
    // is taken or resetTrigger clears it.
    if (int i = parameterIndex(name, AnimatorParameterType::Trigger); i >= 0) values_[i].b = true;
}
void Animator::resetTrigger(std::string_view name) {
    if (int i = parameterIndex(name, AnimatorParameterType::Trigger); i >= 0) values_[i].b = false;
}
bool Animator::isTriggerSet(std::string_view name) const {
    int i = parameterIndex(name, AnimatorParameterType::Trigger);
    return i >= 0 && values_[i].b;
}
bool Animator::hasParameter(std::string_view name) const {
    return std::any_of(parameters.begin(), parameters.end(), [&](const auto& p) { return p.name == name; });
}

// --- States -----------------------------------------------------------------------------------

int Animator::stateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& Animator::currentState() const {
    static const std::string none;
    return state_ >= 0 && state_ < static_cast<int>(states.size()) ? states[state_].name : none;
}

static const Clip* clipOf(const AnimatorState& s) { return findClip(s.clip); }

// A looping state starts again from 0 on each lap; laps are not counted. With no state, no clip or
// a clip of zero length the answer is 0, which holds back any transition with an exit time.
float Animator::normalizedTime() const {
    if (state_ < 0) return 0;
    const Clip* clip = clipOf(states[state_]);
    return clip && clip->length > 0 ? time_ / clip->length : 0;
}

// A state speed of 1.5 with its parameter at -1 plays backwards at 1.5. A parameter that is not
// found reads as 0 and freezes the state.
float Animator::speedOf(int state) const {
    const AnimatorState& s = states[state];
    float speed = s.speed;
    if (!s.speedParameter.empty()) speed *= getFloat(s.speedParameter);
    return speed;
}

float Animator::currentSpeed() const { return state_ >= 0 ? speedOf(state_) : 0.0f; }

float Animator::advance(int state, float time, float dt) const {
    const Clip* clip = clipOf(states[state]);
    if (!clip || clip->length <= 0) return 0;
    float t = time + dt * speedOf(state);
    if (states[state].loop) {
        // For a clip of length 2, 1.9 + 0.2 wraps to 0.1. Played backwards, 0.1 - 0.3 gives -0.2;
        // fmod keeps the sign, so the length is added to reach 1.8.
        t = std::fmod(t, clip->length);
        if (t < 0) t += clip->length;
        return t;
    }
    return std::clamp(t, 0.0f, clip->length);
}

// Jumps without a fade and without looking at conditions or triggers; 0.5 on a clip of length 2
// starts at 1. The next update may still leave the state by a transition.
bool Animator::play(std::string_view state, float normalizedTime) {
    int i = stateIndex(state);
    if (i < 0) return false;
    const Clip* clip = clipOf(states[i]);
    enter(i, clip ? std::clamp(normalizedTime, 0.0f, 1.0f) * clip->length : 0.0f, 0);
    return true;
}

void Animator::enter(int state, float time, float fade) {
    if (fade > 0 && state_ >= 0) {
        // Must be saved before state_ and time_ are overwritten. Only one outgoing state is held,
        // so a transition during a fade drops the older one from the blend.
        fadeFrom_ = Playing{state_, time_};
        fadeElapsed_ = 0;
        fadeDuration_ = fade;
    } else {
        fadeFrom_.reset();
    }
    state_ = state;
    time_ = time;
}

// All conditions must hold, and the trigger too if one is named; a transition with neither passes
// at once.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::If: ok = getBool(c.parameter); break;
            case ConditionMode::IfNot: ok = !getBool(c.parameter); break;
            case ConditionMode::Greater: ok = getFloat(c.parameter) > c.threshold; break;
            case ConditionMode::Less: ok = getFloat(c.parameter) < c.threshold; break;
            case ConditionMode::Equals: ok = getFloat(c.parameter) == c.threshold; break;
            case ConditionMode::NotEqual: ok = getFloat(c.parameter) != c.threshold; break;
        }
        if (!ok) return false;
    }
    if (!t.trigger.empty() && !isTriggerSet(t.trigger)) return false;
    return true;
}

bool Animator::tryTransitions() {
    // The "any" transitions first, then the current state's own, each in authored order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const AnimatorTransition& t : transitions) {
            bool fromAny = t.from == kAnyState;
            if (pass == 0 ? !fromAny : (fromAny || t.from != currentState())) continue;
            int to = stateIndex(t.to);
            if (to < 0) continue;
            // Without a trigger to use up, an "any" transition whose conditions stay true would
            // restart its own target every frame.
            if (fromAny && to == state_ && t.trigger.empty()) continue;
            if (t.exitTime > 0 && normalizedTime() < t.exitTime) continue;
            if (!conditionsHold(t)) continue;
            // Cleared only when the transition is taken, so a trigger set too early waits for the
            // exit time or the other conditions.
            if (!t.trigger.empty()) resetTrigger(t.trigger);
            enter(to, 0, t.duration);
            return true;
        }
    }
    return false;
}

void Animator::update(float dt) {
    if (states.empty()) return;
    ensureValues();
    if (!bound_) bindLimbs();
    if (state_ < 0) {
        // An empty or unknown default state falls back to the first one.
        int start = defaultState.empty() ? 0 : stateIndex(defaultState);
        enter(start < 0 ? 0 : start, 0, 0);
    }
    // Done before the advance, so a state entered here already plays this frame's dt.
    tryTransitions();

    time_ = advance(state_, time_, dt);
    BodyPose pose;
    sample(state_, time_, pose);
    if (fadeFrom_) {
        // The fade runs with the new state's playback: frozen when it is frozen.
        fadeElapsed_ += dt * std::abs(speedOf(state_));
        // The outgoing state keeps moving at its own speed while it fades.
        fadeFrom_->time = advance(fadeFrom_->state, fadeFrom_->time, dt);
        // The new state's share: 0.05 elapsed of 0.2 gives 0.25. At 1 the old state is dropped and
        // the new pose is used alone.
        float w = fadeDuration_ > 0 ? std::clamp(fadeElapsed_ / fadeDuration_, 0.0f, 1.0f) : 1.0f;
        if (w >= 1) {
            fadeFrom_.reset();
        } else {
            BodyPose old;
            sample(fadeFrom_->state, fadeFrom_->time, old);
            pose = blendPoses(old, pose, w);
        }
    }
    applyPose(pose);
}

// A state without a usable clip leaves the default BodyPose, and a missing figure is replaced by
// an empty one, so the clip always gets a valid reference.
void Animator::sample(int state, float time, BodyPose& out) const {
    static const BodyFigure noFigure;
    out = BodyPose{};
    const BodyFigure* fig = assetOf(figure);
    if (const Clip* clip = clipOf(states[state]); clip && clip->sample) clip->sample(time, fig ? *fig : noFigure, out);
}

// --- Limbs ------------------------------------------------------------------------------------

namespace {
// Searches depth first and leaves out t itself: a match deep under an earlier child wins over a
// later direct child.
Transform* findDescendant(const Transform& t, std::string_view name) {
    for (Transform* c : t.children()) {
        if (c->gameObject().name() == name) return c;
        if (Transform* deeper = findDescendant(*c, name)) return deeper;
    }
    return nullptr;
}
}  // namespace

// Must run before the first applyPose, since the limbs' current placement is recorded as their
// rest. A bone with no object of its name keeps an empty transform and is skipped when posing.
void Animator::bindLimbs() {
    limbs_.assign(kBoneCount, Limb{});
    for (int i = 0; i < kBoneCount; ++i) {
        if (Transform* t = findDescendant(transform(), boneName(static_cast<Bone>(i)))) {
            limbs_[i].transform = t;
            limbs_[i].restPosition = t->localPosition();
            limbs_[i].restRotation = t->localRotation();
        }
    }
    bound_ = true;
}

void Animator::applyPose(const BodyPose& pose) {
    for (int i = 0; i < kBoneCount; ++i) {
        Transform* t = limbs_[i].transform.get();
        if (!t) continue;
        // Built from the rest placement, not the current one, so poses do not add up from frame to
        // frame. The pose rotation acts in the limb's rest frame, the offset in its parent's.
        t->setLocalRotation(limbs_[i].restRotation * pose.bones[i].rotation);
        t->setLocalPosition(limbs_[i].restPosition + pose.bones[i].offset);
    }
}

// --- Checks -----------------------------------------------------------------------------------

std::vector<std::string> Animator::validate() const {
    std::vector<std::string> lines;
    for (const MachineProblem& p : machineProblems({defaultState, parameters, states, transitions}))
        lines.push_back(p.field + ": " + p.message);
    return lines;
}

}  // namespace engine
