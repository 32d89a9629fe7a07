#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/core/Ref.h"

namespace silkline {

class TextureImage;

// The GL textures of the images drawn so far. An image is uploaded when first drawn and again
// when its revision changes; the textures of images that are gone are deleted at the next
// Collect, so that a long session does not pile them up.
class GlTextureCache {
public:
    GlTextureCache();
    ~GlTextureCache();
    GlTextureCache(const GlTextureCache&) = delete;
    GlTextureCache& operator=(const GlTextureCache&) = delete;

    // The texture for the image; a one-pixel white texture for none. The 3D view asks for
    // mipmaps (surfaces seen small and far); the UI, drawn near its own size, does without them.
    unsigned int Get(const TextureImage* image, bool mipmapped = false);
    unsigned int White() const { return white_; }
    // A soft round dot, the default look of a particle.
    unsigned int Dot() const { return dot_; }
    // A texture for pixels that are not an image asset (the font atlas): RGBA, rows from the
    // top, linear filtering, clamped.
    static unsigned int Upload(int width, int height, const unsigned char* rgba);
    // One byte a pixel of coverage, sampled as white of that opacity (a font atlas): a quarter
    // of the memory of RGBA. With `mipLevels` above 0 it is sampled from halved copies down to
    // that level, so that drawn much smaller it still shows thin strokes.
    static unsigned int UploadCoverage(int width, int height, const unsigned char* coverage,
                                       int mipLevels = 0);

    void Collect();
    // From now on the cache notes which textures are drawn, until the next call.
    void BeginWatch();
    // Deletes the textures of images not drawn since BeginWatch (what an earlier scene showed);
    // one that is drawn again is uploaded again, from its file if it gave its pixels back.
    // Returns how many went.
    size_t ReleaseUndrawn();
    size_t Size() const { return entries_.size(); }

private:
    struct Entry {
        Ref<TextureImage> image;
        unsigned int id = 0;
        uint64_t revision = 0;
        bool mipmapped = false;
        bool drawn = false;
    };

    std::unordered_map<const TextureImage*, Entry> entries_;
    unsigned int white_ = 0;
    unsigned int dot_ = 0;
};

}  // namespace silkline
