/*
 * Holds an RGBA buffer with its size, and can drop the buffer and refill it from a PNG. New
 * pictures enter through SetPixels, which the constructor calls and Solid reaches through the
 * constructor. DiscardPixels and Pixels share mutable members, so even a const image can empty and
 * refill its buffer, with its revision unchanged.
 */
#include "platform/render/TextureImage.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Log.h"
#include "platform/render/ImageFile.h"

namespace silkline {

namespace {

// Widened to size_t before multiplying, so large sizes do not overflow int; 2 x 3 pixels need
// exactly 24 bytes.
bool Fits(int width, int height, size_t bytes) {
    return width > 0 && height > 0 &&
           bytes == static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
}

// Rounds to the nearest step after clamping: 0.5 gives 127.5, stored as 128.
uint8_t ToByte(float channel) {
    return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

TextureImage::TextureImage(std::string name, int width, int height, std::vector<uint8_t> rgba)
    : Asset(std::move(name)) {
    if (!SetPixels(width, height, std::move(rgba))) {
        // A broken buffer still makes a usable image: one transparent pixel.
        SetPixels(1, 1, std::vector<uint8_t>(4, 0));
    }
    // SetPixels has just raised the revision to 2; a new image starts at 1.
    revision_ = 1;
}

TextureImage TextureImage::Solid(std::string name, int width, int height, Colour colour) {
    width = std::max(1, width);
    height = std::max(1, height);
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = ToByte(colour.r);
        rgba[i + 1] = ToByte(colour.g);
        rgba[i + 2] = ToByte(colour.b);
        rgba[i + 3] = ToByte(colour.a);
    }
    return TextureImage(std::move(name), width, height, std::move(rgba));
}

const std::vector<uint8_t>& TextureImage::Pixels() const {
    if (discarded_) {
        // Cleared before the read, so a failed read is not tried again: later calls return the
        // zeros filled in below.
        discarded_ = false;
        std::string reason;
        // No larger than it was: a file that grew since is refused from its header.
        auto pixels = ImageFile::ReadPng(
            source_, &reason, static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4u);
        if (pixels && pixels->width == width_ && pixels->height == height_) {
            rgba_ = std::move(pixels->rgba);
        } else {
            // The file changed or went away since: keep the size, show nothing.
            Log::Error(Log::Escape("Texture file '" + source_.string() +
                                   "' could not be read again: " +
                                   (pixels ? std::string("its size changed") : reason)));
            rgba_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4u, 0);
        }
    }
    return rgba_;
}

void TextureImage::DiscardPixels() const {
    if (source_.empty() || discarded_) return;
    // Swapping with an empty vector releases the memory; clear() would keep the capacity.
    std::vector<uint8_t>().swap(rgba_);
    discarded_ = true;
}

Colour TextureImage::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Colour::Transparent();
    const std::vector<uint8_t>& rgba = Pixels();
    const size_t at =
        (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4u;
    return {rgba[at] / 255.0f, rgba[at + 1] / 255.0f, rgba[at + 2] / 255.0f, rgba[at + 3] / 255.0f};
}

bool TextureImage::SetPixels(int width, int height, std::vector<uint8_t> rgba) {
    if (!Fits(width, height, rgba.size())) return false;
    width_ = width;
    height_ = height;
    rgba_ = std::move(rgba);
    // Pixels set by code are no longer the file's.
    discarded_ = false;
    // Without a source DiscardPixels does nothing, so these pixels cannot be dropped and replaced
    // by the old file's.
    source_.clear();
    ++revision_;
    return true;
}

}  // namespace silkline
