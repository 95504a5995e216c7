/*
 * Turns a texture name into a shared image, painted from an icon or decoded from a PNG.
 * loadTexture checks the name, builds a cache key from it, and paints or reads only when the key
 * is new. Failures are not cached, so a later call tries again.
 */
#include "engine/ui/TextureRef.h"

#include <map>

#include "engine/content/ContentLibrary.h"
#include "engine/content/FileSystem.h"
#include "engine/core/Engine.h"

namespace engine {

namespace {
constexpr const char* kIconPrefix = "icon:";
constexpr int kIconPointerPixels = 48;

bool iconByName(const std::string& name, Icon& out) {
    for (const auto& [icon, n] : enumNames(Icon{}))
        if (name == n) {
            out = icon;
            return true;
        }
    return false;
}

/// The running engine's content folder, "" when none is open.
std::string contentFolder() {
    if (Engine* e = Engine::currentOrNull())
        if (auto* library = e->subsystem<ContentLibrary>(); library && library->isOpen()) return library->folder();
    return {};
}
}  // namespace

std::string textureNameProblem(const std::string& name) {
    // An empty name passes here because it means no texture; loadTexture turns it down itself,
    // before asking.
    if (name.empty()) return "";
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // substr(5) then drops the five characters of the prefix.
    if (name.rfind(kIconPrefix, 0) == 0) {
        Icon icon;
        if (iconByName(name.substr(5), icon)) return "";
        std::string known;
        for (const auto& [i, n] : enumNames(Icon{})) known += (known.empty() ? "" : ", ") + std::string(n);
        return "unknown icon '" + name.substr(5) + "' (known: " + known + ")";
    }
    if (!isSafeContentName(name)) return "'" + name + "' is not a texture name";
    return "";
}

std::shared_ptr<const PixelImage> loadTexture(const TextureRef& texture, std::string& error) {
    const std::string& name = texture.name();
    if (name.empty()) {
        error = "no texture";
        return nullptr;
    }
    if (std::string problem = textureNameProblem(name); !problem.empty()) {
        error = problem;
        return nullptr;
    }
    static std::map<std::string, std::shared_ptr<const PixelImage>> cache;
    const bool isIcon = name.rfind(kIconPrefix, 0) == 0;
    // Icons skip the folder lookup and so load even when no engine is running.
    const std::string folder = isIcon ? std::string() : contentFolder();
    if (!isIcon && folder.empty()) {
        error = "texture '" + name + "': no content folder is open";
        return nullptr;
    }
    // The folder is part of the key, so "cursor" from two content folders gives two entries, while
    // an icon's name is its own key.
    std::string key = isIcon ? name : folder + "/textures/" + name + ".png";
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    std::shared_ptr<const PixelImage> image;
    Icon icon;
    if (name.rfind(kIconPrefix, 0) == 0 && iconByName(name.substr(5), icon)) {
        image = paintIconImage(icon, kIconPointerPixels, Color{1, 1, 1, 1}, 3);
    } else {
        std::string bytes;
        if (!readWholeFile(key, bytes, error, 8u << 20)) return nullptr;
        image = decodePng(bytes, error);
        if (!image) {
            error = key + ": " + error;
            return nullptr;
        }
    }
    cache[key] = image;
    return image;
}

}  // namespace engine
