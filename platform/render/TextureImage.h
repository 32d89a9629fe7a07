#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Asset.h"
#include "platform/core/Colour.h"

namespace silkline {

// An image for the renderer: RGBA, 8 bits a channel, rows from the top. Loaded from a PNG by the
// texture library or made by code. Every change of the pixels raises the revision, which tells
// the renderer to upload it again.
class TextureImage : public Asset {
public:
    enum class Filter { Linear, Nearest };
    enum class Wrap { Clamp, Repeat };

    TextureImage(std::string name, int width, int height, std::vector<uint8_t> rgba);
    // A single colour, `width` x `height` pixels.
    static TextureImage Solid(std::string name, int width, int height, Colour colour);

    Filter filter = Filter::Linear;
    Wrap wrap = Wrap::Repeat;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The pixels; an image whose pixels were given back (DiscardPixels) reads them from its file
    // again first.
    const std::vector<uint8_t>& Pixels() const;
    // x from the left, y from the top; outside the image reads as transparent.
    Colour Pixel(int x, int y) const;
    // A new picture of any size; a buffer that does not hold width x height x 4 bytes is
    // refused and nothing changes. Returns whether it was taken.
    bool SetPixels(int width, int height, std::vector<uint8_t> rgba);
    uint64_t Revision() const { return revision_; }

    // An image read from a file can give its pixels back once the renderer holds its own copy
    // (a game's worth of images would otherwise sit in memory twice) and read them again if
    // anyone asks. Images made by code have no file and always keep theirs.
    void SetSourceFile(std::filesystem::path file) { source_ = std::move(file); }
    const std::filesystem::path& SourceFile() const { return source_; }
    bool CanDiscardPixels() const { return !source_.empty(); }
    void DiscardPixels() const;
    bool HoldsPixels() const { return !discarded_; }

    // Stands in for an image that could not be loaded: the renderer draws it like any other,
    // so that the gap is plain to see.
    bool IsPlaceholder() const { return placeholder_; }
    void MarkPlaceholder() { placeholder_ = true; }

private:
    int width_ = 0;
    int height_ = 0;
    mutable std::vector<uint8_t> rgba_;
    mutable bool discarded_ = false;
    std::filesystem::path source_;
    uint64_t revision_ = 1;
    bool placeholder_ = false;
};

}  // namespace silkline
