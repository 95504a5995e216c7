#pragma once
// An image by name, for pointer images: "icon:Hand" is a procedural icon (Icons.h), any other name is
// a PNG file of the content folder, "cursor" being <content>/textures/cursor.png. Names are checked
// when the file is read, so that a name can never reach outside the content folder.
//
// This header is light (no JSON), so a behaviour can hold a TextureRef field; how one is read from a
// file is in ui/TextureRefField.h, which the .cpp that registers such a behaviour includes.
#include <memory>
#include <string>

#include "engine/ui/PixelImage.h"

namespace engine {

class TextureRef {
public:
    TextureRef() = default;
    explicit TextureRef(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty(); }
    bool operator==(const TextureRef&) const = default;

private:
    std::string name_;
};

/// Why a texture name cannot be used ("" when it can).
std::string textureNameProblem(const std::string& name);

/// The image of a texture, read (through the running engine's content folder) or painted once and
/// cached; nullptr with `error` set when it cannot be had.
std::shared_ptr<const PixelImage> loadTexture(const TextureRef& texture, std::string& error);
}  // namespace engine
