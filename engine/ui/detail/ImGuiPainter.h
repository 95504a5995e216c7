/*
 * Lets drawing code written against UiPainter go to a Dear ImGui draw list, where PixelPainter
 * takes the same calls into an image in memory.
 */
#pragma once
// Paints the HUD's shapes and text into a Dear ImGui draw list. Engine side only.
#include "engine/core/detail/EngineOnly.h"

#include <imgui.h>

#include "engine/ui/UiPainter.h"
#include "engine/ui/detail/UiFonts.h"

namespace engine {

class ImGuiPainter : public UiPainter {
public:
    // Both arguments are kept as references, so the draw list and the fonts must outlive the
    // painter.
    ImGuiPainter(ImDrawList& list, const UiFonts& fonts) : list_(list), fonts_(fonts) {}

    void roundRect(const UiRect& r, float radius, Color color) override;
    void circle(Vec2 center, float radius, Color color) override;
    void ring(Vec2 center, float radius, float thickness, Color color) override;
    void capsule(Vec2 a, Vec2 b, float radius, Color color) override;
    void triangle(Vec2 a, Vec2 b, Vec2 c, Color color) override;
    void pie(Vec2 center, float radius, float fraction, Color color) override;
    void text(const std::string& s, Vec2 topLeft, float pixels, Color color) override;
    Vec2 measureText(const std::string& s, float pixels) override;
    void pushClip(const UiRect& r) override;
    void popClip() override;

private:
    ImDrawList& list_;
    // Const: the painter cannot bake, so UiFonts::bake has to have run before letters are picked
    // from it.
    const UiFonts& fonts_;
};

}  // namespace engine
