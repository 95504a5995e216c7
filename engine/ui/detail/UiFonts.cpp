#include "engine/ui/detail/UiFonts.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Letter heights of the three bakes, in reference pixels.
constexpr std::array<float, 3> kBakeHeights{18, 40, 84};

bool movedMuch(float now, float before) { return before <= 0 || std::abs(now / before - 1) > 0.1f; }
}  // namespace

bool looksLikeFont(const std::vector<char>& ttf) {
    // The signatures Dear ImGui's font reader accepts: TrueType (1.0 or 'true') and OpenType ('OTTO').
    if (ttf.size() < 64) return false;
    auto tag = [&](const char* t) { return std::equal(t, t + 4, ttf.begin()); };
    return tag("\x00\x01\x00\x00") || tag("true") || tag("OTTO");
}

void UiFonts::setFontData(std::vector<char> ttf) {
    ImGui::GetIO().Fonts->Clear();  // nothing may point into the old bytes
    ttf_ = std::move(ttf);
    bakedScale_ = bakedDensity_ = 0;  // bake again with them
}

bool UiFonts::bake(float hudScale, float density) {
    if (!movedMuch(hudScale, bakedScale_) && !movedMuch(density, bakedDensity_)) return false;
    bakedScale_ = hudScale;
    bakedDensity_ = density;
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    bool haveFile = !ttf_.empty();
    fallback_ = !haveFile;
    for (size_t i = 0; i < kBakeHeights.size(); ++i) {
        heights_[i] = kBakeHeights[i] * hudScale;
        float pixels = std::max(8.0f, std::round(heights_[i] * density));
        ImFontConfig config;
        config.OversampleH = 2;
        config.OversampleV = 1;
        config.PixelSnapH = false;
        config.SizePixels = pixels;
        config.FontDataOwnedByAtlas = false;
        fonts_[i] = haveFile ? atlas.AddFontFromMemoryTTF(ttf_.data(), static_cast<int>(ttf_.size()), pixels, &config)
                             : atlas.AddFontDefault(&config);
        if (!fonts_[i]) fonts_[i] = atlas.AddFontDefault(&config);
    }
    atlas.Build();
    ImGui::GetIO().FontDefault = fonts_[0];
    // Dear ImGui's own widgets (the debug view) draw in window pixels: undo the density.
    ImGui::GetIO().FontGlobalScale = 1.0f / density;
    return true;
}

ImFont* UiFonts::forHeight(float pixels) const {
    // The smallest bake at least 3/4 of the wanted height: shrinking looks better than growing.
    for (size_t i = 0; i < fonts_.size(); ++i)
        if (heights_[i] * 1.35f >= pixels) return fonts_[i];
    return fonts_.back();
}

}  // namespace engine
