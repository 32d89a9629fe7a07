// The web-shooter's images: the webs of each kind, the super-shot gauges, the fire button and
// the full-screen animations of the super shots.

#include <cmath>
#include <string>
#include <vector>

#include "tools/images/Icons.h"
#include "tools/images/ImageRecipes.h"

namespace silkline {
namespace {

constexpr float kPi = 3.14159265358979f;
// Acid divides by this count as well as looping to it, so its growth runs from 0 to 7/8 and stops
// short of 1.
constexpr int kScreenFrames = 8;
// The flashes are soft and fill the screen: a sixth of the reference resolution each way is
// plenty, and a super shot's eight frames then take little memory.
constexpr int kScreenWidth = 180;
constexpr int kScreenHeight = 320;

// The kind goes into the recipe names, as in "screen_acid_03", so changing it renames the images.
struct SuperLook {
    const char* kind;
    Paint light;
    Paint deep;
};

const SuperLook kLightning{"lightning", Paint::Hex(0xbfe8ff), Paint::Hex(0x2a6cff)};
const SuperLook kAcid{"acid", Paint::Hex(0xc8ff6a), Paint::Hex(0x3aa81e)};
const SuperLook kFire{"fire", Paint::Hex(0xffd25a), Paint::Hex(0xe8420c)};

void PaintWeb(Painter& p, const Paint& silk, const Paint& glow, uint32_t seed) {
    const IconFrame f = IconFrame::Centred(p, 0.92f);
    // The default web passes a glow with zero alpha and skips this step. The glow goes down first
    // so that the strands lie over it.
    if (glow.a > 0.0f) p.Glow(f.cx, f.cy, f.half * 1.05f, glow, 1.2f);
    // Both passes share the seed and the counts, so the silk falls exactly on the dark web beneath
    // it. A seed changed in one call alone would pull the two apart.
    icons::Web(p, f, Paint(0.05f, 0.05f, 0.1f, 0.35f), 6.0f, 12, 5, seed);
    icons::Web(p, f, silk, 3.0f, 12, 5, seed);
}

// A jagged bolt from (x0, y0) towards (x1, y1), its kinks drawn from the seed.
void PaintBolt(Painter& p, float x0, float y0, float x1, float y1, uint32_t seed,
               const SuperLook& look, float width) {
    const int steps = 7;
    float px = x0, py = y0;
    // The bolt's direction turned by a quarter, with the same length as the bolt. The two ends
    // must differ, because that length divides below.
    const float nx = -(y1 - y0), ny = x1 - x0;
    const float length = std::hypot(nx, ny);
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / steps;
        // The last step gets no offset, so the bolt ends exactly on (x1, y1).
        const float offset =
            i == steps ? 0.0f
                       : (SmoothNoise(static_cast<float>(i) * 3.1f, 0.0f, seed) - 0.5f) * 0.35f;
        // Kinks are pushed along the unit normal and scale with the bolt: an offset of 0.1 on a
        // bolt 100 long moves the joint by 3.
        const float x = x0 + (x1 - x0) * t + nx / length * offset * length * 0.3f;
        const float y = y0 + (y1 - y0) * t + ny / length * offset * length * 0.3f;
        // The wide, faint halo is laid before the thin core of the same segment, which would
        // otherwise be tinted by it.
        p.Fill(Painter::Segment(px, py, x, y, width * 4.0f), look.deep.WithAlpha(0.35f));
        p.Fill(Painter::Segment(px, py, x, y, width), look.light);
        px = x;
        py = y;
    }
}

// Tinted edges that leave the middle of the screen clear for play.
void PaintVignette(Painter& p, const Paint& colour, float strength) {
    const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
    p.Shade([=](float x, float y) {
        const float dx = std::fabs(x / w - 0.5f) * 2.0f;
        const float dy = std::fabs(y / h - 0.5f) * 2.0f;
        // Cubing keeps the tint near the rim: a pixel halfway from the centre to an edge gets 0.5
        // cubed, or 0.125 of the full strength, and one on the edge gets all of it.
        const float edge = std::pow(std::max(dx, dy), 3.0f);
        return colour.WithAlpha(colour.a * strength * edge);
    });
}

void PaintLightningScreen(Painter& p, int frame) {
    PaintVignette(p, kLightning.deep, 0.75f);
    const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
    // A new seed for each frame makes the bolts jump from frame to frame instead of gliding.
    const uint32_t seed = 100u + static_cast<uint32_t>(frame);
    for (int b = 0; b < 4; ++b) {
        const float side = SmoothNoise(static_cast<float>(b) * 2.3f, 1.0f, seed);
        // Even bolts enter from the left and odd ones from the right. They stop at 30% and 70% of
        // the width, x = 54 and 126 of 180, which leaves the middle open.
        const bool left = b % 2 == 0;
        const float startY = h * (0.08f + 0.84f * side);
        const float endX = left ? w * 0.3f : w * 0.7f;
        const float endY =
            startY + h * (SmoothNoise(static_cast<float>(b), 4.0f, seed) - 0.5f) * 0.3f;
        // Multiplying by 7 keeps the seeds of neighbouring frames apart: frame 0 uses 700 to 703
        // and frame 1 uses 707 to 710. More than seven bolts would start to share them.
        PaintBolt(p, left ? 0.0f : w, startY, endX, endY, seed * 7u + static_cast<uint32_t>(b),
                  kLightning, 2.5f);
    }
    // Frames 0, 3 and 6 get a pale wash over everything drawn so far.
    if (frame % 3 == 0) p.Shade([](float, float) { return Paint(0.75f, 0.88f, 1.0f, 0.12f); });
}

void PaintAcidScreen(Painter& p, int frame) {
    PaintVignette(p, kAcid.deep, 0.7f);
    const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
    const float grow = static_cast<float>(frame) / kScreenFrames;
    for (int d = 0; d < 9; ++d) {
        // Nine drips spread evenly from 5% to 95% of the width, which is x = 9 to 171 at 180 wide.
        const float x = w * (0.05f + 0.9f * static_cast<float>(d) / 8.0f);
        // The seed is fixed, unlike the lightning's, so a drip keeps its place and character while
        // only its growth changes between frames.
        const float base = SmoothNoise(static_cast<float>(d) * 1.9f, 2.0f, 7u);
        // Growth scales the length from 0.6 at frame 0 to 1.125 at frame 7. With a base of 0.5 and
        // a height of 320, that is about 33 growing to 61 pixels.
        const float length = h * (0.06f + 0.22f * base) * (0.6f + 0.6f * grow);
        const float width = 10.0f + 10.0f * base;
        // The box starts above the image, which hides its rounded top, and ends at y = length,
        // where the circle adds the heavy tip.
        Painter::Distance drip = Painter::Union(
            Painter::Box(x - width * 0.5f, -width, width, length + width, width * 0.5f),
            Painter::Circle(x, length, width * 0.75f));
        icons::Inked(p, drip, Painter::Vertical(kAcid.deep, kAcid.light, 0.0f, length), 2.0f,
                     Paint::Hex(0x1d4a0c, 0.8f));
        // A drop that has broken off and falls.
        const float fall = std::fmod(grow + base, 1.0f);
        p.Fill(Painter::Circle(x, length + fall * h * 0.4f + width, width * 0.45f),
               kAcid.light.WithAlpha(0.9f));
    }
    // The strip the drips hang from.
    p.Fill(Painter::Box(-10.0f, -10.0f, w + 20.0f, 22.0f, 10.0f),
           Painter::Vertical(kAcid.deep, kAcid.light, 0.0f, 12.0f));
}

void PaintFireScreen(Painter& p, int frame) {
    PaintVignette(p, kFire.deep, 0.8f);
    const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
    const float scroll = static_cast<float>(frame) * 0.9f;
    p.Shade([=](float x, float y) {
        // Flames rise from the bottom edge, licking up by noise that scrolls upwards.
        const float fromBottom = (h - y) / h;
        // Adding the scroll to y moves the pattern up, by 0.9 / 5 = 18% of the height per frame
        // for the coarse layer and about 14% for the fine one. The differing speeds make the
        // flames change shape as they rise. The weights sum to 1.
        const float n = SmoothNoise(x / w * 7.0f, y / h * 5.0f + scroll, 3u) * 0.6f +
                        SmoothNoise(x / w * 15.0f, y / h * 11.0f + scroll * 1.7f, 9u) * 0.4f;
        // Flames stand taller at the sides: this adds nothing in the centre, 0.055 halfway out and
        // 0.22 at the edge.
        const float sides = std::pow(std::fabs(x / w - 0.5f) * 2.0f, 2.0f) * 0.22f;
        const float height = 0.1f + n * 0.2f + sides;
        // Heat is 1 at the bottom edge and 0 at the flame's tip. For a flame 0.3 high, a pixel
        // 0.15 up has heat 0.5, so its colour is 80% of the way to light and it is fully opaque.
        const float heat = 1.0f - fromBottom / height;
        // Above the tip nothing is painted, so the vignette shows through.
        if (heat <= 0.0f) return Paint(0, 0, 0, 0);
        const Paint colour = Paint::Mix(kFire.deep, kFire.light, std::min(1.0f, heat * 1.6f));
        return colour.WithAlpha(std::min(1.0f, heat * 2.5f));
    });
}

void PaintGauge(Painter& p, const SuperLook& look, Painter::Distance (*icon)(const IconFrame&)) {
    const IconFrame f = IconFrame::Centred(p, 0.9f);
    icons::RoundButton(p, f, look.deep, Paint::Mix(look.deep, Paint(0, 0, 0, 1), 0.45f));
    IconFrame inner{f.cx, f.cy, f.half * 0.55f};
    icons::Inked(p, icon(inner),
                 Painter::Vertical(Paint(1, 1, 1, 1), look.light, f.Y(-0.5f), f.Y(0.5f)),
                 f.L(0.06f));
}

// A darker, quieter copy that stands behind the charging gauge.
void PaintGaugeEmpty(Painter& p, const SuperLook& look,
                     Painter::Distance (*icon)(const IconFrame&)) {
    // The 0.9 here and the 0.55 below match PaintGauge, so that the two images line up when
    // stacked. Change them in both places together.
    const IconFrame f = IconFrame::Centred(p, 0.9f);
    const Paint dim = Paint::Mix(look.deep, Paint(0.12f, 0.12f, 0.16f, 1.0f), 0.7f);
    icons::RoundButton(p, f, dim, Paint(0.08f, 0.08f, 0.1f, 1.0f));
    IconFrame inner{f.cx, f.cy, f.half * 0.55f};
    p.Fill(icon(inner), Paint(1, 1, 1, 0.22f));
}

std::vector<ImageRecipe> Screens(const SuperLook& look, void (*paint)(Painter&, int)) {
    std::vector<ImageRecipe> recipes;
    for (int frame = 0; frame < kScreenFrames; ++frame) {
        // Pads to two digits, "00" to "07". The subtraction is unsigned, so a three-digit frame
        // would wrap to a huge count; keep the frames at 100 or fewer.
        std::string number = std::to_string(frame);
        // The painter captures the function and the frame by value, because it runs after this
        // loop has ended.
        recipes.push_back({std::string("screen_") + look.kind + "_" +
                               std::string(2 - number.size(), '0') + number,
                           kScreenWidth, kScreenHeight,
                           [paint, frame](Painter& p) { paint(p, frame); }});
    }
    return recipes;
}

std::vector<ImageRecipe> All() {
    std::vector<ImageRecipe> recipes = {
        {"web_default", 256, 256,
         [](Painter& p) { PaintWeb(p, Paint(0.97f, 0.98f, 1.0f, 1.0f), Paint(0, 0, 0, 0), 1u); }},
        {"web_lightning", 256, 256,
         [](Painter& p) {
             PaintWeb(p, kLightning.light, kLightning.deep.WithAlpha(0.55f), 2u);
             const IconFrame f = IconFrame::Centred(p, 0.9f);
             for (int i = 0; i < 3; ++i) {
                 // Steps of 2.1 radians, close to a third of a turn, send the three bolts from the
                 // centre in well separated directions.
                 const float a = static_cast<float>(i) * 2.1f + 0.4f;
                 PaintBolt(p, f.cx, f.cy, f.X(std::cos(a)), f.Y(std::sin(a)), 40u + i, kLightning,
                           2.0f);
             }
         }},
        {"web_acid", 256, 256,
         [](Painter& p) {
             PaintWeb(p, kAcid.light, kAcid.deep.WithAlpha(0.5f), 3u);
             const IconFrame f = IconFrame::Centred(p, 0.9f);
             for (int i = 0; i < 7; ++i) {
                 // Seven steps of 0.9 make 6.3 radians, just about a full turn, so the drops space
                 // out evenly without a visible gap.
                 const float a = static_cast<float>(i) * 0.9f;
                 IconFrame drop{f.X(std::cos(a) * 0.6f), f.Y(std::sin(a) * 0.6f), f.half * 0.1f};
                 icons::Inked(p, icons::Drop(drop), Painter::Solid(kAcid.light), 1.5f,
                              Paint::Hex(0x1d4a0c));
             }
         }},
        {"web_fire", 256, 256,
         [](Painter& p) {
             PaintWeb(p, kFire.light, kFire.deep.WithAlpha(0.6f), 4u);
             const IconFrame f = IconFrame::Centred(p, 0.9f);
             for (int i = 0; i < 6; ++i) {
                 // Six steps of 60 degrees close the circle exactly; the 0.3 only turns the whole
                 // ring.
                 const float a = static_cast<float>(i) * kPi / 3.0f + 0.3f;
                 IconFrame flame{f.X(std::cos(a) * 0.75f), f.Y(std::sin(a) * 0.75f),
                                 f.half * 0.16f};
                 icons::Inked(p, icons::Flame(flame),
                              Painter::Vertical(kFire.light, kFire.deep, flame.Y(-1), flame.Y(1)),
                              1.5f, Paint::Hex(0x5a1204));
             }
         }},
        {"gauge_lightning", 256, 256, [](Painter& p) { PaintGauge(p, kLightning, icons::Bolt); }},
        {"gauge_acid", 256, 256, [](Painter& p) { PaintGauge(p, kAcid, icons::Drop); }},
        {"gauge_fire", 256, 256, [](Painter& p) { PaintGauge(p, kFire, icons::Flame); }},
        {"gauge_lightning_empty", 256, 256,
         [](Painter& p) { PaintGaugeEmpty(p, kLightning, icons::Bolt); }},
        {"gauge_acid_empty", 256, 256, [](Painter& p) { PaintGaugeEmpty(p, kAcid, icons::Drop); }},
        {"gauge_fire_empty", 256, 256, [](Painter& p) { PaintGaugeEmpty(p, kFire, icons::Flame); }},
        {"gauge_ring", 256, 256,
         [](Painter& p) {
             const IconFrame f = IconFrame::Centred(p, 0.98f);
             p.Fill(Painter::Ring(f.cx, f.cy, f.L(0.93f), f.L(0.1f)),
                    Painter::Vertical(Paint(1, 1, 1, 1), Paint(0.85f, 0.9f, 1.0f, 1.0f), f.Y(-1.0f),
                                      f.Y(1.0f)));
         }},
        {"score_plate", 256, 160,
         [](Painter& p) {
             // The score stands over whatever the level shows behind it: a dark plate in the
             // balance bar's style keeps it readable against a lit facade.
             p.Fill(Painter::Box(8, 8, 240, 144, 36), Paint(0, 0, 0, 0.45f));
             p.Fill(Painter::Outline(Painter::Box(8, 8, 240, 144, 36), 4.0f),
                    Paint(1, 1, 1, 0.25f));
         }},
        {"button_shoot", 256, 256,
         [](Painter& p) {
             const IconFrame f = IconFrame::Centred(p, 0.9f);
             icons::RoundButton(p, f, Paint::Hex(0xd8232a), Paint::Hex(0x6e0d12));
             IconFrame web{f.cx, f.cy, f.half * 0.62f};
             icons::Web(p, web, Paint(1, 1, 1, 0.95f), 5.0f, 8, 3, 5u);
         }},
    };
    // The painter is chosen by the address of the look, and whatever is neither lightning nor acid
    // gets fire. A further look needs its own branch here as well as a place in the list.
    for (auto* family : {&kLightning, &kAcid, &kFire}) {
        auto paint = family == &kLightning ? PaintLightningScreen
                     : family == &kAcid    ? PaintAcidScreen
                                           : PaintFireScreen;
        // The returned vector lives until the loop ends, so its recipes can be moved out rather
        // than copied.
        for (ImageRecipe& recipe : Screens(*family, paint))
            recipes.push_back(std::move(recipe));
    }
    return recipes;
}

// Initialising this constant is what registers the images. It must stay below the looks, since
// globals in one file are initialised from top to bottom and All reads their kinds.
const bool kRegistered = ImageRecipes::Register(All());

}  // namespace
}  // namespace silkline
