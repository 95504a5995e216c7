#pragma once
// A text label: large, bold, outlined text in its rectangle (the cash counter, the level number).
//
//   {"type": "Text", "anchor": "Top", "offset": [0, 40], "size": [300, 60], "text": "Level 1", "fontSize": 44}
#include <string>

#include "engine/ui/UiPainter.h"
#include "engine/ui/Widget.h"

namespace engine {

const std::vector<std::pair<TextAlign, const char*>>& enumNames(TextAlign);

class Text : public Widget {
    std::string text_;
public:
    float fontSize = 40;            // reference pixels (letter height)
    Color color{1, 1, 1, 1};
    TextAlign align = TextAlign::Center;
    float outlineWidth = 3;         // reference pixels; 0 for none
    Color outlineColor{0.11f, 0.11f, 0.2f, 1};
    bool shadow = true;

    static void describe(Fields<Text>& f);

    const std::string& text() const { return text_; }
    void setText(std::string s) { text_ = std::move(s); }

    /// How the text is drawn on `screen` (sizes in window pixels).
    TextStyle style(const UiScreen& screen) const;
    void draw(UiPainter& painter, const UiScreen& screen, float alpha) const override;
};

}  // namespace engine
