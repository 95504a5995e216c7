#pragma once
// A tween authored in content, started at the component's first frame: the floating "+2" over a
// person, a hint that pulses. It animates one property of its own object from the value it has at
// that moment to `to`, in scaled game time (see tween/TweenManager.h).
//
//   {"type": "TweenOnStart", "property": "localPositionY", "to": 4.1, "duration": 1,
//    "ease": "OutQuad", "loops": -1, "loopType": "Restart"}
//
// `to` is absolute, in the property's own units: a local position coordinate (parent space), the
// uniform local scale (every axis ends at `to`), the alpha 0..1 of the CanvasGroup on the same
// object, or the x or y offset (reference pixels) of the widget on the same object (a HUD hand that
// slides from side to side: widgets are placed by their offset, not by the transform's position). `loops`: 0 or 1 is one run, n runs, -1 forever; "Restart" starts every run again from the
// start value, "Yoyo" plays every second run backwards. Switching the component off does not stop a
// running tween; destroying it (or its object) does.
#include <utility>
#include <vector>

#include "engine/content/FieldTable.h"
#include "engine/core/Behaviour.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/TweenNames.h"

namespace engine {

/// What a TweenOnStart animates; content names: localPositionX/Y/Z, localScale, canvasAlpha,
/// widgetOffsetX/Y.
enum class TweenedProperty {
    LocalPositionX, LocalPositionY, LocalPositionZ, LocalScale, CanvasAlpha, WidgetOffsetX, WidgetOffsetY
};
const std::vector<std::pair<TweenedProperty, const char*>>& enumNames(TweenedProperty);

class TweenOnStart : public Behaviour {
public:
    TweenedProperty property = TweenedProperty::LocalPositionY;
    float to = 0;                        // absolute end value (see above)
    float duration = 1;                  // seconds of scaled time per run
    float delay = 0;                     // seconds of scaled time before the first run
    Ease ease = kDefaultEase;
    int loops = 0;                       // 0/1: one run; -1: forever
    LoopType loopType = LoopType::Restart;

    static void describe(Fields<TweenOnStart>& f);

    void OnFirstFrame() override;
    void OnDestroy() override;

    /// The tween this component started (empty before its first frame or when it could not start).
    const TweenHandle& tween() const { return tween_; }

private:
    TweenHandle tween_;
};

}  // namespace engine
