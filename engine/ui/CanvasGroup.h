#pragma once
// A group of widgets that fade together: the opacity of every widget (and world label) on this object
// and below it is multiplied by `alpha`. Tween it with tweenFade (UiTweens.h).
//
//   {"type": "CanvasGroup", "alpha": 0}
#include "engine/content/FieldTable.h"
#include "engine/core/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Component {
public:
    float alpha = 1;            // 0..1
    bool interactable = true;   // false: buttons under the group take no presses

    static void describe(Fields<CanvasGroup>& f) {
        f.field("alpha", &CanvasGroup::alpha);
        f.field("interactable", &CanvasGroup::interactable);
    }

    /// The product of the alphas (clamped to 0..1) of the canvas groups on `obj` and its parents.
    static float opacityAt(const GameObject& obj);
    /// Whether every canvas group on `obj` and its parents is interactable.
    static bool interactableAt(const GameObject& obj);
};

}  // namespace engine
