/*
 * Draws icons as lists of simple shapes given in a unit square. paintIcon picks the list with
 * shapesOf, fits a square into the target rectangle and hands each shape to paintShape, first
 * enlarged for the outline, then at its true size in the colour from inkColor. A panel skips the
 * lists and is painted as one rounded rectangle over the whole target.
 */
#include "engine/ui/Icons.h"

#include <algorithm>

namespace engine {

const std::vector<std::pair<Icon, const char*>>& enumNames(Icon) {
    static const std::vector<std::pair<Icon, const char*>> names{
        {Icon::Panel, "Panel"},   {Icon::Circle, "Circle"}, {Icon::Clock, "Clock"},
        {Icon::Rewind, "Rewind"}, {Icon::Hand, "Hand"},     {Icon::Pointer, "Pointer"},
    };
    return names;
}

namespace {

enum class Ink { Main, Dark, White };

// Points, radii and thickness are fractions of the icon's side, with y pointing down; paintShape
// turns them into pixels.
struct Shape {
    enum Kind { Circle, Ring, Capsule, Triangle, Box } kind;
    Vec2 a, b, c;       // points in the unit square (Box: min, max)
    float r = 0;        // radius (Ring: radius of its middle line; Box: corner radius)
    float t = 0;        // Ring thickness
    Ink ink = Ink::Main;
};

Shape circle(Vec2 c, float r, Ink ink = Ink::Main) { return {Shape::Circle, c, {}, {}, r, 0, ink}; }
Shape capsule(Vec2 a, Vec2 b, float r, Ink ink = Ink::Main) { return {Shape::Capsule, a, b, {}, r, 0, ink}; }
Shape triangle(Vec2 a, Vec2 b, Vec2 c, Ink ink = Ink::Main) { return {Shape::Triangle, a, b, c, 0, 0, ink}; }
Shape box(Vec2 min, Vec2 max, float r, Ink ink = Ink::Main) { return {Shape::Box, min, max, {}, r, 0, ink}; }

// List order is paint order, so later shapes cover earlier ones. The lists are static, which keeps
// the returned reference valid after the call.
const std::vector<Shape>& shapesOf(Icon icon) {
    static const std::vector<Shape> disc{circle({0.5f, 0.5f}, 0.5f)};
    // The case reaches up to 0.56 - 0.44 = 0.12 and the winder down to 0.13, so the two overlap
    // and leave no gap.
    static const std::vector<Shape> clock{
        box({0.41f, 0.0f}, {0.59f, 0.13f}, 0.03f),                 // the winder on top
        capsule({0.2f, 0.2f}, {0.28f, 0.28f}, 0.05f),              // the two bells
        capsule({0.8f, 0.2f}, {0.72f, 0.28f}, 0.05f),
        circle({0.5f, 0.56f}, 0.44f),                              // the case
        circle({0.5f, 0.56f}, 0.34f, Ink::White),                  // the face
        capsule({0.5f, 0.56f}, {0.5f, 0.32f}, 0.04f, Ink::Dark),   // minute hand
        capsule({0.5f, 0.56f}, {0.68f, 0.62f}, 0.04f, Ink::Dark),  // hour hand
        circle({0.5f, 0.56f}, 0.06f, Ink::Dark),
    };
    // The second arrow's tip at 0.46 lies inside the first one's base at 0.5, which joins them
    // into one figure.
    static const std::vector<Shape> rewind{
        triangle({0.02f, 0.5f}, {0.5f, 0.16f}, {0.5f, 0.84f}),
        triangle({0.46f, 0.5f}, {0.94f, 0.16f}, {0.94f, 0.84f}),
    };
    // Fingers and palm share the main ink and merge into one silhouette; only the dark creases
    // separate the folded fingers, so they must come last.
    static const std::vector<Shape> hand{
        capsule({0.4f, 0.1f}, {0.4f, 0.62f}, 0.085f),              // the pointing finger
        box({0.3f, 0.48f}, {0.82f, 0.96f}, 0.14f),                 // palm and back of the hand
        capsule({0.53f, 0.52f}, {0.53f, 0.64f}, 0.07f),            // folded fingers
        capsule({0.64f, 0.54f}, {0.64f, 0.66f}, 0.065f),
        capsule({0.74f, 0.57f}, {0.74f, 0.68f}, 0.06f),
        capsule({0.3f, 0.74f}, {0.16f, 0.58f}, 0.075f),            // thumb
        capsule({0.53f, 0.6f}, {0.53f, 0.66f}, 0.012f, Ink::Dark), // creases between folded fingers
        capsule({0.64f, 0.62f}, {0.64f, 0.68f}, 0.012f, Ink::Dark),
    };
    static const std::vector<Shape> pointer{
        triangle({0.04f, 0.02f}, {0.04f, 0.78f}, {0.58f, 0.58f}),
        capsule({0.27f, 0.58f}, {0.42f, 0.92f}, 0.07f),
    };
    static const std::vector<Shape> none;
    switch (icon) {
        case Icon::Circle: return disc;
        case Icon::Clock: return clock;
        case Icon::Rewind: return rewind;
        case Icon::Hand: return hand;
        case Icon::Pointer: return pointer;
        // Empty because paintIcon paints a panel itself and returns before asking for shapes.
        case Icon::Panel: return none;
    }
    return none;
}

// Details keep their own dark or white but take the alpha of the icon's colour, so a translucent
// icon is translucent in all its parts.
Color inkColor(Ink ink, const IconStyle& style) {
    switch (ink) {
        case Ink::Main: return style.color;
        case Ink::Dark: return {kIconInk.r, kIconInk.g, kIconInk.b, style.color.a};
        case Ink::White: return {1, 1, 1, style.color.a};
    }
    return style.color;
}

/// Draws one shape mapped into the square at `origin` with side `side`, grown by `grow` pixels.
void paintShape(UiPainter& p, const Shape& s, Vec2 origin, float side, float grow, Color color) {
    auto at = [&](Vec2 u) { return origin + u * side; };
    switch (s.kind) {
        case Shape::Circle: p.circle(at(s.a), s.r * side + grow, color); break;
        // The radius is that of the middle line, so the ring grows by `grow` on both its inner and
        // outer side, hence twice in the thickness.
        case Shape::Ring: p.ring(at(s.a), s.r * side, s.t * side + 2 * grow, color); break;
        case Shape::Capsule: p.capsule(at(s.a), at(s.b), s.r * side + grow, color); break;
        case Shape::Box:
            // Adding `grow` to the corner radius as well keeps the enlarged corners concentric
            // with the original ones.
            p.roundRect({at(s.a) - Vec2(grow), at(s.b) + Vec2(grow)}, s.r * side + grow, color);
            break;
        case Shape::Triangle: {
            if (grow <= 0) {
                p.triangle(at(s.a), at(s.b), at(s.c), color);
                break;
            }
            // An outline for a triangle: its edges as round-ended strokes around the filled shape.
            Vec2 a = at(s.a), b = at(s.b), c = at(s.c);
            p.triangle(a, b, c, color);
            // A stroke of radius `grow` centred on an edge reaches `grow` pixels outside it; the
            // inner half falls on the filled triangle.
            p.capsule(a, b, grow, color);
            p.capsule(b, c, grow, color);
            p.capsule(c, a, grow, color);
            break;
        }
    }
}

}  // namespace

void paintIcon(UiPainter& painter, Icon icon, const UiRect& rect, const IconStyle& style, float alpha) {
    if (alpha <= 0) return;
    // Includes the icon colour's alpha, so the outline fades along with a translucent icon.
    Color outline = fade(style.outlineColor, alpha * style.color.a);
    if (icon == Icon::Panel) {
        // A radius over half the shorter side is cut down: 30 on a 200 by 40 panel becomes 20,
        // giving round ends.
        float radius = std::min(style.cornerRadius, std::min(rect.size().x, rect.size().y) * 0.5f);
        if (style.outline > 0)
            painter.roundRect({rect.min - Vec2(style.outline), rect.max + Vec2(style.outline)}, radius + style.outline, outline);
        painter.roundRect(rect, radius, fade(style.color, alpha));
        return;
    }
    // The largest centred square: in a 200 by 100 rectangle the side is 100 and the origin lies 50
    // from the left.
    float side = std::min(rect.size().x, rect.size().y);
    Vec2 origin = rect.center() - Vec2(side * 0.5f);
    const std::vector<Shape>& shapes = shapesOf(icon);
    // All outlines go down before any fill; done shape by shape, the outline of a later shape
    // would cut across its neighbours. Dark and white details get none.
    if (style.outline > 0)
        for (const Shape& s : shapes)
            if (s.ink == Ink::Main) paintShape(painter, s, origin, side, style.outline, outline);
    for (const Shape& s : shapes) paintShape(painter, s, origin, side, 0, fade(inkColor(s.ink, style), alpha));
}

}  // namespace engine
