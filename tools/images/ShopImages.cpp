// The shop's images: the panel, the carousel's web-shooters and their lock, the arrows, the
// category buttons and submenu, and one pair of icons per level of every category (bright while
// the level can be bought, grey once it is locked or owned).

#include <cmath>
#include <string>
#include <vector>

#include "tools/images/Icons.h"
#include "tools/images/ImageRecipes.h"

namespace silkline {
namespace {

constexpr float kPi = 3.14159265358979f;
const Paint kInk(0.08f, 0.06f, 0.12f, 1.0f);
const Paint kWhite(1, 1, 1, 1);
const Paint kGold = Paint::Hex(0xf6c13b);
const Paint kSilk = Paint::Hex(0xf4f6ff);

// ---------------------------------------------------------------- shapes

Painter::Distance Chevron(const IconFrame& f, bool pointsRight) {
    // Mirrors only the x values, so both arrows have the same proportions: the tip is at 0.4 or at
    // -0.4.
    const float s = pointsRight ? 1.0f : -1.0f;
    return Painter::Union(
        Painter::Segment(f.X(-0.35f * s), f.Y(-0.75f), f.X(0.4f * s), f.Y(0.0f), f.L(0.26f)),
        Painter::Segment(f.X(0.4f * s), f.Y(0.0f), f.X(-0.35f * s), f.Y(0.75f), f.L(0.26f)));
}

Painter::Distance Check(const IconFrame& f) {
    // Both strokes share the point (-0.12, 0.45), and their round ends fill the corner there.
    return Painter::Union(
        Painter::Segment(f.X(-0.55f), f.Y(0.0f), f.X(-0.12f), f.Y(0.45f), f.L(0.22f)),
        Painter::Segment(f.X(-0.12f), f.Y(0.45f), f.X(0.6f), f.Y(-0.5f), f.L(0.22f)));
}

// A web-shooter on the wrist: the band, the cartridge and the nozzle, seen from above.
Painter::Distance Shooter(const IconFrame& f) {
    Painter::Distance band =
        Painter::Box(f.X(-0.9f), f.Y(-0.32f), f.L(1.8f), f.L(0.64f), f.L(0.3f));
    Painter::Distance body =
        Painter::Box(f.X(-0.45f), f.Y(-0.55f), f.L(0.9f), f.L(1.1f), f.L(0.22f));
    // The nozzle runs from -0.95 to -0.45 and the body starts at -0.55, so they overlap and the
    // union has no gap.
    Painter::Distance nozzle =
        Painter::Box(f.X(-0.12f), f.Y(-0.95f), f.L(0.24f), f.L(0.5f), f.L(0.08f));
    return Painter::Union(Painter::Union(band, body), nozzle);
}

// ---------------------------------------------------------------- pieces

// The carousel's card of one web-shooter.
void ShooterCard(Painter& p, const Paint& metal, const Paint& trim, const Paint& sky) {
    const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
    // The shadow has the card's size but sits 6 pixels lower, so at a height of 256 it shows as a
    // strip from 248 to 254. It must be painted before the card.
    p.Fill(Painter::Box(6, 12, w - 12, h - 14, 36), Paint(0, 0, 0, 0.45f));
    p.Fill(Painter::Box(6, 6, w - 12, h - 14, 36), Paint::Hex(0xf4f1ea));
    // Inset 10 pixels from the card on each side, which leaves the pale card visible as a frame.
    p.Fill(Painter::Box(16, 16, w - 32, h - 34, 28),
           Painter::Radial(Paint::Mix(sky, kWhite, 0.35f), sky, w * 0.5f, h * 0.35f, w * 0.7f));
    icons::Web(p, {w * 0.5f, h * 0.45f, w * 0.42f}, kSilk.WithAlpha(0.35f), 1.6f, 12, 4, 7u);
    // In a 256 pixel image the centre is at y 133 and the half-size is 87, so the nozzle's top is
    // near y 50. That leaves room for the thread, which runs from f.Y(-1), about the edge of the
    // ink, up to y 22.
    const IconFrame f{w * 0.5f, h * 0.52f, w * 0.34f};
    icons::Inked(p, Shooter(f),
                 Painter::Vertical(Paint::Mix(metal, kWhite, 0.35f), metal, f.Y(-1), f.Y(1)),
                 f.L(0.06f), kInk);
    // Painted after the inked body, so this disc gets no outline of its own.
    p.Fill(Painter::Circle(f.cx, f.cy, f.L(0.24f)), trim);
    p.Fill(Painter::Circle(f.X(-0.06f), f.Y(-0.06f), f.L(0.08f)), kWhite.WithAlpha(0.7f));
    // A web shot out of the nozzle.
    p.Fill(Painter::Segment(f.cx, f.Y(-1.0f), f.cx, 22.0f, 3.0f), kSilk.WithAlpha(0.85f));
}

// A level's picture: a round badge with the category's symbol and one pip per level. The grey
// one stands for a level that is locked or done; a symbol that is the level itself (a colour)
// keeps its own look on it.
void LevelBadge(Painter& p, const Paint& face, const Paint& rim, const Painter::Distance& symbol,
                const Paint& symbolFill, int level, bool on, bool symbolKeepsColour = false) {
    // LevelIcons builds its symbols from the same frame, Centred with 0.9. Change one without the
    // other and symbols no longer sit right on the badge.
    const IconFrame f = IconFrame::Centred(p, 0.9f);
    const Paint grey(0.42f, 0.43f, 0.48f, 1.0f);
    icons::RoundButton(p, f, on ? face : grey, on ? rim : Paint::Hex(0x26272c));
    // An empty function means no symbol. The test is needed because calling an empty std::function
    // throws; the Reach icons pass nullptr and paint their web afterwards.
    if (symbol) {
        const Paint fill = on || symbolKeepsColour ? symbolFill : Paint(0.7f, 0.7f, 0.74f, 1.0f);
        icons::Inked(p, symbol, Painter::Solid(fill), f.L(0.05f), kInk);
    }
    // Levels count from zero, so level 0 shows one pip.
    const int pips = level + 1;
    const float spacing = f.L(0.22f);
    // Centres the row: three pips sit at -0.22, 0 and 0.22 of the half-size. Five end at 0.44 plus
    // their radius of 0.09, and at this height the face is about 0.53 wide on each side, so more
    // wouldn't fit.
    const float left = f.cx - spacing * static_cast<float>(pips - 1) * 0.5f;
    for (int i = 0; i < pips; ++i) {
        const float x = left + spacing * static_cast<float>(i);
        // A larger ink dot under each pip leaves a thin dark outline round it.
        p.Fill(Painter::Circle(x, f.Y(0.68f), f.L(0.09f)), kInk);
        p.Fill(Painter::Circle(x, f.Y(0.68f), f.L(0.06f)), on ? kGold : Paint(0.8f, 0.8f, 0.82f));
    }
}

// The colours a player can give the webs.
const Paint kColours[] = {Paint::Hex(0xf4f6ff), Paint::Hex(0xe0303a), Paint::Hex(0x2f8cff),
                          Paint::Hex(0x3ed06a)};

// Makes 26 recipes: thirteen levels, each on and off, with names such as shop_Power_0_on. The
// lambdas capture level and on by value because they run long after these loops have ended.
std::vector<ImageRecipe> LevelIcons() {
    std::vector<ImageRecipe> recipes;
    for (const bool on : {true, false}) {
        const char* state = on ? "on" : "off";
        for (int level = 0; level < 5; ++level) {
            recipes.push_back({"shop_Power_" + std::to_string(level) + "_" + state, 160, 160,
                               [level, on](Painter& p) {
                                   // The symbol's centre is raised to -0.12 and its frame halved,
                                   // so it ends at 0.38 and stays clear of the pips.
                                   const IconFrame f = IconFrame::Centred(p, 0.9f);
                                   LevelBadge(p, Paint::Hex(0xe8a514), Paint::Hex(0x7a4a05),
                                              icons::Bolt({f.cx, f.Y(-0.12f), f.half * 0.5f}),
                                              Paint::Hex(0xfff3b0), level, on);
                               }});
        }
        for (int level = 0; level < 4; ++level) {
            recipes.push_back({"shop_Reach_" + std::to_string(level) + "_" + state, 160, 160,
                               [level, on](Painter& p) {
                                   const IconFrame f = IconFrame::Centred(p, 0.9f);
                                   LevelBadge(p, Paint::Hex(0x3a7be0), Paint::Hex(0x13306a),
                                              nullptr, kWhite, level, on);
                                   // The web grows with the level.
                                   const float size = 0.3f + 0.1f * static_cast<float>(level);
                                   // Painted after the badge so that it lies on the face. At level
                                   // 3 the half-size is 0.6 and the web ends at 0.48, above the
                                   // pips, which begin at 0.59. The seed gives each level its own
                                   // web, the same for on and off.
                                   icons::Web(p, {f.cx, f.Y(-0.12f), f.half * size},
                                              on ? kSilk : Paint(0.75f, 0.75f, 0.78f), 2.0f, 8, 3,
                                              static_cast<uint32_t>(level + 3));
                               }});
        }
        // The level is also the index into kColours, so this count must not exceed the number of
        // colours there. The final true keeps the drop's colour on the grey badge, since the
        // colour is what tells the levels apart.
        for (int level = 0; level < 4; ++level) {
            recipes.push_back({"shop_Colour_" + std::to_string(level) + "_" + state, 160, 160,
                               [level, on](Painter& p) {
                                   const IconFrame f = IconFrame::Centred(p, 0.9f);
                                   LevelBadge(p, Paint::Hex(0x7a3fd0), Paint::Hex(0x30145a),
                                              icons::Drop({f.cx, f.Y(-0.12f), f.half * 0.48f}),
                                              kColours[level], level, on, true);
                               }});
        }
    }
    return recipes;
}

std::vector<ImageRecipe> All() {
    std::vector<ImageRecipe> recipes = {
        {"shop_panel", 540, 960,
         [](Painter& p) {
             const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
             // The box ends exactly at the image's edges. The outermost pixel centres are half a
             // pixel inside, which is full coverage, so the panel has no soft border.
             p.Fill(Painter::Box(0, 0, w, h),
                    Painter::Vertical(Paint::Hex(0x24305a), Paint::Hex(0x0f1326), 0, h));
             // The centre is near the top right corner and the half-size is 324 pixels, so much of
             // the web falls outside and is clipped. It comes before the title bar, which
             // therefore darkens it.
             icons::Web(p, {w * 0.92f, h * 0.04f, w * 0.6f}, kSilk.WithAlpha(0.08f), 1.5f, 14, 6,
                        5u);
             // The title bar.
             p.Fill(Painter::Box(0, 0, w, 88), Paint(0, 0, 0, 0.35f));
             p.Fill(Painter::Box(0, 86, w, 3), kGold.WithAlpha(0.8f));
         }},
        {"button_back", 128, 128,
         [](Painter& p) {
             const IconFrame f = IconFrame::Centred(p, 0.85f);
             icons::RoundButton(p, f, Paint::Hex(0x3a7be0), Paint::Hex(0x13306a));
             // The arrow's own frame has half the button's half-size, and its stroke shrinks with
             // it.
             p.Fill(Chevron({f.X(-0.08f), f.cy, f.half * 0.5f}, false), kWhite);
         }},
        {"button_left", 128, 192,
         [](Painter& p) {
             // The width is the shorter side, so the half-size is 57.6. With its outline the arrow
             // is about 109 of the 192 pixels tall, and the rest stays transparent.
             const IconFrame f = IconFrame::Centred(p, 0.9f);
             icons::Inked(p, Chevron(f, false), Painter::Solid(kWhite), 4.0f, kInk);
         }},
        {"button_right", 128, 192,
         [](Painter& p) {
             const IconFrame f = IconFrame::Centred(p, 0.9f);
             icons::Inked(p, Chevron(f, true), Painter::Solid(kWhite), 4.0f, kInk);
         }},
        {"shop_item_Classic", 256, 256,
         [](Painter& p) {
             ShooterCard(p, Paint::Hex(0x9aa3b5), Paint::Hex(0xe0303a), Paint::Hex(0x4a7fd8));
         }},
        {"shop_item_Titan", 256, 256,
         [](Painter& p) { ShooterCard(p, kGold, Paint::Hex(0xb3211b), Paint::Hex(0xf08a5a)); }},
        {"shop_item_Phantom", 256, 256,
         [](Painter& p) {
             ShooterCard(p, Paint::Hex(0x2a2f3c), Paint::Hex(0x42e0ff), Paint::Hex(0x3a2a60));
         }},
        {"shop_item_lock", 256, 256,
         [](Painter& p) {
             const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
             // The same box as the inner picture in ShooterCard, so laid over a card it dims the
             // picture and leaves the frame bright. Keep the two in step.
             p.Fill(Painter::Box(16, 16, w - 32, h - 34, 28), Paint(0.03f, 0.03f, 0.08f, 0.7f));
             const IconFrame f{w * 0.5f, h * 0.3f, w * 0.13f};
             // The ink grows into holes as well. At 0.08 it fills the keyhole's slot, whose
             // half-width is 0.06, and narrows its round part from 0.14 to 0.06.
             icons::Inked(
                 p, icons::Padlock(f),
                 Painter::Vertical(Paint::Hex(0xfff0a8), Paint::Hex(0xd99a12), f.Y(-1), f.Y(1)),
                 f.L(0.08f), kInk);
             icons::Coin(p, {w * 0.5f, h * 0.8f, w * 0.07f});
         }},
        {"shop_category", 200, 200,
         [](Painter& p) {
             icons::RoundButton(p, IconFrame::Centred(p, 0.9f), Paint::Hex(0x3a7be0),
                                Paint::Hex(0x13306a));
         }},
        {"shop_category_Power", 200, 200,
         [](Painter& p) {
             const IconFrame f = IconFrame::Centred(p, 0.9f);
             icons::RoundButton(p, f, Paint::Hex(0xe8a514), Paint::Hex(0x7a4a05));
             // Without pips below, the bolt can sit in the centre and be larger than on the level
             // badges, 0.6 instead of 0.5.
             icons::Inked(p, icons::Bolt({f.cx, f.cy, f.half * 0.6f}),
                          Painter::Solid(Paint::Hex(0xfff3b0)), f.L(0.05f), kInk);
         }},
        {"shop_category_Reach", 200, 200,
         [](Painter& p) {
             const IconFrame f = IconFrame::Centred(p, 0.9f);
             icons::RoundButton(p, f, Paint::Hex(0x3a7be0), Paint::Hex(0x13306a));
             icons::Web(p, {f.cx, f.cy, f.half * 0.62f}, kSilk, 2.4f, 10, 4, 2u);
         }},
        {"shop_category_Colour", 200, 200,
         [](Painter& p) {
             const IconFrame f = IconFrame::Centred(p, 0.9f);
             icons::RoundButton(p, f, Paint::Hex(0x7a3fd0), Paint::Hex(0x30145a));
             for (int i = 0; i < 4; ++i) {
                 // Quarter turns starting straight up, so the colours go up, right, down, left.
                 // Neighbouring centres are 0.38 * 1.41 = 0.54 apart, more than the 0.48 that two
                 // outlined dots need, so they don't touch.
                 const float a = -kPi / 2.0f + static_cast<float>(i) * kPi / 2.0f;
                 const IconFrame dot{f.X(std::cos(a) * 0.38f), f.Y(std::sin(a) * 0.38f),
                                     f.half * 0.2f};
                 icons::Inked(p, Painter::Circle(dot.cx, dot.cy, dot.half),
                              Painter::Solid(kColours[i]), f.L(0.04f), kInk);
             }
         }},
        {"shop_submenu", 360, 250,
         [](Painter& p) {
             // The alpha of 0.96 lets a trace of the light border colour through the face.
             icons::Panel(p, Paint::Hex(0x2b3050, 0.96f), Paint::Hex(0x171a2e, 0.96f),
                          Paint::Hex(0x8fb4ff), 24, 4);
         }},
        {"shop_level_lock", 160, 160,
         [](Painter& p) {
             const IconFrame f = IconFrame::Centred(p, 0.9f);
             // The frame and image size match those of LevelBadge, so this disc darkens the whole
             // badge including its rim.
             p.Fill(Painter::Circle(f.cx, f.cy, f.half), Paint(0.03f, 0.03f, 0.08f, 0.55f));
             const IconFrame lock{f.X(0.45f), f.Y(-0.45f), f.half * 0.34f};
             icons::Inked(p, icons::Padlock(lock),
                          Painter::Vertical(Paint::Hex(0xfff0a8), Paint::Hex(0xd99a12), lock.Y(-1),
                                            lock.Y(1)),
                          lock.L(0.1f), kInk);
         }},
        {"shop_level_owned", 64, 64,
         [](Painter& p) {
             const IconFrame f = IconFrame::Centred(p, 0.9f);
             p.Fill(Painter::Circle(f.cx, f.cy, f.half), kInk);
             p.Fill(Painter::Circle(f.cx, f.cy, f.L(0.86f)), Paint::Hex(0x27b04a));
             p.Fill(Check({f.cx, f.cy, f.half * 0.8f}), kWhite);
         }},
        {"shop_level_selected", 192, 192,
         [](Painter& p) {
             const IconFrame f = IconFrame::Centred(p, 0.98f);
             // The glow fades to nothing at the frame's edge. At 0.9, where the ring lies, only
             // about 0.03 of alpha is left, so the ring stands out from it.
             p.Glow(f.cx, f.cy, f.half, kGold.WithAlpha(0.5f), 1.2f);
             p.Fill(Painter::Ring(f.cx, f.cy, f.L(0.9f), f.L(0.07f)), kGold);
         }},
    };
    for (ImageRecipe& icon : LevelIcons())
        recipes.push_back(std::move(icon));
    return recipes;
}

// Runs during static initialisation, so main finds the table filled. Only names, sizes and
// closures are made here; colours such as kColours are read later, when an image is painted.
// Nothing outside refers to this file, so a linker may drop it if it is put in a static library.
const bool kRegistered = ImageRecipes::Register(All());

}  // namespace
}  // namespace silkline
