/*
 * Keeps weak lists of live widgets and labels, sorts them by their place in the object tree, and
 * turns pointer input into button presses. Input comes by two routes: pointerDown and pointerUp
 * queue everything for update, while claimTouch and endTouch change the held button at once and
 * queue just the press. Both share held_, so one button at most is held. Drawing order also
 * decides hits, because buttonAt walks it backwards.
 */
#include "engine/ui/UiCanvas.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WorldLabel.h"

namespace engine {

UiCanvas& UiCanvas::install(Engine& engine) {
    // Repeated calls return here, so the claimer is set and the scene searched only when the
    // canvas is created.
    if (UiCanvas* existing = of(engine)) return *existing;
    UiCanvas& canvas = engine.addSubsystem<UiCanvas>(engine);
    engine.input().setClaimer(&canvas);
    // Widgets and labels that went live before the canvas existed are collected from the whole
    // scene.
    for (GameObject* root : engine.rootObjects()) {
        std::vector<Widget*> widgets;
        root->getComponentsInChildren(widgets);
        for (Widget* w : widgets)
            if (w->isLive()) canvas.add(*w);
        std::vector<WorldLabel*> labels;
        root->getComponentsInChildren(labels);
        for (WorldLabel* l : labels)
            if (l->isLive()) canvas.add(*l);
    }
    return canvas;
}

UiCanvas* UiCanvas::of(const Engine& engine) { return engine.subsystem<UiCanvas>(); }

UiCanvas::~UiCanvas() {
    // Clears the claimer only while it is still this canvas, so one set later by someone else
    // stays in place.
    if (engine_.input().claimer() == this) engine_.input().setClaimer(nullptr);
}

namespace {
template <class T> void addOnce(std::vector<Ref<T>>& list, T& item) {
    Ref<T> ref(&item);
    if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
}
template <class T> void removeFrom(std::vector<Ref<T>>& list, T& item) {
    Ref<T> ref(&item);
    // Entries whose object is already gone are swept out along with the requested one.
    std::erase_if(list, [&](const Ref<T>& r) { return r == ref || !r; });
}

/// Sibling positions from the root down: sorting by it puts parents before children and earlier
/// siblings first. Roots are ordered by `rootIndex`.
std::vector<int> hierarchyKey(const GameObject& obj, const std::vector<GameObject*>& roots) {
    // Built from the object upwards, then reversed. The third child of the first child of the
    // second root collects 2, 0, 1 and ends as {1, 0, 2}; its parent's key {1, 0} is a prefix of
    // that and therefore sorts first.
    std::vector<int> key;
    const Transform* t = &obj.transform();
    for (; t->parent(); t = t->parent()) {
        const auto& siblings = t->parent()->children();
        key.push_back(static_cast<int>(std::find(siblings.begin(), siblings.end(), t) - siblings.begin()));
    }
    key.push_back(static_cast<int>(std::find(roots.begin(), roots.end(), &t->gameObject()) - roots.begin()));
    std::reverse(key.begin(), key.end());
    return key;
}

template <class T> std::vector<T*> inHierarchyOrder(const std::vector<Ref<T>>& list, const Engine& engine) {
    std::vector<std::pair<std::vector<int>, T*>> keyed;
    std::vector<GameObject*> roots;
    for (const Ref<T>& r : list) {
        T* item = r.get();
        if (!item || !item->isLive()) continue;
        // The roots are fetched once per call, and not at all when nothing in the list is live.
        if (roots.empty()) roots = engine.rootObjects();
        keyed.emplace_back(hierarchyKey(item->gameObject(), roots), item);
    }
    // Stable: two widgets on one object keep the order they became live.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T*> out;
    out.reserve(keyed.size());
    for (auto& [key, item] : keyed) out.push_back(item);
    return out;
}

}  // namespace

void UiCanvas::add(Widget& w) { addOnce(widgets_, w); }
void UiCanvas::remove(Widget& w) { removeFrom(widgets_, w); }
void UiCanvas::add(WorldLabel& l) { addOnce(labels_, l); }
void UiCanvas::remove(WorldLabel& l) { removeFrom(labels_, l); }

std::vector<Widget*> UiCanvas::widgetsInDrawOrder() const {
    return inHierarchyOrder(widgets_, engine_);
}

std::vector<WorldLabel*> UiCanvas::labelsInDrawOrder() const {
    return inHierarchyOrder(labels_, engine_);
}

Button* UiCanvas::buttonAt(Vec2 point) const {
    std::vector<Widget*> order = widgetsInDrawOrder();
    // Last drawn is on top, so the search runs from the end and the first match wins.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* b = dynamic_cast<Button*>(*it);
        // A button faded out all the way cannot be hit; one faded part way can.
        if (b && b->canBePressed() && b->opacity() > 0.01f && b->screenRect(screen_).contains(point)) return b;
    }
    return nullptr;
}

void UiCanvas::pointerDown(Vec2 point) { pending_.push_back({PointerEvent::Down, point, {}}); }
void UiCanvas::pointerUp(Vec2 point) { pending_.push_back({PointerEvent::Up, point, {}}); }

Button* UiCanvas::holdAt(Vec2 point) {
    // The old button is let go even when nothing lies under the new point, so none stays stuck
    // looking held.
    if (Button* old = held_.get()) old->setHeld(false);
    Button* b = buttonAt(point);
    held_ = b;
    if (b) b->setHeld(true);
    return b;
}

Button* UiCanvas::releaseAt(Vec2 point) {
    Button* b = held_.get();
    held_ = nullptr;
    if (!b) return nullptr;
    b->setHeld(false);
    // Hit testing runs again at release: a button that has since been disabled, faded out or
    // covered by another button is let go without a press.
    return buttonAt(point) == b ? b : nullptr;
}

bool UiCanvas::claimTouch(Vec2 point) { return holdAt(point) != nullptr; }

void UiCanvas::endTouch(Vec2 point) {
    // Decided now, so that a touch claimed in the same sample holds its own button; pressed later.
    if (Button* b = releaseAt(point)) pending_.push_back({PointerEvent::Press, point, Ref<Button>(b)});
}

void UiCanvas::handle(const PointerEvent& e) {
    switch (e.kind) {
        case PointerEvent::Down: holdAt(e.point); break;
        case PointerEvent::Up:
            if (Button* b = releaseAt(e.point)) b->press();
            break;
        case PointerEvent::Press:
            // The button may have been destroyed between the release and this update; the Ref is
            // then null and the press is dropped.
            if (Button* b = e.button.get()) b->press();
            break;
    }
}

void UiCanvas::update(float) {
    // A press may load a scene or add widgets: take the queue first.
    std::vector<PointerEvent> events;
    // Events queued by a handler land in the now empty pending_ and wait for the next update.
    events.swap(pending_);
    for (const PointerEvent& e : events) handle(e);
    // Swept after the events, so widgets destroyed by a press are dropped in the same update.
    std::erase_if(widgets_, [](const Ref<Widget>& r) { return !r; });
    std::erase_if(labels_, [](const Ref<WorldLabel>& r) { return !r; });
}

void UiCanvas::setPointerImage(std::shared_ptr<const PixelImage> image, Vec2 hotSpot) {
    pointerImage_.image = std::move(image);
    pointerImage_.hotSpot = hotSpot;
    // Counts up even when the same image is set again, so comparing versions reveals each request.
    ++pointerImage_.version;
}

}  // namespace engine
