/*
 * Draws one string in the widget's screen rectangle. The style is rebuilt for the given screen on
 * each draw, so letters follow the layout's scale.
 */
#include "engine/ui/Text.h"

namespace engine {

const std::vector<std::pair<TextAlign, const char*>>& enumNames(TextAlign) {
    static const std::vector<std::pair<TextAlign, const char*>> names{
        {TextAlign::Left, "Left"}, {TextAlign::Center, "Center"}, {TextAlign::Right, "Right"}};
    return names;
}

void Text::describe(Fields<Text>& f) {
    describeLayout(f);
    f.field("text", &Text::text_);
    f.field("fontSize", &Text::fontSize);
    f.field("color", &Text::color);
    f.field("align", &Text::align);
    f.field("outlineWidth", &Text::outlineWidth);
    f.field("outlineColor", &Text::outlineColor);
    f.field("shadow", &Text::shadow);
}

TextStyle Text::style(const UiScreen& screen) const {
    // One factor, the vertical one, serves both letters and outline: at 1.5, size 40 with outline
    // 3 becomes 60 and 4.5.
    float k = pixelsPerUnit(screen).y;
    return {fontSize * k, color, outlineWidth * k, outlineColor, shadow, align};
}

void Text::draw(UiPainter& painter, const UiScreen& screen, float alpha) const {
    paintText(painter, text_, screenRect(screen), style(screen), alpha);
}

}  // namespace engine
