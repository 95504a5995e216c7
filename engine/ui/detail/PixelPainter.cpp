/*
 * Rasterises shapes on the CPU from signed distance functions. Each shape method works out a
 * bounding box and a distance lambda and hands both to fill, which visits the pixel centres in the
 * box, turns distance into coverage and passes covered pixels to blend. The clip stack is shared
 * state: fill honours every rectangle on it, so pushes and pops must pair up around the shapes
 * they limit.
 */
#include "engine/ui/detail/PixelPainter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265f;

// Projects p onto the line and clamps t to the segment's ends. When a equals b, len2 is 0 and t
// stays 0, which avoids a division by zero and gives the distance to that point.
float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}
float cross2(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
}  // namespace

void PixelPainter::blend(int x, int y, Color c, float coverage) {
    float a = c.a * coverage;
    if (a <= 0) return;
    uint8_t* px = &image_.rgba[(static_cast<size_t>(y) * image_.width + x) * 4];
    // "Over" onto straight (not premultiplied) alpha.
    float da = px[3] / 255.0f;
    // Half coverage of an opaque colour on an empty pixel gives a = 0.5 and outA = 0.5; dividing
    // by outA in mix keeps the colour at full strength, and only the stored alpha drops, to 128.
    float outA = a + da * (1 - a);
    auto mix = [&](uint8_t dst, float src) {
        float d = dst / 255.0f;
        float v = outA > 0 ? (src * a + d * da * (1 - a)) / outA : 0;
        return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    px[0] = mix(px[0], c.r);
    px[1] = mix(px[1], c.g);
    px[2] = mix(px[2], c.b);
    px[3] = static_cast<uint8_t>(std::lround(std::clamp(outA, 0.0f, 1.0f) * 255));
}

template <class Distance> void PixelPainter::fill(UiRect bounds, Color color, Distance distance) {
    // Widened by a pixel because coverage reaches half a pixel past the shape's edge.
    UiRect area{glm::max(bounds.min - Vec2(1), Vec2(0)),
                glm::min(bounds.max + Vec2(1), Vec2(static_cast<float>(image_.width), static_cast<float>(image_.height)))};
    for (const UiRect& c : clips_) {
        area.min = glm::max(area.min, c.min);
        area.max = glm::min(area.max, c.max);
    }
    int x0 = static_cast<int>(std::floor(area.min.x)), x1 = static_cast<int>(std::ceil(area.max.x));
    int y0 = static_cast<int>(std::floor(area.min.y)), y1 = static_cast<int>(std::ceil(area.max.y));
    for (int y = std::max(y0, 0); y < std::min(y1, image_.height); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, image_.width); ++x) {
            Vec2 p(x + 0.5f, y + 0.5f);
            bool clipped = false;
            for (const UiRect& c : clips_) clipped = clipped || !c.contains(p);
            if (clipped) continue;
            // Distance 0 gives half coverage, -0.5 or less gives full and 0.5 or more gives none:
            // a ramp one pixel wide centred on the edge.
            float cover = std::clamp(0.5f - distance(p), 0.0f, 1.0f);
            if (cover > 0) blend(x, y, color, cover);
        }
}

void PixelPainter::roundRect(const UiRect& r, float radius, Color color) {
    Vec2 c = r.center(), half = r.size() * 0.5f;
    // Capped at half the shorter side: a 20 by 10 rectangle asked for radius 8 gets 5, so its
    // short ends become half circles.
    float rad = std::min(radius, std::min(half.x, half.y));
    fill(r, color, [=](Vec2 p) {
        Vec2 q = glm::abs(p - c) - half + Vec2(rad);
        return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - rad;
    });
}

void PixelPainter::circle(Vec2 center, float radius, Color color) {
    fill({center - Vec2(radius), center + Vec2(radius)}, color, [=](Vec2 p) { return glm::length(p - center) - radius; });
}

void PixelPainter::ring(Vec2 center, float radius, float thickness, Color color) {
    // The radius runs along the middle of the band: radius 10 with thickness 4 paints from 8 to
    // 12.
    float outer = radius + thickness * 0.5f;
    fill({center - Vec2(outer), center + Vec2(outer)}, color,
         [=](Vec2 p) { return std::abs(glm::length(p - center) - radius) - thickness * 0.5f; });
}

void PixelPainter::capsule(Vec2 a, Vec2 b, float radius, Color color) {
    fill({glm::min(a, b) - Vec2(radius), glm::max(a, b) + Vec2(radius)}, color,
         [=](Vec2 p) { return segmentDistance(p, a, b) - radius; });
}

void PixelPainter::triangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
    // The sign makes the inside test work for corners given in either turning order.
    float winding = cross2(b - a, c - a) >= 0 ? 1.0f : -1.0f;
    fill({glm::min(a, glm::min(b, c)), glm::max(a, glm::max(b, c))}, color, [=](Vec2 p) {
        bool inside = winding * cross2(b - a, p - a) >= 0 && winding * cross2(c - b, p - b) >= 0 &&
                      winding * cross2(a - c, p - c) >= 0;
        float d = std::min({segmentDistance(p, a, b), segmentDistance(p, b, c), segmentDistance(p, c, a)});
        return inside ? -d : d;
    });
}

void PixelPainter::pie(Vec2 center, float radius, float fraction, Color color) {
    float limit = std::clamp(fraction, 0.0f, 1.0f) * 2 * kPi;
    fill({center - Vec2(radius), center + Vec2(radius)}, color, [=](Vec2 p) {
        Vec2 d = p - center;
        float angle = std::atan2(d.x, -d.y);  // clockwise from 12 o'clock, y down
        if (angle < 0) angle += 2 * kPi;
        float edge = glm::length(d) - radius;
        // Outside the sweep the distance is at least 1, which means no coverage, so the straight
        // sides are not smoothed as the arc is. A fraction of 0.25 ends the sweep at 3 o'clock.
        return angle <= limit ? edge : std::max(edge, 1.0f);
    });
}

void PixelPainter::pushClip(const UiRect& r) { clips_.push_back(r); }
void PixelPainter::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

}  // namespace engine
