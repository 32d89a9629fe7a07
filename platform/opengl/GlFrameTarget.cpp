/*
 * Keeps an offscreen framebuffer with a colour and a depth renderbuffer, and copies its colour to
 * the window once a frame is drawn. A frame runs Begin, the drawing, then Present. Begin records
 * in usable_ whether the framebuffer was complete, and the other steps follow that flag, so the
 * same calls work when drawing goes straight to the window.
 */
#include "platform/opengl/GlFrameTarget.h"

#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/opengl/GlRenderer.h"

namespace silkline {

GlFrameTarget::~GlFrameTarget() {
    Release();
}

// Zeroes the names and sizes after deleting, so a second call does nothing and the next Begin
// builds anew.
void GlFrameTarget::Release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colour_) glDeleteRenderbuffers(1, &colour_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
    width_ = height_ = 0;
    usable_ = false;
}

bool GlFrameTarget::Begin(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    // A framebuffer that turned out incomplete keeps its name and size, so a refused size is tried
    // and logged once rather than every frame; a new size tries again.
    if (width != width_ || height != height_ || !framebuffer_) {
        Release();
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glGenRenderbuffers(1, &colour_);
        glBindRenderbuffer(GL_RENDERBUFFER, colour_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        width_ = width;
        height_ = height;
        usable_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!usable_) {
            Log::Error(
                "The frame's drawing buffers could not be made: drawing into the window "
                "directly, without depth");
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, usable_ ? framebuffer_ : 0);
    return usable_;
}

void GlFrameTarget::Present() {
    if (!usable_) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and target rectangles are equal, so each pixel is copied unscaled. Depth stays
    // behind.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                      GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<uint8_t> GlFrameTarget::ReadPixels() const {
    // Present leaves framebuffer 0 bound, so the source is chosen again here.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, usable_ ? framebuffer_ : 0);
    std::vector<uint8_t> pixels = GlRenderer::ReadPixels(width_, height_);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    return pixels;
}

}  // namespace silkline
