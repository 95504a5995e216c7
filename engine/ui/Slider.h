#pragma once
// A bar that shows a value between `minValue` and `maxValue` (the rewind's charge). It only shows:
// the game sets the value. setValue runs `onValueChanged` when the value changes.
//
//   {"type": "Slider", "anchor": "Top", "offset": [0, 130], "size": [360, 34], "value": 1,
//    "fillColor": "#45d1ff", "onValueChanged": "Hud/Fill:SliderScripts.FillSlider"}
#include "engine/content/CommandRef.h"
#include "engine/ui/Widget.h"

namespace engine {

class Slider : public Widget {
public:
    float minValue = 0;
    float maxValue = 1;
private:
    float value_ = 0;
public:
    Color backgroundColor{0.11f, 0.11f, 0.2f, 0.75f};
    Color fillColor{0.27f, 0.82f, 1, 1};
    Color handleColor{1, 1, 1, 1};
    bool showHandle = false;        // a round knob at the end of the fill
    float outlineWidth = 3;         // reference pixels of light rim around the bar; 0 for none
    CommandRef onValueChanged;

    static void describe(Fields<Slider>& f);

    float value() const { return value_; }
    /// Clamped to minValue..maxValue; runs onValueChanged when the stored value changes.
    void setValue(float v);
    /// The value as 0..1 of the range (0 when the range is empty).
    float normalizedValue() const { return inverseLerp(minValue, maxValue, value_); }

    /// The rectangle of the filled part on `screen`.
    UiRect fillRect(const UiScreen& screen) const;
    void draw(UiPainter& painter, const UiScreen& screen, float alpha) const override;
};

}  // namespace engine
