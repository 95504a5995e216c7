/*
 * Draws a push button and runs its command. Both press() and draw() ask canBePressed(), so a
 * button that refuses presses is also painted grey. The held_ flag only shifts the face and label;
 * press() does not look at it.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/ui/UiPainter.h"

namespace engine {

void Button::describe(Fields<Button>& f) {
    describeLayout(f);
    f.field("label", &Button::label);
    f.field("fontSize", &Button::fontSize);
    f.field("color", &Button::color);
    f.field("textColor", &Button::textColor);
    f.field("cornerRadius", &Button::cornerRadius);
    f.field("interactable", &Button::interactable);
    f.field("onPress", &Button::onPress);
}

bool Button::canBePressed() const { return interactable && Widget::interactable(); }

bool Button::press() {
    if (!canBePressed()) return false;
    onPress.invoke();
    return true;
}

void Button::draw(UiPainter& painter, const UiScreen& screen, float alpha) const {
    UiRect r = screenRect(screen);
    float k = pixelsPerUnit(screen).y;
    // Capped at half the shorter side: with k = 1 a 300 by 40 button gets 20 instead of 28.
    float radius = std::min(cornerRadius * k, std::min(r.size().x, r.size().y) * 0.5f);
    float depth = 6 * k;  // the button's edge below it; pushed in, the face sinks onto it
    Color shade{color.r * 0.62f, color.g * 0.62f, color.b * 0.62f, color.a};
    Color face = canBePressed() ? color : Color{0.6f, 0.6f, 0.6f, color.a};
    UiRect faceRect = r;
    // The held face takes exactly the shade's rectangle, so the edge vanishes under it.
    if (held_) faceRect = {r.min + Vec2(0, depth), r.max + Vec2(0, depth)};
    // Painted first, and longer by depth at the bottom so that the outline encloses the edge too.
    painter.roundRect({r.min - Vec2(3 * k), r.max + Vec2(3 * k, 3 * k + depth)}, radius + 3 * k,
                      fade(Color{0.11f, 0.11f, 0.2f, 1}, alpha));
    painter.roundRect({r.min + Vec2(0, depth), r.max + Vec2(0, depth)}, radius, fade(shade, alpha));
    painter.roundRect(faceRect, radius, fade(face, alpha));
    TextStyle style{fontSize * k, textColor, 3 * k, Color{0.11f, 0.11f, 0.2f, 1}, false, TextAlign::Center};
    paintText(painter, label, faceRect, style, alpha);
}

}  // namespace engine
