#pragma once
// An image: one of the procedural icons (Icons.h) in a colour, optionally filled only in part
// (a bar that fills from the left, from the bottom, or a pie that fills clockwise).
//
//   {"type": "Image", "icon": "Clock", "size": [90, 90], "color": "#ffd23f", "outlineWidth": 4}
//   {"type": "Image", "icon": "Panel", "anchor": "Fill", "color": "#00000080", "fillMethod": "Horizontal"}
#include "engine/ui/Icons.h"
#include "engine/ui/Widget.h"

namespace engine {

enum class FillMethod { None, Horizontal, Vertical, Radial };
const std::vector<std::pair<FillMethod, const char*>>& enumNames(FillMethod);

class Image : public Widget {
public:
    Icon icon = Icon::Panel;
    Color color{1, 1, 1, 1};
    float cornerRadius = 16;        // reference pixels (Panel)
    float outlineWidth = 0;         // reference pixels of dark outline; 0 for none
    Color outlineColor = kIconInk;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;           // 0..1 of the image shown (ignored with fillMethod None)

    static void describe(Fields<Image>& f);

    void draw(UiPainter& painter, const UiScreen& screen, float alpha) const override;
};

}  // namespace engine
