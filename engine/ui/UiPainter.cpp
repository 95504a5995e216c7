/*
 * Lays out and draws a block of text through whichever painter is passed in. The string is cut at
 * newlines, the block is centred on the height of the rectangle, and each line is painted back to
 * front: shadow, outline copies, then the letters.
 */
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <vector>

namespace engine {

void paintText(UiPainter& painter, const std::string& s, const UiRect& rect, const TextStyle& style, float alpha) {
    if (s.empty() || alpha <= 0 || style.pixels <= 0) return;
    std::vector<std::string> lines;
    size_t start = 0;
    // Empty pieces are kept, so a blank line still takes up height.
    for (size_t nl; (nl = s.find('\n', start)) != std::string::npos; start = nl + 1) lines.push_back(s.substr(start, nl - start));
    lines.push_back(s.substr(start));

    float lineHeight = style.pixels;
    // Three lines of 40 pixels about a centre at y 100 start at 40, 80 and 120.
    float top = rect.center().y - lineHeight * static_cast<float>(lines.size()) * 0.5f;
    const float o = style.outline;
    static const Vec2 ring8[] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.empty()) continue;
        float width = painter.measureText(line, style.pixels).x;
        float x = style.align == TextAlign::Left    ? rect.min.x
                  : style.align == TextAlign::Right ? rect.max.x - width
                                                    : rect.center().x - width * 0.5f;
        Vec2 at(x, top + lineHeight * static_cast<float>(i));
        if (style.shadow) {
            Vec2 drop(0, std::max(2.0f, style.pixels * 0.07f));
            painter.text(line, at + drop + Vec2(o * 0.5f, o * 0.5f), style.pixels, fade(Color{0, 0, 0, 0.45f}, alpha));
        }
        // Diagonal copies are shortened by 0.7071 so that all eight sit the same distance from the
        // letters: an outline of 3 gives about 2.12 on each axis.
        if (o > 0)
            for (const Vec2& d : ring8) painter.text(line, at + d * o * (d.x != 0 && d.y != 0 ? 0.7071f : 1.0f), style.pixels, fade(style.outlineColor, alpha));
        painter.text(line, at, style.pixels, fade(style.color, alpha));
    }
}

}  // namespace engine
