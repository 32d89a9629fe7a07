// The disaster flight's images: the three airliners of the selection carousel (each a livery
// that also covers the cabin around the player), the sky and the land far below, the blasts'
// fire and smoke, and the icons of the control-mode buttons.

#include <cmath>
#include <vector>

#include "tools/images/Icons.h"
#include "tools/images/ImageRecipes.h"

namespace silkline {
namespace {

struct Livery {
    Paint hull;
    Paint belly;
    Paint stripe;
    Paint accent;
};

// A stretch of fuselage as a 256 x 256 tile: the hull colour above, the belly below, a cheat
// line of two stripes, a row of windows and the airline's emblem between them. It repeats
// seamlessly side by side, which is how the cabin's wall panels use it.
void Fuselage(Painter& p, const Livery& livery, const Painter::Distance& emblem, uint32_t seed) {
    const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
    p.Shade([=](float x, float y) {
        const float grain = (SmoothNoise(x * 0.05f, y * 0.3f, seed) - 0.5f) * 0.05f;
        // Curved hull: lighter towards the top, as the sun catches it.
        const float light = 0.12f * (1.0f - y / h);
        const Paint& base = y < h * 0.62f ? livery.hull : livery.belly;
        return Paint(base.r + light + grain, base.g + light + grain, base.b + light + grain, 1);
    });
    p.Fill(Painter::Box(0, h * 0.56f, w, h * 0.05f), livery.stripe);
    p.Fill(Painter::Box(0, h * 0.64f, w, h * 0.018f), livery.accent);
    // Panel seams.
    for (float x = 0.0f; x < w; x += w / 4.0f)
        p.Fill(Painter::Box(x, 0, 1.5f, h), Paint(0, 0, 0, 0.12f));
    // Windows: rounded, with a sky reflection.
    for (int i = 0; i < 4; ++i) {
        const float x = (static_cast<float>(i) + 0.5f) * w / 4.0f;
        p.Fill(Painter::Box(x - 11, h * 0.36f, 22, 30, 10),
               Painter::Vertical(Paint::Hex(0x9fd3f5), Paint::Hex(0x2a4a6a), h * 0.36f,
                                 h * 0.36f + 30));
        p.Fill(Painter::Outline(Painter::Box(x - 11, h * 0.36f, 22, 30, 10), 2.5f),
               Paint(0.1f, 0.1f, 0.12f, 0.8f));
    }
    icons::Inked(p, emblem, Painter::Solid(livery.accent), 3.0f);
}

Painter::Distance Crescent(const IconFrame& f) {
    return Painter::Subtract(Painter::Circle(f.cx, f.cy, f.half),
                             Painter::Circle(f.X(0.35f), f.Y(-0.2f), f.L(0.85f)));
}

// Soft round puffs, `count` of them, scattered by the seed within the image.
void Puffs(Painter& p, const Paint& paint, int count, float size, uint32_t seed) {
    const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
    for (int i = 0; i < count; ++i) {
        const float u = SmoothNoise(static_cast<float>(i) * 3.1f, 0.5f, seed);
        const float v = SmoothNoise(0.5f, static_cast<float>(i) * 2.3f, seed + 1u);
        const float r = size * (0.6f + 0.5f * SmoothNoise(static_cast<float>(i), 7.7f, seed));
        p.Glow(w * (0.25f + 0.5f * u), h * (0.3f + 0.4f * v), r, paint, 1.6f);
    }
}

// A phone seen from the front, for the gyroscope mode's button; a viewer for the cardboard's.
Painter::Distance Phone(const IconFrame& f) {
    return Painter::Subtract(
        Painter::Box(f.X(-0.45f), f.Y(-0.85f), f.L(0.9f), f.L(1.7f), f.L(0.15f)),
        Painter::Box(f.X(-0.35f), f.Y(-0.65f), f.L(0.7f), f.L(1.2f), f.L(0.05f)));
}

Painter::Distance Viewer(const IconFrame& f) {
    const auto body = Painter::Box(f.X(-0.95f), f.Y(-0.5f), f.L(1.9f), f.L(1.0f), f.L(0.25f));
    const auto lenses = Painter::Union(Painter::Circle(f.X(-0.45f), f.Y(0.0f), f.L(0.26f)),
                                       Painter::Circle(f.X(0.45f), f.Y(0.0f), f.L(0.26f)));
    const auto nose = Painter::Circle(f.X(0.0f), f.Y(0.62f), f.L(0.28f));
    return Painter::Subtract(Painter::Subtract(body, lenses), nose);
}

Painter::Distance Hand(const IconFrame& f) {
    // A pointing finger over a fist.
    const auto finger = Painter::Box(f.X(-0.15f), f.Y(-0.9f), f.L(0.3f), f.L(1.1f), f.L(0.15f));
    const auto fist = Painter::Box(f.X(-0.45f), f.Y(0.0f), f.L(0.95f), f.L(0.8f), f.L(0.3f));
    return Painter::Union(finger, fist);
}

void ModeIcon(Painter& p, const Painter::Distance& shape, const Paint& face) {
    const IconFrame f = IconFrame::Centred(p, 0.92f);
    icons::RoundButton(p, f, face, Paint::Hex(0x1d2340));
    icons::Inked(p, shape, Painter::Solid(Paint::Hex(0xffffff)), 4.0f);
}

std::vector<ImageRecipe> All() {
    return {
        {"flight_livery_skyliner", 256, 256,
         [](Painter& p) {
             const IconFrame f{128, 196, 26};
             Fuselage(p,
                      {Paint::Hex(0xeef2f6), Paint::Hex(0x9aa6b4), Paint::Hex(0x1f5fbf),
                       Paint::Hex(0x7fc4ff)},
                      icons::Star(f), 11u);
         }},
        {"flight_livery_sunset", 256, 256,
         [](Painter& p) {
             const IconFrame f{128, 196, 26};
             Fuselage(p,
                      {Paint::Hex(0xffd27a), Paint::Hex(0xb85a2c), Paint::Hex(0xd9302c),
                       Paint::Hex(0xfff1c2)},
                      icons::Bolt(f), 12u);
         }},
        {"flight_livery_night", 256, 256,
         [](Painter& p) {
             const IconFrame f{128, 196, 26};
             Fuselage(p,
                      {Paint::Hex(0x3b3266), Paint::Hex(0x1a1630), Paint::Hex(0x8d6cff),
                       Paint::Hex(0xffe27a)},
                      Crescent(f), 13u);
         }},
        {"flight_sky", 64, 256,
         [](Painter& p) {
             const float h = static_cast<float>(p.Height());
             p.Shade(Painter::Vertical(Paint::Hex(0x2f6fc0), Paint::Hex(0xcfe6f7), 0.0f, h));
         }},
        {"flight_ground", 256, 256,
         [](Painter& p) {
             // Fields and woods from ten kilometres up: patches of green and ochre.
             p.Shade([](float x, float y) {
                 const float field = SmoothNoise(x * 0.03f, y * 0.03f, 51u);
                 const float detail = SmoothNoise(x * 0.2f, y * 0.2f, 53u) * 0.1f;
                 const Paint a = Paint::Hex(0x4f7a3a), b = Paint::Hex(0xb7a25a);
                 Paint c = Paint::Mix(a, b, field > 0.55f ? 1.0f : field * 0.6f);
                 return Paint(c.r + detail, c.g + detail, c.b + detail * 0.5f, 1.0f);
             });
         }},
        {"flight_cloud", 256, 128,
         [](Painter& p) { Puffs(p, Paint(1, 1, 1, 0.9f), 16, 62.0f, 61u); }},
        {"flight_fire", 64, 64,
         [](Painter& p) {
             p.Glow(32, 32, 32, Paint::Hex(0xff7a1a, 1.0f), 1.1f);
             p.Glow(32, 32, 20, Paint::Hex(0xffe89a, 1.0f), 1.4f);
         }},
        {"flight_smoke", 64, 64,
         [](Painter& p) { Puffs(p, Paint(0.22f, 0.2f, 0.2f, 0.8f), 7, 30.0f, 71u); }},
        {"flight_mode_touch", 256, 256,
         [](Painter& p) { ModeIcon(p, Hand(IconFrame::Centred(p, 0.5f)), Paint::Hex(0x3aa65a)); }},
        {"flight_mode_gyroscope", 256, 256,
         [](Painter& p) { ModeIcon(p, Phone(IconFrame::Centred(p, 0.5f)), Paint::Hex(0x2f7fd9)); }},
        {"flight_mode_cardboard", 256, 256,
         [](Painter& p) {
             ModeIcon(p, Viewer(IconFrame::Centred(p, 0.55f)), Paint::Hex(0xc77a2a));
         }},
        {"flight_start_target", 256, 256,
         [](Painter& p) {
             const IconFrame f = IconFrame::Centred(p, 0.9f);
             p.Fill(Painter::Ring(f.cx, f.cy, f.half * 0.85f, f.L(0.12f)), Paint(1, 1, 1, 0.9f));
             icons::Inked(p, icons::PlayTriangle(IconFrame{f.cx + f.L(0.08f), f.cy, f.L(0.45f)}),
                          Painter::Solid(Paint::Hex(0xffd23a)), 4.0f);
         }},
    };
}

const bool kRegistered = ImageRecipes::Register(All());

}  // namespace
}  // namespace silkline
