/*
 * Maps names to images it owns, filling the map from PNG files on demand or from code through Add.
 * Find looks in the map first, then checks the name, searches the roots and decodes within what is
 * left of the budget. Whatever the outcome, the result is stored under the name, so a failure is
 * settled once. Images sit behind unique_ptr, so the Refs handed out point at objects that do not
 * move as the map grows.
 */
#include "platform/render/TextureLibrary.h"

#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/ImageFile.h"
#include "platform/resources/ResourceLibrary.h"

namespace silkline {

namespace fs = std::filesystem;

namespace {

// Names are file stems inside the textures folder; nothing may reach outside it.
bool IsPlainName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        // Both slashes are refused on every platform.
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    return true;
}

}  // namespace

TextureLibrary::TextureLibrary() : TextureLibrary(ResourceLibrary::Current().Roots()) {}

TextureLibrary::TextureLibrary(std::vector<fs::path> roots, size_t budgetBytes)
    : roots_(std::move(roots)), budgetBytes_(budgetBytes) {}

TextureLibrary::~TextureLibrary() = default;

TextureLibrary& TextureLibrary::Current() {
    return Runtime::Current().Service<TextureLibrary>();
}

TextureImage TextureLibrary::Placeholder(std::string name) {
    constexpr int kSide = 16;
    constexpr int kCell = 4;
    std::vector<uint8_t> rgba(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Cells alternate by the parity of column plus row: pixel (5, 0) is in cell (1, 0),
            // sum 1, black; (5, 4) is in cell (1, 1), sum 2, magenta.
            const bool magenta = ((x / kCell) + (y / kCell)) % 2 == 0;
            uint8_t* p = &rgba[static_cast<size_t>((y * kSide + x) * 4)];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    }
    TextureImage image(std::move(name), kSide, kSide, std::move(rgba));
    image.filter = TextureImage::Filter::Nearest;
    image.MarkPlaceholder();
    return image;
}

fs::path TextureLibrary::FileFor(std::string_view name) const {
    const std::string fileName = std::string(name) + ".png";
    for (const fs::path& root : roots_) {
        fs::path file = root / kFolder / fileName;
        // With an error code, a root that cannot be queried counts as having no file instead of
        // throwing.
        std::error_code error;
        if (fs::is_regular_file(file, error)) return file;
    }
    return {};
}

bool TextureLibrary::Has(std::string_view name) const {
    // True as well for a name whose earlier Find ended in a placeholder.
    if (images_.find(name) != images_.end()) return true;
    return IsPlainName(name) && !FileFor(name).empty();
}

Ref<TextureImage> TextureLibrary::Find(std::string_view name) {
    if (name.empty()) return {};
    auto it = images_.find(name);
    // Comes before the name check, so an image added by code is found even if its name contains a
    // slash.
    if (it != images_.end()) return Ref<TextureImage>(*it->second);

    std::string key(name);
    std::unique_ptr<TextureImage> image;
    const fs::path file = IsPlainName(name) ? FileFor(name) : fs::path();
    if (!IsPlainName(name)) {
        Log::Error("Texture '" + key + "' refused: a texture name is a file name in " + kFolder +
                   ", without folders");
    } else if (file.empty()) {
        Log::Error("Texture '" + key + "' not found: no file " + kFolder + "/" + key +
                   ".png in the asset folders");
    } else {
        std::string reason;
        // The subtraction is unsigned, so it relies on ReadPng returning no more bytes than its
        // limit. With 100 of 128 MiB used, the next file may take 28.
        if (auto pixels = ImageFile::ReadPng(file, &reason, budgetBytes_ - decodedBytes_)) {
            // Counts bytes ever decoded: discarding or replacing an image gives nothing back.
            decodedBytes_ += pixels->rgba.size();
            image = std::make_unique<TextureImage>(key, pixels->width, pixels->height,
                                                   std::move(pixels->rgba));
            // Must follow construction, because SetPixels in the constructor clears the source.
            image->SetSourceFile(file);
        } else {
            // Matched by wording, so this hint depends on how ReadPng phrases its reason.
            if (reason.starts_with("decoded it takes")) {
                reason += " (all textures together may take " +
                          std::to_string(budgetBytes_ / (1024 * 1024)) + " MiB)";
            }
            // The decoder's reason may quote the file's bytes (a chunk's type, say).
            Log::Error(
                Log::Escape("Texture file '" + file.string() + "' could not be loaded: " + reason));
        }
    }
    if (!image) image = std::make_unique<TextureImage>(Placeholder(key));
    TextureImage& found = *image;
    images_.emplace(std::move(key), std::move(image));
    return Ref<TextureImage>(found);
}

Ref<TextureImage> TextureLibrary::Add(TextureImage image) {
    std::string key = image.Name();
    auto owned = std::make_unique<TextureImage>(std::move(image));
    TextureImage& added = *owned;
    auto it = images_.find(key);
    if (it != images_.end()) {
        // Kept until the library is destroyed, so each replacement holds on to one more image.
        replaced_.push_back(std::move(it->second));
        it->second = std::move(owned);
    } else {
        images_.emplace(std::move(key), std::move(owned));
    }
    return Ref<TextureImage>(added);
}

}  // namespace silkline
