#pragma once
// A button: a rounded panel with a label that runs a bound command when pressed.
//
//   {"type": "Button", "anchor": "Bottom", "offset": [0, -140], "size": [300, 96], "label": "RESTART",
//    "onPress": "Canvas:UI_Manager.RestartScene"}
//
// A press counts when the pointer goes down on the button and comes up on it again (the engine's pointer
// reaches it through UiCanvas). A touch that starts on a button that can be pressed is the HUD's: the
// game does not see it (no press, not held), so a tap on a button is not also a steer.
#include <string>

#include "engine/content/CommandRef.h"
#include "engine/ui/Widget.h"

namespace engine {

class Button : public Widget {
public:
    std::string label;
    float fontSize = 40;               // reference pixels
    Color color{1.0f, 0.76f, 0.2f, 1};
    Color textColor{1, 1, 1, 1};
    float cornerRadius = 28;           // reference pixels
    bool interactable = true;
    CommandRef onPress;

    static void describe(Fields<Button>& f);

    /// A completed press: runs onPress when the button can be pressed (live, interactable, not
    /// inside a non-interactable canvas group). Returns whether it ran.
    bool press();
    /// Whether the pointer is down on the button now (it is drawn pushed in).
    bool isHeld() const { return held_; }
    void setHeld(bool held) { held_ = held; }
    bool canBePressed() const;

    void draw(UiPainter& painter, const UiScreen& screen, float alpha) const override;

private:
    bool held_ = false;
};

}  // namespace engine
