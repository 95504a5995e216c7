#pragma once
// HUD layout. Widgets are authored in reference pixels of a 540x960 portrait screen; the real screen
// (window pixels, y down from the top-left corner) scales them by one factor, the largest that keeps
// the reference screen inside the window, so that nothing is cut off on any portrait size. Widgets
// anchored to an edge or corner stay on that edge: on a taller phone the space goes to the middle.
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

inline constexpr Vec2 kReferenceScreen{540, 960};

/// Where a widget sits in its parent's rectangle (the screen for a top-level widget). The same point
/// of the widget is put there: a TopRight widget's top-right corner is at the parent's top-right corner,
/// moved by its offset. Fill stretches the widget over the parent, its size adding to the parent's.
enum class Anchor { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight, Fill };
const std::vector<std::pair<Anchor, const char*>>& enumNames(Anchor);

/// A rectangle in window pixels.
struct UiRect {
    Vec2 min{0, 0};
    Vec2 max{0, 0};
    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    bool operator==(const UiRect&) const = default;
};

/// The screen the HUD is laid out on.
struct UiScreen {
    Vec2 size = kReferenceScreen;  // window pixels
    float scale = 1;               // window pixels per reference pixel

    static UiScreen forWindow(Vec2 windowSize);
    UiRect rect() const { return {Vec2(0, 0), size}; }
};

/// The anchor's point as a fraction of a rectangle (0, 0 top-left; 1, 1 bottom-right).
Vec2 anchorFraction(Anchor anchor);

/// A widget's rectangle in its parent's, before its own scale: `offset` and `size` are reference pixels,
/// `pixelsPerUnit` turns them into window pixels (the screen's scale times the parents' scale).
UiRect placeRect(const UiRect& parent, Anchor anchor, Vec2 offset, Vec2 size, Vec2 pixelsPerUnit);

/// The rectangle scaled by `scale` about its centre.
UiRect scaleAboutCenter(const UiRect& r, Vec2 scale);

}  // namespace engine
