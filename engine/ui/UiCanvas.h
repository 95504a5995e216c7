#pragma once
// The HUD's side that needs no window: the live widgets and world labels in drawing order, the screen
// they are laid out on, presses routed to buttons, and the pointer image the game asked for. The
// UiSystem (windowed runs) draws what the canvas holds and feeds it the window's pointer; tests drive
// it by hand headless.
//
// Presses: pointerDown on a button holds it; pointerUp on the same button presses it (Button::press).
// Events queue up and are handled in the canvas's update, after the frame's hooks, routines and tweens,
// in the order they came. Nothing is taken from the game's Input.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/ui/PixelImage.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class Button;
class Engine;
class Widget;
class WorldLabel;

class UiCanvas : public Subsystem {
public:
    /// The engine's canvas, added on the first call; widgets already live join it.
    static UiCanvas& install(Engine& engine);
    static UiCanvas* of(const Engine& engine);
    explicit UiCanvas(Engine& engine) : engine_(engine) {}

    void setScreen(const UiScreen& screen) { screen_ = screen; }
    /// The screen the widgets are laid out on (a 540x960 reference screen until set).
    const UiScreen& screen() const { return screen_; }

    void add(Widget& w);
    void remove(Widget& w);
    void add(WorldLabel& l);
    void remove(WorldLabel& l);

    /// Live widgets, parents before children and earlier siblings first (later ones draw on top).
    std::vector<Widget*> widgetsInDrawOrder() const;
    std::vector<WorldLabel*> labelsInDrawOrder() const;
    /// The top-most button under a point (window pixels) that can be pressed now, or nullptr.
    Button* buttonAt(Vec2 point) const;

    void pointerDown(Vec2 point);
    void pointerUp(Vec2 point);
    void update(float dt) override;

    struct PointerImage {
        std::shared_ptr<const PixelImage> image;
        Vec2 hotSpot{0, 0};     // pixels from the image's top-left corner
        uint64_t version = 0;   // grows with every request
    };
    /// Replaces the system pointer's image (applied by the UiSystem when there is a window).
    void setPointerImage(std::shared_ptr<const PixelImage> image, Vec2 hotSpot);
    const PointerImage& pointerImage() const { return pointerImage_; }

private:
    struct PointerEvent {
        bool down;
        Vec2 point;
    };
    void handle(const PointerEvent& e);

    Engine& engine_;
    UiScreen screen_;
    std::vector<Ref<Widget>> widgets_;
    std::vector<Ref<WorldLabel>> labels_;
    std::vector<PointerEvent> pending_;
    Ref<Button> held_;
    PointerImage pointerImage_;
};

}  // namespace engine
