/*
 * Owns the GL framebuffers a frame passes through on its way to the window. ensure() must succeed
 * before anything else is useful; after that a frame goes bindForDrawing(), resolve(), present(),
 * and read() can fetch the pixels back. With more than one sample, drawing goes to the
 * multisampled pair and resolve() carries the colour over; with one sample, drawing lands directly
 * in the kept framebuffer and resolve() has nothing to do. The calls need the GL context current,
 * and most of them leave framebuffer 0 bound.
 */
#include "engine/render/detail/FrameTarget.h"

#include <algorithm>

namespace engine {

FrameTarget::~FrameTarget() { release(); }

void FrameTarget::release() {
    GLuint fbos[] = {msFbo_, keptFbo_};
    GLuint rbs[] = {msColor_, msDepth_, keptColor_, keptDepth_};
    for (GLuint f : fbos)
        if (f) glDeleteFramebuffers(1, &f);
    for (GLuint r : rbs)
        if (r) glDeleteRenderbuffers(1, &r);
    // Zeroed names let release() run again, from ensure() or the destructor, without deleting
    // anything twice.
    msFbo_ = msColor_ = msDepth_ = keptFbo_ = keptColor_ = keptDepth_ = 0;
    // The pixels went with the buffers, so read() refuses until markFrame() is called again.
    hasFrame_ = false;
}

bool FrameTarget::ensure(int width, int height, int samples, std::string& error) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // The inner max keeps the upper bound at 1 or more, since std::clamp is undefined when its
    // bounds cross.
    samples = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));
    // The clamped values are compared, so asking for 8 samples where the limit is 4 still matches
    // the stored 4 and rebuilds nothing.
    if (width == width_ && height == height_ && samples == samples_ && keptFbo_) return true;
    release();
    width_ = width;
    height_ = height;
    samples_ = samples;

    auto makeBuffer = [&](GLuint& rb, GLenum format, int n) {
        glGenRenderbuffers(1, &rb);
        glBindRenderbuffer(GL_RENDERBUFFER, rb);
        if (n > 1)
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, format, width, height);
        else
            glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    };
    // Checks whichever framebuffer is bound, so it must run before another one is bound.
    auto complete = [&](const char* what) {
        GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
        if (status == GL_FRAMEBUFFER_COMPLETE) return true;
        error = std::string(what) + " framebuffer incomplete (status " + std::to_string(status) + ")";
        return false;
    };

    glGenFramebuffers(1, &keptFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, keptFbo_);
    makeBuffer(keptColor_, GL_RGBA8, 1);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, keptColor_);
    // Depth is needed here just when the scene is drawn straight into this framebuffer; otherwise
    // the multisampled one has its own.
    if (samples_ <= 1) {
        makeBuffer(keptDepth_, GL_DEPTH_COMPONENT24, 1);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, keptDepth_);
    }
    bool ok = complete("frame");
    if (ok && samples_ > 1) {
        glGenFramebuffers(1, &msFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
        makeBuffer(msColor_, GL_RGBA8, samples_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
        makeBuffer(msDepth_, GL_DEPTH_COMPONENT24, samples_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
        ok = complete("multisampled");
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) {
        release();
        // A width of 0 can't match a clamped request, so the next ensure() tries again.
        width_ = height_ = samples_ = 0;
    }
    return ok;
}

void FrameTarget::bindForDrawing() const {
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_ ? msFbo_ : keptFbo_);
    glViewport(0, 0, width_, height_);
}

void FrameTarget::resolve() const {
    if (!msFbo_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, keptFbo_);
    // A multisample resolve requires source and destination rectangles of equal size.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameTarget::present() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

bool FrameTarget::read(std::vector<uint8_t>& rgba, int& width, int& height) const {
    if (!hasFrame_ || !keptFbo_) return false;
    width = width_;
    height = height_;
    // Widened before multiplying, so that a large frame does not overflow int.
    std::vector<uint8_t> bottomUp(static_cast<size_t>(width_) * height_ * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, keptFbo_);
    // Rows are packed without padding, as the row size below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    rgba.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(width_) * 4;
    // GL returns the bottom row first, so rows are copied in reverse: with a height of 3, output
    // row 0 comes from row 2.
    for (int y = 0; y < height_; ++y)
        std::copy_n(&bottomUp[static_cast<size_t>(height_ - 1 - y) * row], row, &rgba[static_cast<size_t>(y) * row]);
    return true;
}

}  // namespace engine
