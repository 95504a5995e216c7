#pragma once
// The HUD's icons, drawn from shapes (no image files): a rounded panel, a disc, a clock, the rewind
// arrows, the tutorial's pointing hand and a pointer arrow. Each is laid out in a unit square and
// drawn into a rectangle in the icon's colour, its details in a dark ink, with an optional dark outline.
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPainter.h"

namespace engine {

enum class Icon { Panel, Circle, Clock, Rewind, Hand, Pointer };
const std::vector<std::pair<Icon, const char*>>& enumNames(Icon);

/// The ink of an icon's details (clock hands) and outlines.
inline constexpr Color kIconInk{0.11f, 0.11f, 0.2f, 1};

struct IconStyle {
    Color color{1, 1, 1, 1};
    float cornerRadius = 0;   // window pixels: the panel's corners
    float outline = 0;        // window pixels of dark outline around the shapes; 0 for none
    Color outlineColor = kIconInk;
};

/// Draws an icon filling `rect` (the shapes keep their proportions, centred; a panel fills it all).
void paintIcon(UiPainter& painter, Icon icon, const UiRect& rect, const IconStyle& style, float alpha);

}  // namespace engine
