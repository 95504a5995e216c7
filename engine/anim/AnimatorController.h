#pragma once
// A state machine kept as a data asset (<content>/assets/<Name>.json), so that several templates
// share one: the person figure's, say, whether its animator starts on (bystanders) or off (people by
// the road, who start after a delay).
//
//   {"type": "Animator", "controller": "PersonAnimator", "enabled": false}
//
// The asset holds {"defaultState", "parameters", "states", "transitions"} as an Animator does (see
// AnimatorTypes.h). It is read once, when the first file that names it is loaded, and lives as long
// as the content library's folder stays open. The names it uses among its own parts are checked then
// (MachineCheck.h): a wrong one fails the file with its field named, at launch.
#include <string>
#include <vector>

#include "engine/anim/AnimatorTypes.h"
#include "engine/content/AssetRef.h"

namespace engine {

struct AnimatorController {
    std::string defaultState;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;

    static void describe(Fields<AnimatorController>& f) {
        f.field("defaultState", &AnimatorController::defaultState);
        f.field("parameters", &AnimatorController::parameters);
        f.field("states", &AnimatorController::states);
        f.field("transitions", &AnimatorController::transitions);
    }
    void checkContent(ReadContext& ctx) const;
};

/// An animator controller asset by name, resolved while its file is read.
class AnimatorControllerRef {
public:
    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty(); }
    /// The machine, or nullptr when none is named (or it could not be read: the file then failed to load).
    const AnimatorController* get() const { return controller_; }

private:
    friend struct FieldCodec<AnimatorControllerRef>;
    std::string name_;
    const AnimatorController* controller_ = nullptr;
};

template <> struct FieldCodec<AnimatorControllerRef> {
    static const char* label() { return "an animator controller asset name"; }
    static void read(const Json& j, AnimatorControllerRef& v, ReadContext& ctx) {
        if (j.is_null()) return void(v = AnimatorControllerRef());
        if (!j.is_string()) return ctx.error("expected an animator controller asset name");
        v.name_ = j.get<std::string>();
        v.controller_ = v.name_.empty() ? nullptr
                                        : static_cast<const AnimatorController*>(
                                              ctx.requireAsset(v.name_, assetLoaderFor<AnimatorController>()));
    }
    static Json write(const AnimatorControllerRef& v, WriteContext&) { return v.empty() ? Json(nullptr) : Json(v.name()); }
};

}  // namespace engine
