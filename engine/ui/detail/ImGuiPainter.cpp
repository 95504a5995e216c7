/*
 * Turns the painter's shapes and text into Dear ImGui draw list calls. Colours too faint to see
 * are dropped first, curved shapes take their segment count from arcSegments, and capsules and
 * pies are built from convex paths. Drawing and measuring text ask for the font by the same
 * height, so the widths used for layout match the letters drawn.
 */
#include "engine/ui/detail/ImGuiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265f;
ImVec2 im(Vec2 v) { return {v.x, v.y}; }
ImU32 im(Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(clamp01(c.r), clamp01(c.g), clamp01(c.b), clamp01(c.a)));
}
// Colours are packed to 8 bits a channel, so an alpha this small comes out as 1 of 255 at most.
bool invisible(Color c) { return c.a <= 0.002f; }
/// Segments for an arc of `radians` at `radius` pixels: smooth at any size, few when small.
int arcSegments(float radius, float radians) {
    // Grows with the square root of the radius: a full circle of 25 pixels gives 6.28 * 5 * 1.2,
    // rounded up to 38, while one of 400 is held at 96.
    return std::clamp(static_cast<int>(std::ceil(radians * std::sqrt(std::max(radius, 1.0f)) * 1.2f)), 3, 96);
}
}  // namespace

void ImGuiPainter::roundRect(const UiRect& r, float radius, Color color) {
    if (invisible(color) || r.size().x <= 0 || r.size().y <= 0) return;
    // Corners cannot pass half the shorter side: a radius of 50 on a 200 by 64 rectangle becomes
    // 32.
    float rad = std::min(radius, std::min(r.size().x, r.size().y) * 0.5f);
    list_.AddRectFilled(im(r.min), im(r.max), im(color), std::max(rad, 0.0f), ImDrawFlags_RoundCornersAll);
}

void ImGuiPainter::circle(Vec2 center, float radius, Color color) {
    if (invisible(color) || radius <= 0) return;
    list_.AddCircleFilled(im(center), radius, im(color), arcSegments(radius, 2 * kPi));
}

void ImGuiPainter::ring(Vec2 center, float radius, float thickness, Color color) {
    if (invisible(color) || radius <= 0 || thickness <= 0) return;
    list_.AddCircle(im(center), radius, im(color), arcSegments(radius, 2 * kPi), thickness);
}

void ImGuiPainter::capsule(Vec2 a, Vec2 b, float radius, Color color) {
    if (invisible(color) || radius <= 0) return;
    Vec2 d = b - a;
    // Ends this close give no dependable direction for the angle, so a dot is drawn.
    if (glm::length(d) < 0.01f) return circle(a, radius, color);
    // One convex outline (two half circles joined), so that a see-through capsule has no darker seams.
    float angle = std::atan2(d.y, d.x);
    int n = arcSegments(radius, kPi);
    // For a line pointing right, the arc at b runs from top to bottom round the right end and the
    // arc at a returns round the left; the path joins them with the straight sides.
    list_.PathArcTo(im(b), radius, angle - kPi / 2, angle + kPi / 2, n);
    list_.PathArcTo(im(a), radius, angle + kPi / 2, angle + 3 * kPi / 2, n);
    list_.PathFillConvex(im(color));
}

void ImGuiPainter::triangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
    if (invisible(color)) return;
    list_.AddTriangleFilled(im(a), im(b), im(c), im(color));
}

void ImGuiPainter::pie(Vec2 center, float radius, float fraction, Color color) {
    fraction = clamp01(fraction);
    if (invisible(color) || radius <= 0 || fraction <= 0) return;
    if (fraction >= 1) return circle(center, radius, color);
    // Convex pieces of at most a quarter turn each, clockwise from 12 o'clock (y is down).
    float start = -kPi / 2, end = start + fraction * 2 * kPi;
    // A slice of more than half a turn is not convex, which PathFillConvex needs. A fraction of
    // 0.6 runs from -90 to 126 degrees and is filled as -90 to 0, 0 to 90 and 90 to 126.
    for (float a0 = start; a0 < end; a0 += kPi / 2) {
        float a1 = std::min(a0 + kPi / 2, end);
        list_.PathLineTo(im(center));
        list_.PathArcTo(im(center), radius, a0, a1, arcSegments(radius, a1 - a0));
        list_.PathFillConvex(im(color));
    }
}

void ImGuiPainter::text(const std::string& s, Vec2 topLeft, float pixels, Color color) {
    if (invisible(color) || s.empty()) return;
    list_.AddText(fonts_.forHeight(pixels), pixels, im(topLeft), im(color), s.data(), s.data() + s.size());
}

Vec2 ImGuiPainter::measureText(const std::string& s, float pixels) {
    ImVec2 size = fonts_.forHeight(pixels)->CalcTextSizeA(pixels, FLT_MAX, 0, s.data(), s.data() + s.size());
    return {size.x, size.y};
}

// The true argument intersects the rectangle with the clip in force, as nested clips require. Each
// push needs its own popClip.
void ImGuiPainter::pushClip(const UiRect& r) { list_.PushClipRect(im(r.min), im(r.max), true); }
void ImGuiPainter::popClip() { list_.PopClipRect(); }

}  // namespace engine
