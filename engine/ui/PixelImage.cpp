/*
 * Provides RGBA pixel images held in memory, either painted from an icon through PixelPainter or
 * decoded from image bytes by stb_image. Both store rows top to bottom, four bytes a pixel, which
 * is the layout at() reads.
 */
#include "engine/ui/PixelImage.h"

#include <stb_image.h>

#include "engine/ui/detail/PixelPainter.h"

namespace engine {

Color PixelImage::at(int x, int y) const {
    // Coordinates outside the image read as fully transparent.
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // In an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

std::shared_ptr<PixelImage> paintIconImage(Icon icon, int pixels, Color color, float outlinePixels) {
    auto image = std::make_shared<PixelImage>();
    image->width = image->height = std::max(pixels, 1);
    image->rgba.assign(static_cast<size_t>(image->width) * image->height * 4, 0);
    PixelPainter painter(*image);
    // Keeps the outline inside the image: 64 pixels with an outline of 3 leave the icon 4 to 60.
    float inset = outlinePixels + 1;
    UiRect rect{Vec2(inset), Vec2(static_cast<float>(pixels) - inset)};
    IconStyle style{color, pixels * 0.2f, outlinePixels, kIconInk};
    paintIcon(painter, icon, rect, style, 1);
    return image;
}

std::shared_ptr<PixelImage> decodePng(const std::string& bytes, std::string& error) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image deliver RGBA whatever the source holds, so `channels` is not
    // needed for the size.
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &w, &h, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        error = reason ? reason : "not an image";
        return nullptr;
    }
    auto image = std::make_shared<PixelImage>();
    image->width = w;
    image->height = h;
    image->rgba.assign(data, data + static_cast<size_t>(w) * h * 4);
    // The pixels have been copied by now; stb_image's buffer must go back through its own
    // function.
    stbi_image_free(data);
    return image;
}

}  // namespace engine
