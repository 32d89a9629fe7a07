// Surfaces of the 3D levels and the particles: skies, walls, floors, sparks.

#include <cmath>
#include <vector>

#include "tools/images/Icons.h"
#include "tools/images/ImageRecipes.h"

namespace silkline {
namespace {

// A facade of lit and dark windows on a wall, repeating across its tiles.
void Facade(Painter& p, const Paint& wall, const Paint& lit, const Paint& dark, uint32_t seed) {
    const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
    p.Shade([=](float x, float y) {
        // The same grain goes to all three channels, so it changes the brightness of the wall and
        // hardly its hue.
        const float grain = SmoothNoise(x * 0.2f, y * 0.2f, seed) * 0.08f;
        return Paint(wall.r + grain, wall.g + grain, wall.b + grain, 1.0f);
    });
    const int columns = 4, rows = 8;
    // At 128 by 256 each cell is 32 by 32. A window takes 0.6 of the width between margins of 0.2,
    // so the spacing carries on evenly from one tile to the next.
    const float cw = w / columns, ch = h / rows;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // The seed fixes which windows are lit, so each facade has its own lasting pattern.
            // Raising the threshold darkens more of them.
            const bool on = SmoothNoise(static_cast<float>(c) * 1.3f + 0.5f,
                                        static_cast<float>(r) * 1.7f + 0.5f, seed) > 0.55f;
            const float x = static_cast<float>(c) * cw + cw * 0.2f;
            const float y = static_cast<float>(r) * ch + ch * 0.22f;
            p.Fill(Painter::Box(x, y, cw * 0.6f, ch * 0.58f, 2.0f),
                   on ? Painter::Vertical(lit, Paint::Mix(lit, dark, 0.35f), y, y + ch * 0.58f)
                      : Painter::Solid(dark));
        }
    }
}

std::vector<ImageRecipe> All() {
    return {
        {"sky", 64, 256,
         [](Painter& p) {
             const float h = static_cast<float>(p.Height());
             p.Shade(Painter::Vertical(Paint::Hex(0x1a3a7a), Paint::Hex(0xf2b27a), 0.0f, h));
         }},
        {"facade_blue", 128, 256,
         [](Painter& p) {
             Facade(p, Paint::Hex(0x3a4d6e), Paint::Hex(0xfff0b0), Paint::Hex(0x1a2438), 3u);
         }},
        {"facade_brick", 128, 256,
         [](Painter& p) {
             Facade(p, Paint::Hex(0x8a4a36), Paint::Hex(0xffdc8a), Paint::Hex(0x2a1a18), 5u);
         }},
        {"facade_glass", 128, 256,
         [](Painter& p) {
             Facade(p, Paint::Hex(0x5f8fae), Paint::Hex(0xdff4ff), Paint::Hex(0x2d4d66), 8u);
         }},
        {"rooftop", 128, 128,
         [](Painter& p) {
             p.Shade([](float x, float y) {
                 const float n = SmoothNoise(x * 0.15f, y * 0.15f, 21u) * 0.1f;
                 // Seams fall every 32 pixels, which divides 128 evenly, so the slabs keep their
                 // size across tiles.
                 const bool seam = std::fmod(x, 32.0f) < 1.5f || std::fmod(y, 32.0f) < 1.5f;
                 const float v = (seam ? 0.28f : 0.42f) + n;
                 return Paint(v, v, v * 1.05f, 1.0f);
             });
         }},
        {"asphalt", 128, 128,
         [](Painter& p) {
             p.Shade([](float x, float y) {
                 const float n = SmoothNoise(x * 0.5f, y * 0.5f, 31u) * 0.08f +
                                 SmoothNoise(x * 0.08f, y * 0.08f, 33u) * 0.06f;
                 return Paint(0.16f + n, 0.16f + n, 0.18f + n, 1.0f);
             });
             // The dash fills x = 60 to 68, centred on the tile, and 56 of its 128 rows. Repeated
             // downwards it gives a broken line with gaps of 72.
             p.Fill(Painter::Box(60, 0, 8, 56), Paint::Hex(0xf2e3a0));
         }},
        {"water", 128, 128,
         [](Painter& p) {
             p.Shade([](float x, float y) {
                 // Noise changes more slowly along x than along y, which stretches the ripples
                 // sideways. Squaring it below favours the dark tone: 0.5 becomes 0.25.
                 const float n = SmoothNoise(x * 0.09f, y * 0.3f, 41u);
                 return Paint::Mix(Paint::Hex(0x163a66), Paint::Hex(0x4f8fc8), n * n);
             });
         }},
        {"tunnel_wall", 128, 128,
         [](Painter& p) {
             p.Shade([](float x, float y) {
                 // Courses are 32 high and bricks 64 wide, with every other course shifted by half
                 // a brick: upright joints start at x = 0 and 64 in the first course, 32 and 96 in
                 // the second.
                 const bool joint =
                     std::fmod(y, 32.0f) < 2.0f ||
                     std::fmod(x + (std::fmod(y, 64.0f) < 32.0f ? 0.0f : 32.0f), 64.0f) < 2.0f;
                 const float n = SmoothNoise(x * 0.3f, y * 0.3f, 51u) * 0.1f;
                 // The noise belongs to the brick branch alone, so joints stay a flat 0.18.
                 const float v = joint ? 0.18f : 0.36f + n;
                 return Paint(v, v * 0.97f, v * 0.92f, 1.0f);
             });
         }},
        {"particle_dot", 64, 64, [](Painter& p) { p.Glow(32, 32, 32, Paint(1, 1, 1, 1), 1.8f); }},
        {"particle_spark", 64, 64,
         [](Painter& p) {
             p.Glow(32, 32, 32, Paint(1, 1, 1, 0.8f), 2.5f);
             // The arms are joined into one shape and filled once, since two translucent fills
             // would leave a brighter square where they cross.
             p.Fill(Painter::Union(Painter::Segment(32, 4, 32, 60, 3),
                                   Painter::Segment(4, 32, 60, 32, 3)),
                    Paint(1, 1, 1, 0.9f));
         }},
        {"white", 4, 4, [](Painter& p) { p.Clear(Paint(1, 1, 1, 1)); }},
    };
}

// The unnamed namespace keeps this name and All private, so other image files can reuse both.
const bool kRegistered = ImageRecipes::Register(All());

}  // namespace
}  // namespace silkline
