#pragma once
// The HUD's letters: DejaVu Sans Bold baked by Dear ImGui at three heights for the current HUD scale
// and the screen's pixel density, so that text of any size is drawn from a bake close to it.
// Engine side only (Dear ImGui types).
#include "engine/core/detail/EngineOnly.h"

#include <array>
#include <string>

#include <imgui.h>

namespace engine {

inline constexpr const char* kHudFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class UiFonts {
public:
    /// Bakes the fonts into the current ImGui context's atlas when `hudScale` or `density` (framebuffer
    /// pixels per window pixel) has moved by more than a tenth; true when it baked (the GL font texture
    /// must then be made again).
    bool bake(float hudScale, float density);
    /// The bake to draw text `pixels` (window pixels) high with.
    ImFont* forHeight(float pixels) const;
    /// The small font of the debug view.
    ImFont* small() const { return fonts_[0]; }
    bool usingFallback() const { return fallback_; }

private:
    std::array<ImFont*, 3> fonts_{};
    std::array<float, 3> heights_{};  // window pixels
    float bakedScale_ = 0, bakedDensity_ = 0;
    bool fallback_ = false;
    bool warned_ = false;
};

}  // namespace engine
