#pragma once
// The HUD's letters: DejaVu Sans Bold baked by Dear ImGui at three heights for the current HUD scale
// and the screen's pixel density, so that text of any size is drawn from a bake close to it.
// The font ships with the content (kHudFontFile, its licence beside it); until its bytes are handed
// over, or when they cannot be read, Dear ImGui's own font stands in. Engine side only (Dear ImGui types).
#include "engine/core/detail/EngineOnly.h"

#include <array>
#include <string>
#include <vector>

#include <imgui.h>

namespace engine {

/// The HUD's font, relative to the content folder.
inline constexpr const char* kHudFontFile = "fonts/DejaVuSans-Bold.ttf";

/// Whether bytes start like a TrueType or OpenType font (what is baked must at least be one).
bool looksLikeFont(const std::vector<char>& ttf);

class UiFonts {
public:
    /// The TrueType file's bytes to bake from (the next bake uses them).
    void setFontData(std::vector<char> ttf);
    bool hasFontData() const { return !ttf_.empty(); }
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
    std::vector<char> ttf_;  // kept for the atlas, which reads the fonts from it and does not own it
};

}  // namespace engine
