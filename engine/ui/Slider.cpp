/*
 * Paints a value as a rounded bar and announces changes to it. setValue stores the clamped value
 * and runs the command, while draw and fillRect both place the fill's end through normalizedValue,
 * so the fill and the knob meet at the same x.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

namespace engine {

void Slider::describe(Fields<Slider>& f) {
    describeLayout(f);
    f.field("minValue", &Slider::minValue);
    f.field("maxValue", &Slider::maxValue);
    f.field("value", &Slider::value_);
    f.field("backgroundColor", &Slider::backgroundColor);
    f.field("fillColor", &Slider::fillColor);
    f.field("handleColor", &Slider::handleColor);
    f.field("showHandle", &Slider::showHandle);
    f.field("outlineWidth", &Slider::outlineWidth);
    f.field("onValueChanged", &Slider::onValueChanged);
}

void Slider::setValue(float v) {
    // Sorting the limits keeps std::clamp valid when minValue is the larger one: with limits 1 and
    // 0, a value of 1.5 still becomes 1.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    // Compared after clamping, so pushing further past a limit already reached runs no command.
    if (v == value_) return;
    value_ = v;
    onValueChanged.invoke();
}

UiRect Slider::fillRect(const UiScreen& screen) const {
    UiRect r = screenRect(screen);
    r.max.x = r.min.x + r.size().x * normalizedValue();
    return r;
}

void Slider::draw(UiPainter& painter, const UiScreen& screen, float alpha) const {
    UiRect r = screenRect(screen);
    float k = pixelsPerUnit(screen).y;
    float radius = r.size().y * 0.5f;
    float rim = outlineWidth * k;
    // Painted first and larger on every side, so the bar drawn over it leaves just the rim
    // visible.
    if (rim > 0) painter.roundRect({r.min - Vec2(rim), r.max + Vec2(rim)}, radius + rim, fade(Color{1, 1, 1, 0.9f}, alpha));
    painter.roundRect(r, radius, fade(backgroundColor, alpha));
    float t = normalizedValue();
    if (t > 0) {
        // The whole bar's shape cut at the value: a round start and a straight edge at the value.
        UiRect f = fillRect(screen);
        painter.pushClip(f);
        painter.roundRect(r, radius, fade(fillColor, alpha));
        painter.popClip();
    }
    if (showHandle) {
        Vec2 c(r.min.x + r.size().x * t, r.center().y);
        painter.circle(c, radius * 1.35f, fade(Color{0.11f, 0.11f, 0.2f, 1}, alpha));
        painter.circle(c, radius * 1.1f, fade(handleColor, alpha));
    }
}

}  // namespace engine
