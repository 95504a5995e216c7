#pragma once
// The HUD's side that needs no window: the live widgets and world labels in drawing order, the screen
// they are laid out on, presses routed to buttons, and the pointer image the game asked for. The
// UiSystem (windowed runs) draws what the canvas holds and feeds it the window's pointer; tests drive
// it by hand headless.
//
// Presses: pointerDown on a button holds it; pointerUp on the same button presses it (Button::press).
// Events queue up and are handled in the canvas's update, after the frame's hooks, routines and tweens,
// in the order they came.
//
// The canvas is the engine Input's claimer (Input.h): a touch of the frame's pointer (the window's,
// a script's, the autopilot's) that goes down on a button that can be pressed is held by the button at
// once and kept from the game; its release presses the button in the canvas's update, like pointerUp.
// A touch elsewhere is the game's. Points are window pixels, the canvas's screen (540x960 headless).
#include <memory>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"
#include "engine/ui/PixelImage.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class Button;
class Engine;
class Widget;
class WorldLabel;

class UiCanvas : public Subsystem, public PointerClaimer {
public:
    /// The engine's canvas, added on the first call; widgets already live join it, and it becomes the
    /// claimer of the engine's pointer.
    static UiCanvas& install(Engine& engine);
    static UiCanvas* of(const Engine& engine);
    explicit UiCanvas(Engine& engine) : engine_(engine) {}
    ~UiCanvas() override;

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

    /// The pointer went down at `point`: a button there is held at once and the touch is the HUD's.
    bool claimTouch(Vec2 point) override;
    /// The claimed touch went up at `point`: the held button, when still under it, is pressed in the
    /// canvas's update.
    void endTouch(Vec2 point) override;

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
        enum Kind { Down, Up, Press } kind;
        Vec2 point;
        Ref<Button> button;   // Press: the button to press
    };
    void handle(const PointerEvent& e);
    /// Holds the button under `point` (releasing any held before); returns it.
    Button* holdAt(Vec2 point);
    /// Lets go of the held button; returns it when `point` is still on it (a press), else nullptr.
    Button* releaseAt(Vec2 point);

    Engine& engine_;
    UiScreen screen_;
    std::vector<Ref<Widget>> widgets_;
    std::vector<Ref<WorldLabel>> labels_;
    std::vector<PointerEvent> pending_;
    Ref<Button> held_;
    PointerImage pointerImage_;
};

}  // namespace engine
