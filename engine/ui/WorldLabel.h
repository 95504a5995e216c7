#pragma once
// Text that floats at a point of the world (the rising "+2" over a collected person): drawn at its
// object's world position as the main camera sees it, always facing the viewer, at a size on screen
// that does not depend on the distance. Its opacity is the product of the canvas groups on its object
// and above it, so fading the popup's canvas group fades the label.
//
//   {"type": "WorldLabel", "text": "+2", "fontSize": 56, "color": "#7dff6b"}
#include <optional>
#include <string>

#include "engine/content/FieldTable.h"
#include "engine/core/Component.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPainter.h"

namespace engine {

class WorldLabel : public Component {
    std::string text_;
public:
    float fontSize = 56;            // reference pixels
    Color color{1, 1, 1, 1};
    float outlineWidth = 4;         // reference pixels
    Color outlineColor{0.11f, 0.11f, 0.2f, 1};
    Vec2 screenOffset{0, 0};        // reference pixels from the projected point, y down

    static void describe(Fields<WorldLabel>& f);

protected:
    void onLive() override;
    void onUnlive() override;

public:
    const std::string& text() const { return text_; }
    void setText(std::string s) { text_ = std::move(s); }
    float opacity() const;

    /// Where the label's centre is on `screen` (window pixels), seen by the main camera; nothing when
    /// there is no camera or the point is behind it.
    std::optional<Vec2> screenPosition(const UiScreen& screen) const;
    void draw(UiPainter& painter, const UiScreen& screen, float alpha) const;
};

}  // namespace engine
