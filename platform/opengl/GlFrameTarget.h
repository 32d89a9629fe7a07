#pragma once

#include <cstdint>
#include <vector>

namespace silkline {

// The image a frame is drawn into before it goes to the window: a colour and depth buffer of
// the window's size. Drawing there rather than straight into the window's own buffer keeps the
// frame whole whatever the driver does with a window that changes shape (SDL's offscreen
// driver keeps the first size of its surface), and gives screenshots the very pixels shown.
class GlFrameTarget {
public:
    GlFrameTarget() = default;
    ~GlFrameTarget();
    GlFrameTarget(const GlFrameTarget&) = delete;
    GlFrameTarget& operator=(const GlFrameTarget&) = delete;

    // Makes it `width` x `height` (anew when the size changed) and draws into it from here on.
    // False when the driver refuses the buffers; drawing then goes to the window directly.
    bool Begin(int width, int height);
    // Copies the frame into the window's buffer (of the same size) and draws there again.
    void Present();
    // The frame's pixels as RGBA, rows from the top, fully opaque.
    std::vector<uint8_t> ReadPixels() const;

    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    void Release();

    unsigned int framebuffer_ = 0;
    unsigned int colour_ = 0;
    unsigned int depth_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool usable_ = false;
};

}  // namespace silkline
