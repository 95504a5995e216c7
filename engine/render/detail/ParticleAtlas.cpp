/*
 * Paints every sprite as code into one RGBA image. paintParticleAtlas() walks the cells, gets a
 * function from position to colour out of painterFor(), samples it once per pixel and stores the
 * result premultiplied. Most painters build on signed distances, negative inside a shape and
 * positive outside: fill() turns a distance into edge coverage and over() lays the covered colour
 * on top, so later calls hide earlier ones. Glow, puff and ring compute a soft alpha directly
 * instead.
 */
#include "engine/render/detail/ParticleAtlas.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/Math.h"

namespace engine {

namespace {

// Straight-alpha colour being painted; layers go over each other.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

Rgba rgb(int r, int g, int b, float a = 1) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// Mixes the colours weighted by alpha, then divides by the new alpha to stay straight. An opaque
// colour at coverage 0.5 gives itself with alpha 0.5 over a clear dst, and an even mix with alpha
// 1 over an opaque one.
void over(Rgba& dst, const Rgba& src, float coverage) {
    float a = src.a * std::clamp(coverage, 0.0f, 1.0f);
    float outA = a + dst.a * (1 - a);
    // Both layers are clear; dividing by outA would give NaN.
    if (outA <= 0) return;
    dst.r = (src.r * a + dst.r * dst.a * (1 - a)) / outA;
    dst.g = (src.g * a + dst.g * dst.a * (1 - a)) / outA;
    dst.b = (src.b * a + dst.b * dst.a * (1 - a)) / outA;
    dst.a = outA;
}

// Cell coordinates run from -1 to 1 across a cell, +y up. Distances are in those units; one pixel
// is 2 / kCellSize of them.
constexpr float kPixel = 2.0f / ParticleAtlasImage::kCellSize;
// Spreads an edge over one pixel: distance 0 gives 0.5, half a pixel inside (-0.015625) gives 1
// and half a pixel outside gives 0.
float fill(float distance) { return std::clamp(0.5f - distance / kPixel, 0.0f, 1.0f); }

float circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }
// half includes the rounding. With half.x 0.8 and radius 0.06, the point at x 0.8 on the middle
// line has q.x 0.06, so the result is exactly 0. A radius equal to the smaller half extent makes a
// capsule, as in dotEyes().
float roundedBox(Vec2 p, Vec2 c, Vec2 half, float radius) {
    Vec2 q = glm::abs(p - c) - half + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
/// A band along a circular arc from angle a0 to a1 (radians, 0 = +x, counter-clockwise).
float arc(Vec2 p, Vec2 c, float r, float a0, float a1, float thickness) {
    Vec2 d = p - c;
    float ang = std::atan2(d.y, d.x);
    float mid = (a0 + a1) / 2, half = (a1 - a0) / 2;
    // remainder() wraps the difference into -pi..pi, so the test holds across the jump of atan2 at
    // pi. For smile(), mid is -1.57 and half 1.03: a point at angle 3.0 differs by 4.57, wraps to
    // -1.71 and is beyond the ends.
    float rel = std::remainder(ang - mid, 6.2831853f);
    if (std::fabs(rel) <= half) return std::fabs(glm::length(d) - r) - thickness;
    // Beyond the ends the nearer end point counts, which gives the band round caps.
    Vec2 e0 = c + r * Vec2(std::cos(a0), std::sin(a0)), e1 = c + r * Vec2(std::cos(a1), std::sin(a1));
    return std::min(glm::length(p - e0), glm::length(p - e1)) - thickness;
}
// Works at unit size and multiplies the result by size, so that fill() still gets a distance in
// cell units.
float heart(Vec2 p, Vec2 c, float size) {
    // Two circles and a point below them.
    Vec2 q = (p - c) / size;
    q.x = std::fabs(q.x);
    float lobes = circle(q, Vec2(0.45f, 0.25f), 0.5f);
    // A square turned 45 degrees about (0, -0.25). Its half side of 0.42 puts the lower corner
    // 0.42 * 1.414 = 0.59 below that centre.
    float bottom = roundedBox(Vec2(q.x * 0.7071f + (q.y + 0.25f) * 0.7071f, -q.x * 0.7071f + (q.y + 0.25f) * 0.7071f),
                              Vec2(0, 0), Vec2(0.42f), 0.02f);
    return std::min(lobes, bottom) * size;
}
float star(Vec2 p, Vec2 c, float outer, float inner) {
    // A five-pointed star: the polygon through alternating outer and inner points.
    Vec2 q = p - c;
    float ang = std::atan2(q.x, q.y);  // 0 straight up
    float seg = 6.2831853f / 5;
    // fmod() keeps the sign of its first argument, so two full turns (ten segments) are added to
    // make it positive.
    float a = std::fmod(ang + seg * 10, seg) - seg / 2;  // -seg/2..seg/2 around a point
    // Folds the ten half segments onto one, so that a single tip-to-valley edge describes the
    // whole outline.
    Vec2 local = glm::length(q) * Vec2(std::sin(std::fabs(a)), std::cos(a));
    Vec2 tip(0, outer), valley(std::sin(seg / 2) * inner, std::cos(seg / 2) * inner);
    Vec2 e = valley - tip, w = local - tip;
    float t = std::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
    float dist = glm::length(w - e * t);
    float side = e.x * w.y - e.y * w.x;  // which side of the edge
    return side > 0 ? dist : -dist;
}

using Painter = std::function<Rgba(Vec2)>;

const Rgba kFaceYellow = rgb(255, 206, 62);
const Rgba kFaceRim = rgb(232, 150, 30);
const Rgba kFeature = rgb(92, 52, 24);

Rgba faceBase(Vec2 p) {
    Rgba c;
    over(c, kFaceRim, fill(circle(p, Vec2(0), 0.92f)));
    // Sits 0.02 higher than the rim disc, which leaves a rim of 0.06 at the top and 0.10 at the
    // bottom.
    over(c, kFaceYellow, fill(circle(p, Vec2(0, 0.02f), 0.84f)));
    // A soft highlight up to the left: the face reads as round.
    float hl = std::clamp(1.0f - glm::length(p - Vec2(-0.3f, 0.4f)) / 0.45f, 0.0f, 1.0f);
    over(c, rgb(255, 240, 170), fill(circle(p, Vec2(0, 0.02f), 0.84f)) * hl * 0.6f);
    return c;
}

void smile(Rgba& c, Vec2 p) { over(c, kFeature, fill(arc(p, Vec2(0, 0.02f), 0.48f, -2.6f, -0.54f, 0.065f))); }
void dotEyes(Rgba& c, Vec2 p) {
    over(c, kFeature, fill(roundedBox(p, Vec2(-0.3f, 0.26f), Vec2(0.08f, 0.15f), 0.08f)));
    over(c, kFeature, fill(roundedBox(p, Vec2(0.3f, 0.26f), Vec2(0.08f, 0.15f), 0.08f)));
}
void happyEyes(Rgba& c, Vec2 p) {
    over(c, kFeature, fill(arc(p, Vec2(-0.3f, 0.2f), 0.16f, 0.3f, 2.84f, 0.055f)));
    over(c, kFeature, fill(arc(p, Vec2(0.3f, 0.2f), 0.16f, 0.3f, 2.84f, 0.055f)));
}

// The lambdas capture nothing, so a Painter can outlive this call. White and grey pictures take on
// the particle's colour, which the shader multiplies in.
Painter painterFor(ParticleSprite s) {
    switch (s) {
        case ParticleSprite::glow:
            return [](Vec2 p) {
                float r = glm::length(p);
                // Reaches 0 at r 1, inside the cell; at r 0.35, where the core ends, it is about
                // 0.39.
                float a = std::pow(std::clamp(1.0f - r, 0.0f, 1.0f), 2.2f);
                float core = std::clamp(1.0f - r / 0.35f, 0.0f, 1.0f);
                return Rgba{1, 1, 1, std::clamp(a + core * 0.5f, 0.0f, 1.0f)};
            };
        case ParticleSprite::puff:
            return [](Vec2 p) {
                // Lumpy cloud: a few soft blobs; lighter on top.
                const Vec2 centres[] = {{0, 0}, {-0.35f, -0.1f}, {0.35f, -0.05f}, {0.05f, 0.32f}, {-0.15f, -0.35f}};
                const float radii[] = {0.55f, 0.38f, 0.4f, 0.36f, 0.33f};
                float density = 0;
                for (int i = 0; i < 5; ++i) {
                    float d = glm::length(p - centres[i]) / radii[i];
                    // Clamped before pow(), since a negative base with a fractional exponent gives
                    // NaN.
                    density += std::pow(std::clamp(1.0f - d * d, 0.0f, 1.0f), 1.5f);
                }
                float a = std::clamp(density * 0.9f, 0.0f, 1.0f);
                float shade = 0.82f + 0.18f * std::clamp(p.y + 0.5f, 0.0f, 1.0f);
                return Rgba{shade, shade, shade, a};
            };
        case ParticleSprite::square:
            return [](Vec2 p) {
                Rgba c;
                over(c, rgb(255, 255, 255), fill(roundedBox(p, Vec2(0), Vec2(0.8f, 0.55f), 0.06f)));
                over(c, rgb(200, 200, 200), fill(roundedBox(p, Vec2(0, -0.3f), Vec2(0.8f, 0.25f), 0.06f)) * 0.5f);
                return c;
            };
        case ParticleSprite::bill:
            return [](Vec2 p) {
                Rgba c;
                over(c, rgb(34, 120, 52), fill(roundedBox(p, Vec2(0), Vec2(0.9f, 0.5f), 0.08f)));
                over(c, rgb(120, 200, 110), fill(roundedBox(p, Vec2(0), Vec2(0.8f, 0.4f), 0.05f)));
                over(c, rgb(60, 150, 70), fill(circle(p, Vec2(0), 0.28f)));
                over(c, rgb(170, 230, 150), fill(circle(p, Vec2(0), 0.2f)));
                over(c, rgb(40, 120, 50), fill(roundedBox(p, Vec2(0), Vec2(0.035f, 0.16f), 0.02f)));
                over(c, rgb(60, 150, 70), fill(circle(p, Vec2(-0.6f, 0), 0.08f)));
                over(c, rgb(60, 150, 70), fill(circle(p, Vec2(0.6f, 0), 0.08f)));
                return c;
            };
        case ParticleSprite::coin:
            return [](Vec2 p) {
                Rgba c;
                // Stacked discs make the bands: radii 0.9, 0.76 and 0.56 leave widths of 0.14 and
                // 0.20.
                over(c, rgb(196, 130, 20), fill(circle(p, Vec2(0), 0.9f)));
                over(c, rgb(255, 200, 50), fill(circle(p, Vec2(0), 0.76f)));
                over(c, rgb(232, 168, 30), fill(circle(p, Vec2(0), 0.56f)));
                over(c, rgb(255, 222, 100), fill(roundedBox(p, Vec2(0), Vec2(0.09f, 0.32f), 0.05f)));
                over(c, rgb(255, 250, 220), fill(circle(p, Vec2(-0.35f, 0.4f), 0.12f)) * 0.8f);
                return c;
            };
        case ParticleSprite::star:
            return [](Vec2 p) {
                Rgba c;
                over(c, rgb(255, 255, 255), fill(star(p, Vec2(0, -0.05f), 0.92f, 0.4f)));
                return c;
            };
        case ParticleSprite::heart:
            return [](Vec2 p) {
                Rgba c;
                over(c, rgb(236, 40, 72), fill(heart(p, Vec2(0, 0.05f), 0.95f)));
                over(c, rgb(255, 150, 170), fill(circle(p, Vec2(-0.42f, 0.42f), 0.14f)) * 0.8f);
                return c;
            };
        case ParticleSprite::ring:
            return [](Vec2 p) {
                // Brightest at radius 0.75 and gone 0.2 to either side; halfway, at d 0.1, alpha
                // is 0.25.
                float d = std::fabs(glm::length(p) - 0.75f);
                return Rgba{1, 1, 1, std::pow(std::clamp(1.0f - d / 0.2f, 0.0f, 1.0f), 2.0f)};
            };
        case ParticleSprite::faceHappy:
            return [](Vec2 p) {
                Rgba c = faceBase(p);
                dotEyes(c, p);
                smile(c, p);
                return c;
            };
        case ParticleSprite::faceLove:
            return [](Vec2 p) {
                Rgba c = faceBase(p);
                over(c, rgb(230, 40, 70), fill(heart(p, Vec2(-0.32f, 0.24f), 0.24f)));
                over(c, rgb(230, 40, 70), fill(heart(p, Vec2(0.32f, 0.24f), 0.24f)));
                smile(c, p);
                return c;
            };
        case ParticleSprite::faceLaugh:
            return [](Vec2 p) {
                Rgba c = faceBase(p);
                happyEyes(c, p);
                // A wide open mouth: the lower half of a disc, with a tongue.
                float mouth = std::max(circle(p, Vec2(0, -0.12f), 0.42f), p.y + 0.12f);
                over(c, rgb(110, 30, 30), fill(mouth));
                // max() intersects the two shapes: the tongue's disc reaches down to y -0.7, but
                // the mouth ends at -0.54.
                over(c, rgb(240, 110, 120), fill(std::max(circle(p, Vec2(0, -0.5f), 0.2f), mouth)));
                over(c, rgb(90, 180, 250), fill(circle(p, Vec2(-0.68f, 0.05f), 0.1f)));
                over(c, rgb(90, 180, 250), fill(circle(p, Vec2(0.68f, 0.05f), 0.1f)));
                return c;
            };
        case ParticleSprite::faceYum:
            return [](Vec2 p) {
                Rgba c = faceBase(p);
                happyEyes(c, p);
                smile(c, p);
                over(c, rgb(240, 100, 120), fill(roundedBox(p, Vec2(0.12f, -0.5f), Vec2(0.13f, 0.14f), 0.12f)));
                return c;
            };
        case ParticleSprite::faceWow:
            return [](Vec2 p) {
                Rgba c = faceBase(p);
                over(c, rgb(255, 255, 255), fill(circle(p, Vec2(-0.3f, 0.25f), 0.17f)));
                over(c, rgb(255, 255, 255), fill(circle(p, Vec2(0.3f, 0.25f), 0.17f)));
                over(c, kFeature, fill(circle(p, Vec2(-0.3f, 0.25f), 0.09f)));
                over(c, kFeature, fill(circle(p, Vec2(0.3f, 0.25f), 0.09f)));
                over(c, rgb(110, 30, 30), fill(roundedBox(p, Vec2(0, -0.35f), Vec2(0.14f, 0.18f), 0.14f)));
                return c;
            };
        case ParticleSprite::faceCool:
            return [](Vec2 p) {
                Rgba c = faceBase(p);
                Rgba glass = rgb(30, 30, 40);
                over(c, glass, fill(roundedBox(p, Vec2(-0.3f, 0.2f), Vec2(0.27f, 0.17f), 0.12f)));
                over(c, glass, fill(roundedBox(p, Vec2(0.3f, 0.2f), Vec2(0.27f, 0.17f), 0.12f)));
                // The lenses stop 0.03 short of the middle on each side; this bar bridges the gap
                // and runs on past them.
                over(c, glass, fill(roundedBox(p, Vec2(0, 0.3f), Vec2(0.72f, 0.035f), 0.02f)));
                over(c, rgb(120, 120, 150), fill(roundedBox(p, Vec2(-0.38f, 0.27f), Vec2(0.08f, 0.03f), 0.03f)));
                over(c, kFeature, fill(arc(p, Vec2(0.05f, 0.05f), 0.42f, -2.2f, -0.7f, 0.06f)));
                return c;
            };
    }
    // Reached for a value without a case above; its cell stays clear.
    return [](Vec2) { return Rgba{}; };
}

}  // namespace

ParticleAtlasImage paintParticleAtlas() {
    ParticleAtlasImage img;
    const int size = ParticleAtlasImage::kSize, cell = ParticleAtlasImage::kCellSize;
    // Zeroed, so cells without a sprite are clear. The grid holds 16 cells and
    // kParticleSpriteCount must not exceed that: cell 16 would begin at row 256, past the end of
    // the buffer.
    img.rgba.assign(static_cast<size_t>(size) * size * 4, 0);
    for (int s = 0; s < kParticleSpriteCount; ++s) {
        Painter paint = painterFor(static_cast<ParticleSprite>(s));
        // Sprite 6 lands in column 2, row 1: cx 128, cy 64.
        int cx = (s % ParticleAtlasImage::kCellsPerRow) * cell, cy = (s / ParticleAtlasImage::kCellsPerRow) * cell;
        for (int y = 0; y < cell; ++y)
            for (int x = 0; x < cell; ++x) {
                // Pixel centres; a cell keeps a clear border so that neighbours never bleed in.
                Vec2 p((x + 0.5f) / cell * 2 - 1, 1 - (y + 0.5f) / cell * 2);
                // Shrinks the picture within its cell: what is painted at 1 lands at 1 / 1.06 =
                // 0.943, which leaves nearly two clear pixels on each side.
                p *= 1.06f;
                Rgba c = paint(p);
                uint8_t* out = &img.rgba[(static_cast<size_t>(cy + y) * size + cx + x) * 4];
                auto byte = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
                // Premultiplied only now, after painting in straight alpha. The particle pass
                // blends with GL_ONE and needs it so, and filtering then picks up no colour from
                // clear texels.
                out[0] = byte(c.r * c.a);
                out[1] = byte(c.g * c.a);
                out[2] = byte(c.b * c.a);
                out[3] = byte(c.a);
            }
    }
    return img;
}

}  // namespace engine
