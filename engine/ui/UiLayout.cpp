/*
 * Works out where widgets land in window pixels. forWindow fixes the scale, placeRect turns an
 * anchor, offset and size in reference pixels into a rectangle within the parent's, and
 * scaleAboutCenter applies a scale around the middle.
 */
#include "engine/ui/UiLayout.h"

#include <algorithm>

namespace engine {

const std::vector<std::pair<Anchor, const char*>>& enumNames(Anchor) {
    static const std::vector<std::pair<Anchor, const char*>> names{
        {Anchor::TopLeft, "TopLeft"},       {Anchor::Top, "Top"},       {Anchor::TopRight, "TopRight"},
        {Anchor::Left, "Left"},             {Anchor::Center, "Center"}, {Anchor::Right, "Right"},
        {Anchor::BottomLeft, "BottomLeft"}, {Anchor::Bottom, "Bottom"}, {Anchor::BottomRight, "BottomRight"},
        {Anchor::Fill, "Fill"},
    };
    return names;
}

UiScreen UiScreen::forWindow(Vec2 windowSize) {
    UiScreen s;
    // At least one pixel each way, so a window of zero size still gives a scale above zero.
    s.size = glm::max(windowSize, Vec2(1, 1));
    // A 1080x2400 window allows 2 across and 2.5 down; the smaller, 2, keeps the width inside.
    s.scale = std::min(s.size.x / kReferenceScreen.x, s.size.y / kReferenceScreen.y);
    return s;
}

Vec2 anchorFraction(Anchor anchor) {
    switch (anchor) {
        case Anchor::TopLeft: return {0, 0};
        case Anchor::Top: return {0.5f, 0};
        case Anchor::TopRight: return {1, 0};
        case Anchor::Left: return {0, 0.5f};
        case Anchor::Center:
        case Anchor::Fill: return {0.5f, 0.5f};
        case Anchor::Right: return {1, 0.5f};
        case Anchor::BottomLeft: return {0, 1};
        case Anchor::Bottom: return {0.5f, 1};
        case Anchor::BottomRight: return {1, 1};
    }
    return {0.5f, 0.5f};
}

UiRect placeRect(const UiRect& parent, Anchor anchor, Vec2 offset, Vec2 size, Vec2 pixelsPerUnit) {
    Vec2 off = offset * pixelsPerUnit;
    Vec2 sz = size * pixelsPerUnit;
    if (anchor == Anchor::Fill) {
        // The parent's rectangle grown by `size` about its centre, then moved by `offset`.
        Vec2 c = parent.center() + off;
        // A negative size insets the widget: -40 on a 540 wide parent leaves 500. The floor at
        // zero stops a larger inset from turning the rectangle inside out.
        Vec2 half = glm::max((parent.size() + sz) * 0.5f, Vec2(0, 0));
        return {c - half, c + half};
    }
    Vec2 a = anchorFraction(anchor);
    Vec2 point = parent.min + a * parent.size() + off;
    // The same fraction is used on parent and widget: TopRight in a 540 wide parent, offset -10
    // and width 100, gives x from 430 to 530.
    Vec2 min = point - a * sz;
    return {min, min + sz};
}

UiRect scaleAboutCenter(const UiRect& r, Vec2 scale) {
    Vec2 c = r.center();
    Vec2 half = r.size() * 0.5f * scale;
    return {c - half, c + half};
}

}  // namespace engine
