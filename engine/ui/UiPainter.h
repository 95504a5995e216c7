#pragma once
// What widgets draw with: filled shapes and text in window pixels (y down). The UiSystem paints with
// Dear ImGui; PixelPainter paints the same shapes into an image (pointer images); tests record calls.
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/UiLayout.h"

namespace engine {

class UiPainter {
public:
    virtual ~UiPainter() = default;
    virtual void roundRect(const UiRect& r, float radius, Color color) = 0;
    virtual void circle(Vec2 center, float radius, Color color) = 0;
    /// A ring of the given radius (its middle line) and thickness.
    virtual void ring(Vec2 center, float radius, float thickness, Color color) = 0;
    /// A line from a to b with round ends, `radius` half its width.
    virtual void capsule(Vec2 a, Vec2 b, float radius, Color color) = 0;
    virtual void triangle(Vec2 a, Vec2 b, Vec2 c, Color color) = 0;
    /// A pie slice: `fraction` of a full turn, clockwise from 12 o'clock.
    virtual void pie(Vec2 center, float radius, float fraction, Color color) = 0;
    /// Text with its top-left corner at `topLeft`, `pixels` high.
    virtual void text(const std::string& s, Vec2 topLeft, float pixels, Color color) = 0;
    /// Width and height of the text at that height.
    virtual Vec2 measureText(const std::string& s, float pixels) = 0;
    /// Limits drawing to a rectangle until popClip (nested clips intersect).
    virtual void pushClip(const UiRect& r) = 0;
    virtual void popClip() = 0;
};

/// A colour with its alpha multiplied by `alpha`.
inline Color fade(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

enum class TextAlign { Left, Center, Right };

/// How text is dressed: a dark outline around the letters and a soft drop shadow below them.
struct TextStyle {
    float pixels = 40;          // letter height, window pixels
    Color color{1, 1, 1, 1};
    float outline = 3;          // window pixels; 0 for none
    Color outlineColor{0.11f, 0.11f, 0.2f, 1};
    bool shadow = true;
    TextAlign align = TextAlign::Center;
};

/// Draws text inside `rect`: each line aligned across, the block centred from top to bottom.
void paintText(UiPainter& painter, const std::string& s, const UiRect& rect, const TextStyle& style, float alpha);

}  // namespace engine
