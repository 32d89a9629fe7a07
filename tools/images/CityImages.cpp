// The web swing's city: pavements and verges, the bandits' clothes (plain and caught in a web),
// loose crates and bins, cars, the subway's signs, and the swing's own controls.

#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/images/Icons.h"
#include "tools/images/ImageRecipes.h"

namespace silkline {
namespace {

// Strands of web thrown over a picture: a few long, slightly sagging threads across it and a
// knot of rings where they meet, so that a caught bandit reads as caught from across a street.
void Webbed(Painter& p, uint32_t seed) {
    const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
    const Paint silk(0.96f, 0.97f, 1.0f, 0.92f);
    icons::Web(p, IconFrame{w * 0.5f, h * 0.45f, std::min(w, h) * 0.55f}, silk, 2.2f, 10, 4, seed);
    for (int i = 0; i < 6; ++i) {
        const float t = static_cast<float>(i) / 5.0f;
        // One sag serves both halves of a thread. The middle also hangs 0.02 of the height below
        // the ends, so on a 128-pixel picture the lowest thread's middle is at 117.8 plus its sag,
        // and leaves the picture once the sag passes about 10.
        const float sag = 8.0f + 10.0f * SmoothNoise(t * 3.0f, 0.5f, seed);
        p.Fill(Painter::Segment(0.0f, h * (0.1f + 0.8f * t), w * 0.5f, h * (0.12f + 0.8f * t) + sag,
                                1.6f),
               silk);
        // The second half starts at the very point where the first one ended; the two expressions
        // have to change together or the thread breaks in the middle.
        p.Fill(Painter::Segment(w * 0.5f, h * (0.12f + 0.8f * t) + sag, w, h * (0.1f + 0.8f * t),
                                1.6f),
               silk);
    }
}

// A striped jacket: dark cloth with a zip down the middle and the bandits' red stripes.
void Jacket(Painter& p) {
    p.Shade([](float x, float y) {
        const float n = SmoothNoise(x * 0.3f, y * 0.3f, 81u) * 0.06f;
        const bool stripe = std::fmod(y, 40.0f) < 9.0f;
        const Paint cloth = stripe ? Paint::Hex(0xb3262c) : Paint::Hex(0x24262e);
        return Paint(cloth.r + n, cloth.g + n, cloth.b + n, 1.0f);
    });
    const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
    p.Fill(Painter::Box(w * 0.5f - 2.0f, 0.0f, 4.0f, h), Paint::Hex(0xb9bcc4));
}

// Worn jeans: blue twill with a seam.
void Trousers(Painter& p) {
    p.Shade([](float x, float y) {
        // x + y is the same along a slanting line, so the threads run diagonally: (4, 3) gives 7,
        // which wraps to 1 and is lighter, while (2, 2) gives 4 and stays plain.
        const float twill = std::fmod(x + y, 6.0f) < 3.0f ? 0.03f : 0.0f;
        const float n = SmoothNoise(x * 0.2f, y * 0.2f, 91u) * 0.1f;
        return Paint(0.18f + n + twill, 0.26f + n + twill, 0.45f + n + twill, 1.0f);
    });
    const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
    p.Fill(Painter::Box(w * 0.5f - 1.5f, 0.0f, 3.0f, h), Paint::Hex(0xc9a24a, 0.8f));
}

// Planks of a wooden crate with its frame and a stencilled mark.
void Crate(Painter& p) {
    const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
    p.Shade([h](float x, float y) {
        const float plank = std::floor(y / (h / 5.0f));
        // The noise is sampled slowly along x and fast along y, which draws the grain lengthways;
        // the jump of 7 per plank keeps streaks from carrying on into the next board.
        const float grain = SmoothNoise(x * 0.05f, y * 0.6f + plank * 7.0f, 101u) * 0.12f;
        const bool gap = std::fmod(y, h / 5.0f) < 2.0f;
        const Paint wood = Paint::Hex(0xb07a44);
        // A gap replaces the grain instead of adding to it, so the joints are evenly dark;
        // elsewhere planks 1 and 3, counting from 0, are 0.06 darker than their neighbours.
        const float v = gap ? -0.25f : grain - 0.06f * std::fmod(plank, 2.0f);
        return Paint(wood.r + v, wood.g + v, wood.b + v * 0.7f, 1.0f);
    });
    const Paint frame = Paint::Hex(0x7a5028);
    p.Fill(Painter::Outline(Painter::Box(6, 6, w - 12, h - 12), 12.0f), frame);
    p.Fill(Painter::Segment(10, 10, w - 10, h - 10, 10.0f), frame);
    icons::Inked(p, icons::Cross(IconFrame{w * 0.5f, h * 0.5f, w * 0.14f}, 0.22f),
                 Painter::Solid(Paint::Hex(0x3a2a1a, 0.8f)), 0.0f, Paint(0, 0, 0, 0));
}

// A dented green bin: ribbed metal.
void Bin(Painter& p) {
    p.Shade([](float x, float y) {
        // The sine is moved from -1..1 to 0..1, so the ribs only lighten the metal. One rib takes
        // 2 pi / 0.35, about 18 pixels, which gives some three and a half across a 64-pixel
        // picture.
        const float rib = 0.5f + 0.5f * std::sin(x * 0.35f);
        const float n = SmoothNoise(x * 0.1f, y * 0.1f, 111u) * 0.08f;
        const Paint metal = Paint::Hex(0x2f6b45);
        const float v = 0.08f * rib + n;
        return Paint(metal.r + v, metal.g + v, metal.b + v, 1.0f);
    });
}

// A car's paint with a door seam and a highlight.
void CarPaint(Painter& p, const Paint& paint) {
    const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
    p.Shade(Painter::Vertical(Paint::Mix(paint, Paint(1, 1, 1, 1), 0.25f), paint, 0.0f, h));
    p.Fill(Painter::Box(w * 0.48f, h * 0.1f, 2.0f, h * 0.8f),
           Paint::Mix(paint, Paint(0, 0, 0), 0.5f));
    p.Fill(Painter::Box(0.0f, h * 0.2f, w, 3.0f), Paint(1, 1, 1, 0.35f));
}

// A button face with a picture on it, in the swing's colours.
void SwingButton(Painter& p, const Painter::Distance& shape, const Paint& face) {
    // This frame only places the disc. The shape comes in already laid out in picture pixels, so a
    // caller has to build it from a frame of the same 0.9 scale, as swing_entry does, to keep the
    // two aligned.
    const IconFrame f = IconFrame::Centred(p, 0.9f);
    icons::RoundButton(p, f, face, Paint::Hex(0x1d2340));
    icons::Inked(p, shape, Painter::Solid(Paint::Hex(0xffffff)), 4.0f);
}

// Each recipe pairs a name and a pixel size with the function that paints it, and these functions
// capture nothing. Pictures such as bandit_face, subway_sign and swing_crosshair use fixed pixel
// coordinates, so a new size in the recipe needs new numbers in its painter too.
std::vector<ImageRecipe> All() {
    return {
        {"city_pavement", 128, 128,
         [](Painter& p) {
             p.Shade([](float x, float y) {
                 // Joints fall every 32 pixels both ways, and 128 is four times 32, so the slab
                 // grid carries on unbroken when the picture is laid side by side.
                 const bool joint = std::fmod(x, 32.0f) < 1.5f || std::fmod(y, 32.0f) < 1.5f;
                 const float n = SmoothNoise(x * 0.25f, y * 0.25f, 121u) * 0.07f;
                 const float v = (joint ? 0.42f : 0.6f) + n;
                 return Paint(v, v * 0.98f, v * 0.94f, 1.0f);
             });
         }},
        {"city_grass", 128, 128,
         [](Painter& p) {
             p.Shade([](float x, float y) {
                 const float n = SmoothNoise(x * 0.12f, y * 0.12f, 131u);
                 const float blade = SmoothNoise(x * 0.9f, y * 0.9f, 133u) * 0.08f;
                 return Paint::Mix(Paint(0.22f + blade, 0.42f + blade, 0.18f, 1.0f),
                                   Paint(0.34f, 0.5f + blade, 0.22f, 1.0f), n);
             });
         }},
        {"bandit_jacket", 128, 128, [](Painter& p) { Jacket(p); }},
        {"bandit_jacket_caught", 128, 128,
         [](Painter& p) {
             // The cloth has to come first, because its shade covers the whole picture and would
             // wipe out the web. Sharing Jacket keeps the plain and the caught clothes alike.
             Jacket(p);
             Webbed(p, 141u);
         }},
        {"bandit_trousers", 128, 128, [](Painter& p) { Trousers(p); }},
        {"bandit_trousers_caught", 128, 128,
         [](Painter& p) {
             Trousers(p);
             Webbed(p, 143u);
         }},
        {"bandit_face", 128, 128,
         [](Painter& p) {
             // Skin with the bandit's black eye mask.
             p.Clear(Paint::Hex(0xe0a985));
             p.Fill(Painter::Box(8, 38, 112, 30, 14.0f), Paint::Hex(0x15151a));
             p.Fill(Painter::Circle(44, 53, 7), Paint::Hex(0xf4f4f4));
             p.Fill(Painter::Circle(84, 53, 7), Paint::Hex(0xf4f4f4));
         }},
        {"crate_wood", 128, 128, [](Painter& p) { Crate(p); }},
        {"bin_metal", 64, 64, [](Painter& p) { Bin(p); }},
        {"car_red", 64, 64, [](Painter& p) { CarPaint(p, Paint::Hex(0xc8322d)); }},
        {"car_yellow", 64, 64, [](Painter& p) { CarPaint(p, Paint::Hex(0xf0b429)); }},
        {"subway_sign", 256, 128,
         [](Painter& p) {
             icons::Panel(p, Paint::Hex(0x1f5fbf), Paint::Hex(0x123a7a), Paint::Hex(0xffffff),
                          18.0f, 6.0f);
             // A bold "M" of three strokes.
             const Paint ink = Paint::Hex(0xffffff);
             // Every stroke starts where the one before it ended, and the points mirror each other
             // about x = 128 (70 with 186, 90 with 166); move them in pairs to keep the letter
             // even.
             p.Fill(Painter::Segment(70, 100, 90, 28, 14.0f), ink);
             p.Fill(Painter::Segment(90, 28, 128, 80, 14.0f), ink);
             p.Fill(Painter::Segment(128, 80, 166, 28, 14.0f), ink);
             p.Fill(Painter::Segment(166, 28, 186, 100, 14.0f), ink);
         }},
        {"billboard", 256, 128,
         [](Painter& p) {
             icons::Panel(p, Paint::Hex(0xffd84a), Paint::Hex(0xff8a2a), Paint::Hex(0x2a1a10),
                          10.0f, 5.0f);
             icons::Coin(p, IconFrame{64, 64, 40});
             for (int i = 0; i < 3; ++i)
                 p.Fill(Painter::Box(124, 34.0f + 22.0f * static_cast<float>(i), 104, 12, 6.0f),
                        Paint::Hex(0x2a1a10, 0.85f));
         }},
        {"fog_zone", 16, 16, [](Painter& p) { p.Clear(Paint(0.8f, 0.85f, 0.95f, 0.25f)); }},
        {"swing_fire", 256, 256,
         [](Painter& p) {
             const IconFrame f = IconFrame::Centred(p, 0.9f);
             icons::RoundButton(p, f, Paint::Hex(0xd93a3a), Paint::Hex(0x1d2340));
             icons::Web(p, IconFrame{f.cx, f.cy, f.L(0.6f)}, Paint(1, 1, 1, 0.95f), 4.0f, 8, 3,
                        151u);
         }},
        {"swing_crosshair", 128, 128,
         [](Painter& p) {
             // White with a dark edge, so that it reads on the sky and on a wall alike.
             const Paint line(1, 1, 1, 0.95f), edge(0.05f, 0.05f, 0.1f, 0.6f);
             // The whole sight is drawn dark at width 9 and then white at width 5, which leaves 2
             // dark pixels on either side. Finishing the strokes one by one would lay an arm's
             // dark edge over the white ring, since the two meet.
             for (int pass = 0; pass < 2; ++pass) {
                 const float w = pass == 0 ? 9.0f : 5.0f;
                 const Paint& paint = pass == 0 ? edge : line;
                 p.Fill(Painter::Ring(64, 64, 22, w), paint);
                 p.Fill(Painter::Segment(64, 14, 64, 38, w), paint);
                 p.Fill(Painter::Segment(64, 90, 64, 114, w), paint);
                 p.Fill(Painter::Segment(14, 64, 38, 64, w), paint);
                 p.Fill(Painter::Segment(90, 64, 114, 64, w), paint);
             }
             p.Fill(Painter::Circle(64, 64, 3), line);
         }},
        {"swing_move", 256, 128,
         [](Painter& p) {
             // The viewer's walk control: a green plate with an arrow ahead.
             icons::Panel(p, Paint::Hex(0x4fd06a, 0.9f), Paint::Hex(0x2a8a3e, 0.9f),
                          Paint::Hex(0xffffff, 0.9f), 24.0f, 6.0f);
             icons::Inked(
                 p,
                 Painter::Polygon({128, 20, 178, 70, 148, 70, 148, 108, 108, 108, 108, 70, 78, 70}),
                 Painter::Solid(Paint::Hex(0xffffff)), 4.0f);
         }},
        {"swing_entry", 256, 256,
         [](Painter& p) {
             const IconFrame f = IconFrame::Centred(p, 0.9f);
             // The figure's frame reaches up to 0.1 - 0.55 = -0.45, which is where the web below
             // is centred; so the web spreads around the figure's top and has to be drawn after it
             // to lie over it.
             SwingButton(p, icons::Figure(IconFrame{f.cx, f.cy + f.L(0.1f), f.L(0.55f)}),
                         Paint::Hex(0xc0392b));
             icons::Web(p, IconFrame{f.cx, f.cy - f.L(0.45f), f.L(0.35f)}, Paint(1, 1, 1, 0.9f),
                        3.0f, 8, 2, 153u);
         }},
    };
}

// Only the initialiser matters: building this constant registers the recipes as the program
// starts, with no call from elsewhere. The unnamed namespace lets the other image files use the
// same names.
const bool kRegistered = ImageRecipes::Register(All());

}  // namespace
}  // namespace silkline
