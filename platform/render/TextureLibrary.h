#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/render/TextureImage.h"

namespace silkline {

// The game's images by name: "<root>/Textures/<name>.png" in the first asset root that has it
// (the source tree's assets, then the images the build generated), or an image that code made
// and added. Each file is read once, when it is first asked for.
//
// A name without a file, or a file that is not a readable PNG, costs one error line naming the
// file and gives a placeholder: a magenta and black chequer, plain to see on screen. Later
// requests for the name get the same placeholder without another line. So does a file whose
// pixels would take the library past its budget (kBudgetBytes, the RGBA of every image it read
// from a file; the game's own take about 27 MiB): a folder of huge images cannot take the
// memory, and the game plays on with what fits.
//
// A runtime service: the library owns its images, and designer fields keep Refs to them.
class TextureLibrary {
public:
    static constexpr const char* kFolder = "Textures";
    static constexpr size_t kBudgetBytes = 128u * 1024u * 1024u;

    // The roots of the runtime's resource library.
    TextureLibrary();
    explicit TextureLibrary(std::vector<std::filesystem::path> roots,
                            size_t budgetBytes = kBudgetBytes);
    ~TextureLibrary();
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    static TextureLibrary& Current();

    const std::vector<std::filesystem::path>& Roots() const { return roots_; }

    // The image by name; an empty name gives an empty reference (and no line): a picture with
    // no image is drawn in its plain colour.
    Ref<TextureImage> Find(std::string_view name);
    // Whether the name is known or has a file, without loading it or logging.
    bool Has(std::string_view name) const;
    // Adds (or replaces) an image made by code; the old image of that name stays alive, so
    // references to it stay valid, but the name now gives the new one.
    Ref<TextureImage> Add(TextureImage image);

    static TextureImage Placeholder(std::string name);

private:
    std::filesystem::path FileFor(std::string_view name) const;

    std::vector<std::filesystem::path> roots_;
    size_t budgetBytes_;
    size_t decodedBytes_ = 0;
    std::map<std::string, std::unique_ptr<TextureImage>, std::less<>> images_;
    std::vector<std::unique_ptr<TextureImage>> replaced_;
};

}  // namespace silkline
