#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace silkline {

// PNG files to and from RGBA pixels (8 bits a channel, rows from the top).
class ImageFile {
public:
    struct Pixels {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> rgba;
    };

    // Larger images are refused before they are decoded: no image of this game comes near, and
    // a forged header must not make the decoder ask for gigabytes.
    static constexpr int kMaxSide = 8192;

    // Any PNG (grey, palette, with or without alpha) comes out as RGBA. An image whose RGBA
    // would take more than `maxDecodedBytes` is refused from its header, before it is decoded.
    // On failure `reason` says why.
    static std::optional<Pixels> DecodePng(const std::vector<uint8_t>& bytes,
                                           std::string* reason = nullptr,
                                           size_t maxDecodedBytes = SIZE_MAX);
    static std::optional<Pixels> ReadPng(const std::filesystem::path& file,
                                         std::string* reason = nullptr,
                                         size_t maxDecodedBytes = SIZE_MAX);
    static std::vector<uint8_t> EncodePng(int width, int height, const std::vector<uint8_t>& rgba);
    // Whether `file` may be written: a regular file, or a new one in a directory that exists.
    // A symbolic link, a directory, a device, a pipe or a socket is refused, and no directory
    // is made: whoever names the file (a player's --screenshot) must not reach anything else.
    // False, with `reason`, when it may not.
    static bool CanWrite(const std::filesystem::path& file, std::string* reason = nullptr);
    // Writes, where CanWrite allows, through a temporary file beside it renamed into place, so
    // that a reader never sees half an image. Returns false (with `reason`) when it cannot.
    static bool WritePng(const std::filesystem::path& file, int width, int height,
                         const std::vector<uint8_t>& rgba, std::string* reason = nullptr);
};

}  // namespace silkline
