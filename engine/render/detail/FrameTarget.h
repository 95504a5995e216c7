#pragma once
// Where the frame is drawn: a multisampled framebuffer of the drawable size, resolved into a plain
// one that keeps the last finished frame (screenshots read it) and is copied to the window.
#include "engine/core/detail/EngineOnly.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FrameTarget {
public:
    FrameTarget() = default;
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    /// (Re)makes the buffers when the size or sample count changed. False with `error` set.
    bool ensure(int width, int height, int samples, std::string& error);
    /// Binds the framebuffer the scene and the overlays are drawn into, with its viewport.
    void bindForDrawing() const;
    /// Resolves the drawing into the kept frame.
    void resolve() const;
    /// Copies the kept frame to the window's framebuffer.
    void present() const;
    /// The kept frame as RGBA rows, top row first. False when there is no frame yet.
    bool read(std::vector<uint8_t>& rgba, int& width, int& height) const;

    int width() const { return width_; }
    int height() const { return height_; }
    int samples() const { return samples_; }
    bool hasFrame() const { return hasFrame_; }
    void markFrame() { hasFrame_ = true; }

private:
    void release();
    int width_ = 0, height_ = 0, samples_ = 0;
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0;     // multisampled drawing (when samples > 1)
    GLuint keptFbo_ = 0, keptColor_ = 0, keptDepth_ = 0;  // single-sampled: the last frame
    bool hasFrame_ = false;
};

}  // namespace engine
