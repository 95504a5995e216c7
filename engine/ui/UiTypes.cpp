/*
 * Registers the HUD component types under the names content files use. Names already in the
 * registry are skipped, so a second call adds nothing.
 */
#include "engine/ui/UiTypes.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenOnStart.h"
#include "engine/ui/WorldLabel.h"

namespace engine {

namespace {
template <class T> void addOnce(Registry& r, const char* name) {
    // The check is by name alone: whatever already holds the name stays.
    if (!r.find(name)) r.add<T>(name);
}
}  // namespace

void registerUiTypes(Registry& registry) {
    addOnce<CanvasGroup>(registry, "CanvasGroup");
    addOnce<Text>(registry, "Text");
    addOnce<Image>(registry, "Image");
    addOnce<Slider>(registry, "Slider");
    addOnce<Button>(registry, "Button");
    addOnce<WorldLabel>(registry, "WorldLabel");
    addOnce<TweenOnStart>(registry, "TweenOnStart");
}

}  // namespace engine
