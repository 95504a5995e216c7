/*
 * Draws text where the main camera sees the object. Going live adds the label to the canvas and
 * going unlive removes it; draw asks screenPosition for the projected point and hands paintText a
 * box centred there, or draws nothing when there is no point.
 */
#include "engine/ui/WorldLabel.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiCanvas.h"

namespace engine {

void WorldLabel::describe(Fields<WorldLabel>& f) {
    f.field("text", &WorldLabel::text_);
    f.field("fontSize", &WorldLabel::fontSize);
    f.field("color", &WorldLabel::color);
    f.field("outlineWidth", &WorldLabel::outlineWidth);
    f.field("outlineColor", &WorldLabel::outlineColor);
    f.field("screenOffset", &WorldLabel::screenOffset);
}

void WorldLabel::onLive() {
    if (UiCanvas* canvas = UiCanvas::of(engine())) canvas->add(*this);
}

void WorldLabel::onUnlive() {
    if (UiCanvas* canvas = UiCanvas::of(engine())) canvas->remove(*this);
}

float WorldLabel::opacity() const { return CanvasGroup::opacityAt(gameObject()); }

std::optional<Vec2> WorldLabel::screenPosition(const UiScreen& screen) const {
    const Camera* camera = Camera::main(engine());
    if (!camera) return std::nullopt;
    std::optional<Vec2> p = camera->worldToScreen(transform().position());
    if (!p) return std::nullopt;
    // At a screen scale of 2, a screenOffset of (0, -10) lifts the label by 20 window pixels.
    return *p + screenOffset * screen.scale;
}

void WorldLabel::draw(UiPainter& painter, const UiScreen& screen, float alpha) const {
    std::optional<Vec2> at = screenPosition(screen);
    if (!at) return;
    float px = fontSize * screen.scale;
    // Centred text depends only on the middle of the box, so a rough size will do: "+2" at 56
    // pixels gives a box of 112 by 112.
    Vec2 half(px * 0.5f * static_cast<float>(std::max<size_t>(text_.size(), 1)), px);
    TextStyle style{px, color, outlineWidth * screen.scale, outlineColor, true, TextAlign::Center};
    paintText(painter, text_, {*at - half, *at + half}, style, alpha);
}

}  // namespace engine
