/*
 * Walks from an object up through its parents and combines the canvas groups it meets: alphas
 * multiply, while one non-interactable group settles the answer. With no group at all the results
 * are 1 and true.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace engine {

float CanvasGroup::opacityAt(const GameObject& obj) {
    float a = 1;
    std::vector<CanvasGroup*> groups;
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        groups.clear();
        t->gameObject().getComponents(groups);
        // Two nested groups at 0.5 give 0.25; an alpha of 3 counts as 1.
        for (const CanvasGroup* g : groups) a *= clamp01(g->alpha);
    }
    return a;
}

bool CanvasGroup::interactableAt(const GameObject& obj) {
    std::vector<CanvasGroup*> groups;
    for (const Transform* t = &obj.transform(); t; t = t->parent()) {
        groups.clear();
        t->gameObject().getComponents(groups);
        for (const CanvasGroup* g : groups)
            if (!g->interactable) return false;
    }
    return true;
}

}  // namespace engine
