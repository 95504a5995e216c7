/*
 * Paints an icon whole or in part. Sizes are scaled from reference to window pixels, then the fill
 * method decides: bars draw the complete icon under a clip rectangle, while the radial fill draws
 * a pie of its own and ignores the icon's shape. A partial fill of zero or less paints nothing,
 * outline included.
 */
#include "engine/ui/Image.h"

#include <algorithm>

namespace engine {

const std::vector<std::pair<FillMethod, const char*>>& enumNames(FillMethod) {
    static const std::vector<std::pair<FillMethod, const char*>> names{
        {FillMethod::None, "None"}, {FillMethod::Horizontal, "Horizontal"},
        {FillMethod::Vertical, "Vertical"}, {FillMethod::Radial, "Radial"}};
    return names;
}

void Image::describe(Fields<Image>& f) {
    describeLayout(f);
    f.field("icon", &Image::icon);
    f.field("color", &Image::color);
    f.field("cornerRadius", &Image::cornerRadius);
    f.field("outlineWidth", &Image::outlineWidth);
    f.field("outlineColor", &Image::outlineColor);
    f.field("fillMethod", &Image::fillMethod);
    f.field("fillAmount", &Image::fillAmount);
}

void Image::draw(UiPainter& painter, const UiScreen& screen, float alpha) const {
    UiRect r = screenRect(screen);
    float k = pixelsPerUnit(screen).y;
    IconStyle style{color, cornerRadius * k, outlineWidth * k, outlineColor};
    float fill = clamp01(fillAmount);
    switch (fillMethod) {
        case FillMethod::None: paintIcon(painter, icon, r, style, alpha); break;
        case FillMethod::Horizontal:
        case FillMethod::Vertical: {
            if (fill <= 0) break;
            // Only the cut side moves: at fill 0.25 a bar 200 wide ends 50 from its left edge, and
            // a vertical one 200 high starts 150 below its top.
            UiRect clip = r;
            if (fillMethod == FillMethod::Horizontal)
                clip.max.x = r.min.x + r.size().x * fill;
            else
                clip.min.y = r.max.y - r.size().y * fill;
            // Room for the outline outside the rectangle, except on the side that is cut.
            Vec2 pad(style.outline + 1);
            UiRect padded{clip.min - pad, clip.max + pad};
            // At a full fill no side is cut, so the padding stays all round and the outline shows
            // at the far end too.
            if (fill < 1) {
                if (fillMethod == FillMethod::Horizontal) padded.max.x = clip.max.x;
                else padded.min.y = clip.min.y;
            }
            painter.pushClip(padded);
            // Drawn at full size so that the fill uncovers the icon instead of squeezing it; the
            // clip has to be popped afterwards.
            paintIcon(painter, icon, r, style, alpha);
            painter.popClip();
            break;
        }
        case FillMethod::Radial: {
            // A pie of the image's colour in the icon's square, clockwise from the top.
            if (fill <= 0) break;
            float radius = std::min(r.size().x, r.size().y) * 0.5f;
            // The outline disc is complete at every fill above zero, so it shows as a backing
            // where the pie is still missing.
            if (style.outline > 0) painter.circle(r.center(), radius + style.outline, fade(outlineColor, alpha * color.a));
            painter.pie(r.center(), radius, fill, fade(color, alpha));
            break;
        }
    }
}

}  // namespace engine
