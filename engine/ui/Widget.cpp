#include "engine/ui/Widget.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiCanvas.h"

namespace engine {

void Widget::onLive() {
    if (UiCanvas* canvas = UiCanvas::of(engine())) canvas->add(*this);
}

void Widget::onUnlive() {
    if (UiCanvas* canvas = UiCanvas::of(engine())) canvas->remove(*this);
}

namespace {
/// The first widget on the nearest object above `obj` that has one.
const Widget* parentWidget(const GameObject& obj) {
    for (const Transform* t = obj.transform().parent(); t; t = t->parent())
        if (const Widget* w = t->gameObject().getComponent<Widget>()) return w;
    return nullptr;
}
Vec2 scaleXY(const Vec3& s) { return {s.x, s.y}; }
}  // namespace

Vec2 Widget::pixelsPerUnit(const UiScreen& screen) const {
    return screen.scale * scaleXY(transform().lossyScale());
}

UiRect Widget::screenRect(const UiScreen& screen) const {
    const Widget* parent = parentWidget(gameObject());
    UiRect parentRect = parent ? parent->screenRect(screen) : screen.rect();
    // Offsets and sizes grow with the scale of the objects above; the object's own scale then
    // scales the placed rectangle about its centre.
    Vec2 inherited = screen.scale * Vec2(1, 1);
    if (const Transform* p = transform().parent()) inherited = screen.scale * scaleXY(p->lossyScale());
    UiRect placed = placeRect(parentRect, anchor, offset, size, inherited);
    return scaleAboutCenter(placed, scaleXY(transform().localScale()));
}

float Widget::opacity() const { return CanvasGroup::opacityAt(gameObject()); }

bool Widget::interactable() const { return isLive() && CanvasGroup::interactableAt(gameObject()); }

}  // namespace engine
