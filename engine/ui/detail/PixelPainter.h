#pragma once
// Paints the HUD's shapes into a PixelImage on the CPU, with smooth edges: for pointer images, which
// the system draws from pixels. Text is not painted (pointer images have none).
#include "engine/core/detail/EngineOnly.h"

#include <vector>

#include "engine/ui/PixelImage.h"
#include "engine/ui/UiPainter.h"

namespace engine {

class PixelPainter : public UiPainter {
public:
    explicit PixelPainter(PixelImage& target) : image_(target) {}

    void roundRect(const UiRect& r, float radius, Color color) override;
    void circle(Vec2 center, float radius, Color color) override;
    void ring(Vec2 center, float radius, float thickness, Color color) override;
    void capsule(Vec2 a, Vec2 b, float radius, Color color) override;
    void triangle(Vec2 a, Vec2 b, Vec2 c, Color color) override;
    void pie(Vec2 center, float radius, float fraction, Color color) override;
    void text(const std::string&, Vec2, float, Color) override {}
    Vec2 measureText(const std::string&, float) override { return {0, 0}; }
    void pushClip(const UiRect& r) override;
    void popClip() override;

private:
    /// Covers the pixels of `bounds` by a shape given as a signed distance (negative inside), in pixels.
    template <class Distance> void fill(UiRect bounds, Color color, Distance distance);
    void blend(int x, int y, Color color, float coverage);

    PixelImage& image_;
    std::vector<UiRect> clips_;
};

}  // namespace engine
