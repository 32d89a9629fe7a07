/*
 * Turns PNG bytes into RGBA pixels and back through stb, and moves those bytes to and from disk.
 * Reading runs from ReadPng into DecodePng, which checks size, signature and header before it lets
 * stb allocate the pixels. Writing encodes in memory first, asks CanWrite, fills a temporary file,
 * asks CanWrite again and only then renames. Nothing is kept between calls, and failures come back
 * as an empty result or false.
 */
#include "platform/render/ImageFile.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <system_error>

namespace silkline {

namespace fs = std::filesystem;

namespace {

// Callers may pass a null `reason`; the text is then dropped.
void Say(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
}

std::string Mebibytes(size_t bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

// stb hands over the encoded bytes through this callback; `context` is the vector EncodePng passed
// in. Appending keeps the output whole even if it arrives in several pieces.
void AppendBytes(void* context, void* data, int size) {
    auto& out = *static_cast<std::vector<uint8_t>*>(context);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

}  // namespace

std::optional<ImageFile::Pixels> ImageFile::DecodePng(const std::vector<uint8_t>& bytes,
                                                      std::string* reason, size_t maxDecodedBytes) {
    if (bytes.empty()) {
        Say(reason, "the file is empty");
        return std::nullopt;
    }
    // stb can recognise other image formats too, so this signature is what limits input to PNG.
    // The length test comes first to keep memcmp inside the buffer.
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (bytes.size() < sizeof kSignature || std::memcmp(bytes.data(), kSignature, 8) != 0) {
        Say(reason, "not a PNG file");
        return std::nullopt;
    }
    // stb takes the length as an int, so a larger size would not survive the cast below.
    if (bytes.size() > static_cast<size_t>(INT32_MAX)) {
        Say(reason, "the file is too large");
        return std::nullopt;
    }
    const int length = static_cast<int>(bytes.size());
    int width = 0, height = 0, channels = 0;
    if (!stbi_info_from_memory(bytes.data(), length, &width, &height, &channels)) {
        Say(reason, std::string("unreadable header (") + stbi_failure_reason() + ")");
        return std::nullopt;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        Say(reason, "the image is " + std::to_string(width) + " x " + std::to_string(height) +
                        " pixels, more than " + std::to_string(kMaxSide) + " a side");
        return std::nullopt;
    }
    // With both sides at most 8192 this reaches at most 8192 * 8192 * 4 = 268435456 bytes (256
    // MiB), so the product cannot overflow.
    const size_t decodedBytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
    if (decodedBytes > maxDecodedBytes) {
        Say(reason, "decoded it takes " + Mebibytes(decodedBytes) + ", more than the " +
                        Mebibytes(maxDecodedBytes) + " it may take");
        return std::nullopt;
    }
    // The final 4 asks for RGBA whatever the file stores; `channels` still receives the file's own
    // count.
    stbi_uc* decoded = stbi_load_from_memory(bytes.data(), length, &width, &height, &channels, 4);
    if (!decoded) {
        Say(reason, std::string("corrupt image data (") + stbi_failure_reason() + ")");
        return std::nullopt;
    }
    Pixels pixels;
    pixels.width = width;
    pixels.height = height;
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
    pixels.rgba.assign(decoded, decoded + size);
    stbi_image_free(decoded);
    return pixels;
}

std::optional<ImageFile::Pixels> ImageFile::ReadPng(const fs::path& file, std::string* reason,
                                                    size_t maxDecodedBytes) {
    // With an error code, a missing file becomes a reason instead of an exception.
    std::error_code error;
    const uintmax_t size = fs::file_size(file, error);
    if (error) {
        Say(reason, "it cannot be read (" + error.message() + ")");
        return std::nullopt;
    }
    // A PNG of the largest accepted image compresses far below this.
    constexpr uintmax_t kMaxBytes = 256u * 1024u * 1024u;
    if (size > kMaxBytes) {
        Say(reason, "the file is too large");
        return std::nullopt;
    }
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    // An empty file skips the read and is reported by DecodePng. A file that shrank since its size
    // was taken makes the read fall short and fail.
    if (!in || (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()),
                                     static_cast<std::streamsize>(size)))) {
        Say(reason, "it cannot be read");
        return std::nullopt;
    }
    return DecodePng(bytes, reason, maxDecodedBytes);
}

std::vector<uint8_t> ImageFile::EncodePng(int width, int height, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out;
    // The buffer must match exactly: 2 x 3 pixels need 24 bytes. Signs are tested first because a
    // negative side would wrap in the cast.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4u) {
        return out;
    }
    stbi_write_png_to_func(AppendBytes, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

bool ImageFile::CanWrite(const fs::path& file, std::string* reason) {
    struct stat info {};
    // lstat describes a link itself, so a link to a regular file is refused as well.
    if (::lstat(file.c_str(), &info) == 0) {
        if (S_ISREG(info.st_mode)) return true;
        Say(reason, "'" + file.string() + "' is " +
                        (S_ISLNK(info.st_mode)   ? "a symbolic link"
                         : S_ISDIR(info.st_mode) ? "a directory"
                                                 : "not a regular file") +
                        ", not a file to write to");
        return false;
    }
    // ENOENT also covers a missing parent directory, which is why the directory is checked next.
    if (errno != ENOENT) {
        Say(reason, "'" + file.string() + "' cannot be looked at (" +
                        std::system_category().message(errno) + ")");
        return false;
    }
    // A bare name such as "shot.png" has an empty parent path and means the working directory.
    const fs::path directory = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        Say(reason,
            "'" + file.string() + "' is in no directory: there is no '" + directory.string() + "'");
        return false;
    }
    return true;
}

bool ImageFile::WritePng(const fs::path& file, int width, int height,
                         const std::vector<uint8_t>& rgba, std::string* reason) {
    std::vector<uint8_t> bytes = EncodePng(width, height, rgba);
    if (bytes.empty()) {
        Say(reason, "the pixels do not make an image");
        return false;
    }
    if (!CanWrite(file, reason)) return false;
    // A name of its own, made here and nowhere else (O_EXCL follows no link that was put there).
    fs::path temporary;
    int fd = -1;
    // A name already taken moves on to the next suffix, from 0 up to 99; any other error ends the
    // search.
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = fs::path(file).concat(".part-" + std::to_string(::getpid()) + "-" +
                                          std::to_string(attempt));
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        Say(reason, "cannot write " + temporary.string() + " (" +
                        std::system_category().message(errno) + ")");
        return false;
    }
    size_t done = 0;
    // write may accept fewer bytes than offered, so `done` marks where to resume. An interrupted
    // call is simply repeated.
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) break;
        done += static_cast<size_t>(written);
    }
    // close runs here only when every byte was written, and on the next line otherwise, so the
    // descriptor is closed exactly once. A failing close counts as an incomplete file.
    const bool complete = done == bytes.size() && ::close(fd) == 0;
    if (done != bytes.size()) ::close(fd);
    std::error_code error;
    // What stands at the name may have changed while the image was encoded and written.
    if (!complete || !CanWrite(file, reason)) {
        // If CanWrite refused, it has already given its own reason.
        if (!complete) Say(reason, "cannot write " + temporary.string());
        fs::remove(temporary, error);
        return false;
    }
    fs::rename(temporary, file, error);
    if (error) {
        // The message is built before the cleanup, which overwrites `error`.
        Say(reason, "cannot write " + file.string() + " (" + error.message() + ")");
        fs::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace silkline
