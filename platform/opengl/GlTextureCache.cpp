/*
 * Keeps one GL texture for each image drawn, and makes the plain white and dot textures used
 * without an image. Get is the way in: it uploads, refreshes or reuses a texture and marks it as
 * drawn. Two separate sweeps delete textures: Collect takes those whose image is gone, while
 * ReleaseUndrawn takes those not asked for since BeginWatch, even if their image still lives. Ids
 * from Get can therefore go stale after either sweep and should be asked for again.
 */
#include "platform/opengl/GlTextureCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/render/TextureImage.h"

namespace silkline {

namespace {

// Works on the texture now bound. The minifying filter must be set even without mipmaps: GL's
// default expects them, and a texture lacking them would be incomplete.
void Configure(const TextureImage::Filter filter, const TextureImage::Wrap wrap, bool mipmapped) {
    const bool nearest = filter == TextureImage::Filter::Nearest;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    nearest     ? GL_NEAREST
                    : mipmapped ? GL_LINEAR_MIPMAP_LINEAR
                                : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    const GLint mode = wrap == TextureImage::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

// Fills the texture from the image, for a first upload and a new revision alike. Nearest filtering
// never samples smaller levels, so none are made for it.
void Store(unsigned int id, const TextureImage& image, bool mipmapped) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.Width(), image.Height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, image.Pixels().data());
    const bool mips = mipmapped && image.filter == TextureImage::Filter::Linear;
    Configure(image.filter, image.wrap, mips);
    if (mips) glGenerateMipmap(GL_TEXTURE_2D);
    // The GL holds the pixels now; an image from a file can read them again if anyone asks.
    image.DiscardPixels();
}

}  // namespace

GlTextureCache::GlTextureCache() {
    const unsigned char white[4] = {255, 255, 255, 255};
    white_ = Upload(1, 1, white);
    constexpr int kSide = 64;
    std::vector<unsigned char> dot(kSide * kSide * 4);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // Pixel centres are mapped to -1..1 across the square. At x = 48, y = 32 the distance
            // from the middle is about 0.516, so fade is 0.484 and alpha 60; corners lie beyond 1
            // and are held at 0.
            const float dx = (static_cast<float>(x) + 0.5f) / kSide * 2.0f - 1.0f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSide * 2.0f - 1.0f;
            const float fade = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dy * dy));
            unsigned char* p = &dot[static_cast<size_t>((y * kSide + x) * 4)];
            // White throughout, even where alpha is 0, so filtering brings no dark rim in at the
            // edge.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<unsigned char>(std::lround(fade * fade * 255.0f));
        }
    }
    dot_ = Upload(kSide, kSide, dot.data());
}

GlTextureCache::~GlTextureCache() {
    for (auto& [image, entry] : entries_)
        glDeleteTextures(1, &entry.id);
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &dot_);
}

// The caller owns the returned texture, which is left bound; the cache itself deletes only the
// white and dot ones it makes this way.
unsigned int GlTextureCache::Upload(int width, int height, const unsigned char* rgba) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    Configure(TextureImage::Filter::Linear, TextureImage::Wrap::Clamp, false);
    return id;
}

unsigned int GlTextureCache::UploadCoverage(int width, int height, const unsigned char* coverage,
                                            int mipLevels) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are packed without padding. GL's default alignment of 4 would read a row of 5 coverage
    // bytes as 8 and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
    // Red, green and blue read as 1 and alpha reads the stored byte, so a shader written for RGBA
    // needs no special case.
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    const bool mips = mipLevels > 0;
    Configure(TextureImage::Filter::Linear, TextureImage::Wrap::Clamp, mips);
    if (mips) {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
        // Set before the levels are generated, so that 3 makes levels 1 to 3 and the texture
        // counts as complete without the smaller ones.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, mipLevels);
        // Half a level sharper than the textbook choice: edges stay crisp, and a stroke is still
        // never thinner than the spacing of the texels sampled.
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, -0.5f);
        glGenerateMipmap(GL_TEXTURE_2D);
    }
    return id;
}

// Tells apart a new image, a changed one, and one that now needs mipmaps; otherwise the stored id
// is returned as it is. That last path binds nothing, so the caller has to bind the texture
// itself.
unsigned int GlTextureCache::Get(const TextureImage* image, bool mipmapped) {
    if (!image) return white_;
    auto it = entries_.find(image);
    // The same address may belong to a new image once the old one is gone.
    if (it != entries_.end() && it->second.image.Get() != image) {
        glDeleteTextures(1, &it->second.id);
        entries_.erase(it);
        it = entries_.end();
    }
    if (it == entries_.end()) {
        Entry entry;
        entry.image = Ref<TextureImage>(const_cast<TextureImage*>(image));
        glGenTextures(1, &entry.id);
        entry.revision = image->Revision();
        entry.mipmapped = mipmapped;
        Store(entry.id, *image, mipmapped);
        it = entries_.emplace(image, entry).first;
    } else if (it->second.revision != image->Revision()) {
        it->second.revision = image->Revision();
        // Once mipmaps were wanted they stay, so a refresh set off by the UI does not take them
        // from the 3D view.
        it->second.mipmapped = it->second.mipmapped || mipmapped;
        Store(it->second.id, *image, it->second.mipmapped);
    } else if (mipmapped && !it->second.mipmapped) {
        // First seen in the 3D view after the UI: the levels below come now, from the GL's own
        // copy of the image.
        it->second.mipmapped = true;
        // The calls below act on the bound texture, and nothing on this path has bound it yet.
        glBindTexture(GL_TEXTURE_2D, it->second.id);
        if (image->filter == TextureImage::Filter::Linear) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
            glGenerateMipmap(GL_TEXTURE_2D);
        }
    }
    // Set on every path, new entries included, or ReleaseUndrawn would drop a texture in use.
    it->second.drawn = true;
    return it->second.id;
}

void GlTextureCache::BeginWatch() {
    for (auto& [image, entry] : entries_)
        entry.drawn = false;
}

size_t GlTextureCache::ReleaseUndrawn() {
    size_t released = 0;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (!it->second.drawn) {
            glDeleteTextures(1, &it->second.id);
            // Erasing returns the next entry, so the loop advances only when it keeps one.
            it = entries_.erase(it);
            ++released;
        } else {
            ++it;
        }
    }
    return released;
}

void GlTextureCache::Collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // The reference reads as empty once its image is gone; the key is then a dangling address
        // and is not followed.
        if (!it->second.image) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace silkline
