/*
 * Draw calls from a widget end up as a list a test can inspect: each one is reduced to its
 * bounding box and appended through add(), in the order made. The clips pushed at that moment are
 * intersected into the record, so shape and visible part can be checked apart. Records are not
 * cleared between draws, so a test takes a fresh painter for each draw it checks.
 */
#pragma once
// A painter that writes down what widgets draw, with text measured at 0.6 of its height per letter.
#include <string>
#include <vector>

#include "engine/ui/UiPainter.h"

namespace uitest {

using namespace engine;

struct Drawn {
    std::string what;   // "rect", "circle", "ring", "capsule", "triangle", "pie", "text"
    UiRect bounds;
    Color color;
    std::string text;
    float pixels = 0;
    float fraction = 0;  // pie
    // So wide that with no clip pushed it cuts nothing.
    UiRect clip{{-1e9f, -1e9f}, {1e9f, 1e9f}};
};

class RecordingPainter : public UiPainter {
public:
    void roundRect(const UiRect& r, float, Color c) override { add("rect", r, c); }
    void circle(Vec2 p, float r, Color c) override { add("circle", {p - Vec2(r), p + Vec2(r)}, c); }
    // The stroke straddles the radius: r 10 and t 4 reach 12 from the centre.
    void ring(Vec2 p, float r, float t, Color c) override { add("ring", {p - Vec2(r + t / 2), p + Vec2(r + t / 2)}, c); }
    void capsule(Vec2 a, Vec2 b, float r, Color c) override { add("capsule", {glm::min(a, b) - Vec2(r), glm::max(a, b) + Vec2(r)}, c); }
    void triangle(Vec2 a, Vec2 b, Vec2 p, Color c) override { add("triangle", {glm::min(a, glm::min(b, p)), glm::max(a, glm::max(b, p))}, c); }
    void pie(Vec2 p, float r, float fraction, Color c) override {
        add("pie", {p - Vec2(r), p + Vec2(r)}, c);
        // Must follow add(), which has just made back() this record.
        drawn.back().fraction = fraction;
    }
    void text(const std::string& s, Vec2 topLeft, float pixels, Color c) override {
        add("text", {topLeft, topLeft + measureText(s, pixels)}, c);
        drawn.back().text = s;
        drawn.back().pixels = pixels;
    }
    Vec2 measureText(const std::string& s, float pixels) override { return {0.6f * pixels * s.size(), pixels}; }
    void pushClip(const UiRect& r) override { clips.push_back(r); }
    void popClip() override { clips.pop_back(); }

    std::vector<Drawn> of(const std::string& what) const {
        std::vector<Drawn> out;
        for (const Drawn& d : drawn)
            if (d.what == what) out.push_back(d);
        return out;
    }

    std::vector<Drawn> drawn;
    std::vector<UiRect> clips;

private:
    void add(const char* what, UiRect b, Color c) {
        Drawn d{what, b, c, {}, 0, 0};
        // Nested clips narrow each other: x 0..100 inside 60..200 leaves 60..100.
        for (const UiRect& clip : clips) {
            d.clip.min = glm::max(d.clip.min, clip.min);
            d.clip.max = glm::min(d.clip.max, clip.max);
        }
        drawn.push_back(d);
    }
};

}  // namespace uitest
