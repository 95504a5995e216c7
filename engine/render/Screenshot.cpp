/*
 * Checks a screenshot path and writes RGBA pixels to it as a PNG. writePng() runs checkPngPath()
 * itself before encoding, so calling the check earlier only brings the error forward. The image is
 * encoded completely in memory before the file is opened, so a failed encode leaves an existing
 * file untouched. Each failure returns false with `error` filled in.
 */
#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace engine {

namespace {
// Built by appending: GCC 12 warns falsely about chains of std::string + at -O2.
std::string message(const char* before, const std::string& what, const char* after) {
    std::string m(before);
    m.append(what).append(after);
    return m;
}
}  // namespace

bool checkPngPath(const std::filesystem::path& path, std::string& error) {
    namespace fs = std::filesystem;
    // The comparison is case-sensitive: "shot.PNG" is refused. So is a bare ".png", which
    // std::filesystem treats as a name without an extension.
    if (path.empty() || !path.has_filename() || path.extension() != ".png") {
        error = message("'", path.string(), "' is not a .png file name");
        return false;
    }
    std::error_code ec;
    // A bare "shot.png" has no parent path, so the current folder is checked instead.
    fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    if (!fs::is_directory(folder, ec)) {
        error = message("folder '", folder.string(), "' does not exist");
        return false;
    }
    if (fs::is_directory(path, ec)) {
        error = message("'", path.string(), "' is a folder");
        return false;
    }
    return true;
}

bool writePng(const std::filesystem::path& path, const std::vector<uint8_t>& rgba, int width, int height,
              std::string& error) {
    // The cast makes the product size_t arithmetic, so large frames do not overflow int. A 2 by 2
    // frame needs 16 bytes; extra bytes are ignored.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
        error = "no frame to write";
        return false;
    }
    if (!checkPngPath(path, error)) return false;
    // Opaque pixels: the frame's alpha is a by-product of blending, not transparency.
    std::vector<uint8_t> opaque(rgba.begin(), rgba.begin() + static_cast<long>(static_cast<size_t>(width) * height * 4));
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    // Encoded in memory, then written here: stb's own file writer does not notice a failed write.
    std::vector<uint8_t> png;
    auto append = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, opaque.data(), width * 4)) {
        error = message("cannot encode '", path.string(), "'");
        return false;
    }
    FILE* f = std::fopen(path.string().c_str(), "wb");
    if (!f) {
        error = message("cannot write '", path.string(), "': ") + std::strerror(errno);
        return false;
    }
    bool written = std::fwrite(png.data(), 1, png.size(), f) == png.size();
    // fclose() may change errno, so the write's own error is kept first.
    int writeErrno = errno;
    // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed
    // write.
    if (std::fclose(f) != 0 && written) {
        written = false;
        writeErrno = errno;
    }
    if (!written) {
        error = message("cannot write '", path.string(), "': ") + std::strerror(writeErrno);
        return false;
    }
    return true;
}

}  // namespace engine
