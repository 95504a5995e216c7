#pragma once
// The base of every HUD widget: where it sits on the screen. Widgets draw only while a UiSystem is
// installed (windowed runs); headless, their data works the same and costs nothing.
//
//   "anchor": "TopRight", "offset": [-24, 30], "size": [200, 64]
//
// `offset` and `size` are reference pixels (a 540x960 screen, see UiLayout.h), y down. The parent
// rectangle is the nearest widget on an object above this one, or the screen. The object's transform
// scale (x, y) scales the widget and everything inside it about its centre (the clock's pulse).
// A widget is drawn and takes presses only while it is live (its object active in the hierarchy);
// its opacity is the product of the canvas groups on its object and above it.
#include "engine/content/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPainter.h"

namespace engine {

class Widget : public Component {
public:
    Anchor anchor = Anchor::Center;
    Vec2 offset{0, 0};     // reference pixels from the anchor point, y down
    Vec2 size{100, 40};    // reference pixels (for Fill: added to the parent's size)

    /// Adds the layout fields to a widget class's field list (first, before its own fields).
    template <class T> static void describeLayout(Fields<T>& f) {
        f.field("anchor", static_cast<Anchor T::*>(&Widget::anchor));
        f.field("offset", static_cast<Vec2 T::*>(&Widget::offset));
        f.field("size", static_cast<Vec2 T::*>(&Widget::size));
    }

protected:
    void onLive() override;
    void onUnlive() override;

public:
    /// The widget's rectangle on `screen`, in window pixels.
    UiRect screenRect(const UiScreen& screen) const;
    /// Window pixels per reference pixel for this widget's contents (the screen's scale times the
    /// object's transform scale): font sizes and corner radii use it.
    Vec2 pixelsPerUnit(const UiScreen& screen) const;
    /// The product of the canvas group alphas on this object and above it.
    float opacity() const;
    /// Live, and every canvas group above lets presses through.
    bool interactable() const;

    /// Draws the widget (with Dear ImGui; only the UiSystem calls this). `alpha` is its opacity.
    virtual void draw(UiPainter& painter, const UiScreen& screen, float alpha) const = 0;
};

}  // namespace engine
