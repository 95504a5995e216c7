#pragma once
// An image in memory, 8-bit RGBA rows from the top (the pointer image). Made from a PNG under the
// content folder's textures/ or painted from a procedural icon.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/Icons.h"

namespace engine {

struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;   // width * height * 4 bytes

    Color at(int x, int y) const;
    bool empty() const { return width <= 0 || height <= 0; }
};

/// An icon painted into a square image of `pixels` on a side, with a dark outline.
std::shared_ptr<PixelImage> paintIconImage(Icon icon, int pixels, Color color, float outlinePixels);

/// A PNG decoded with stb_image from bytes in memory; nullptr with `error` set when it cannot be read.
std::shared_ptr<PixelImage> decodePng(const std::string& bytes, std::string& error);

}  // namespace engine
