// The economy's images: the balance bar, the item tiles and their locks, the reward buttons, the
// dialogs and their buttons.

#include <cmath>
#include <vector>

#include "tools/images/Icons.h"
#include "tools/images/ImageRecipes.h"

namespace silkline {
namespace {

// These are the same values as the default ink of icons::Inked in Icons.h. The calls here pass
// kInk explicitly, so changing only one of the two would give these images a different outline
// from those that rely on the default.
const Paint kInk(0.08f, 0.06f, 0.12f, 1.0f);
const Paint kPanelTop = Paint::Hex(0x2b3050);
const Paint kPanelBottom = Paint::Hex(0x171a2e);
// Shared by the iron suit's trim, the gold skin, the worn frame and the reward ring. The border of
// dialog_panel spells out the same hex value, so a new gold has to be changed there too.
const Paint kGold = Paint::Hex(0xf6c13b);

// A tile: a framed card with a picture on it.
void Card(Painter& p, const Paint& top, const Paint& bottom) {
    const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
    // The shadow is the frame's own box moved 4 pixels down, and it goes first so that only its
    // lower edge shows. On a 256 pixel tile the shadow ends at y = 256 and the frame at 252.
    p.Fill(Painter::Box(4, 8, w - 8, h - 8, 28), Paint(0, 0, 0, 0.4f));
    p.Fill(Painter::Box(4, 4, w - 8, h - 8, 28), Paint::Hex(0xf4f1ea));
    // The picture area leaves a 10 pixel frame around it. Skyline, the harbour's water, the tunnel
    // and lock_overlay repeat this box to stay inside the frame, so its inset and radius must
    // change together with theirs.
    p.Fill(Painter::Box(14, 14, w - 28, h - 28, 20), Painter::Vertical(top, bottom, 14, h - 14));
}

// Paints the card first, then the figure, then its details, each over the last. `trim` tints the
// top of the figure by a fifth and fills the emblem at full strength; `background` is lightened by
// a quarter at the top of the card.
void SuitTile(Painter& p, const Paint& suit, const Paint& trim, const Paint& background) {
    Card(p, Paint::Mix(background, Paint(1, 1, 1, 1), 0.25f), background);
    const IconFrame f = IconFrame::Centred(p, 0.62f);
    icons::Inked(p, icons::Figure(f),
                 Painter::Vertical(Paint::Mix(suit, trim, 0.2f), suit, f.Y(-1.0f), f.Y(1.0f)), 4.0f,
                 kInk);
    // The emblem on the chest and the eye lenses.
    IconFrame emblem{f.cx, f.Y(-0.05f), f.half * 0.16f};
    p.Fill(Painter::Circle(emblem.cx, emblem.cy, emblem.half), trim);
    p.Fill(Painter::Circle(f.X(-0.1f), f.Y(-0.7f), f.L(0.07f)), Paint(1, 1, 1, 1));
    p.Fill(Painter::Circle(f.X(0.1f), f.Y(-0.7f), f.L(0.07f)), Paint(1, 1, 1, 1));
}

// Draws a row of buildings over a card, cut to the card's picture area. `groundLevel` is a
// fraction of the image height that scales the buildings and sets where their windows stop.
void Skyline(Painter& p, const Paint& sky, const Paint& buildings, const Paint& windows,
             float groundLevel) {
    const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
    Card(p, sky, Paint::Mix(sky, Paint(1, 0.8f, 0.6f, 1), 0.5f));
    Painter::Distance inside = Painter::Box(14, 14, w - 28, h - 28, 20);
    const float widths[] = {34, 26, 40, 30, 44, 28, 36};
    const float heights[] = {0.42f, 0.6f, 0.35f, 0.7f, 0.5f, 0.64f, 0.4f};
    float x = 10.0f;
    // The widths and heights repeat after seven buildings. On a 256 pixel tile x runs 10, 48, 78,
    // 122, 156, 204, 236 and then 276, so seven are drawn and the limit of 14 is not reached.
    for (int i = 0; x < w && i < 14; ++i) {
        const float bw = widths[i % 7], bh = heights[i % 7] * h * groundLevel;
        // For the first building at ground level 0.9, bh is 0.42 * 256 * 0.9, about 96.8, and top
        // is 230.4 - 96.8 + 20, about 153.6. The box below is a full image high, so it runs off
        // the bottom and the intersection trims it.
        const float top = h * groundLevel - bh + 20.0f;
        p.Fill(Painter::Intersect(inside, Painter::Box(x, top, bw, h, 2)), buildings);
        for (float wy = top + 8; wy < h * groundLevel; wy += 14) {
            // A window is 5 wide, and the bound keeps it clear of the right wall. The first
            // building, from x = 10 to 44, gets columns at 15, 25 and 35.
            for (float wx = x + 5; wx + 6 < x + bw; wx += 10) {
                // Noise sampled at the window's own position decides whether it is lit; the rest
                // stay the colour of the building.
                if (SmoothNoise(wx * 0.37f, wy * 0.41f, 11u) > 0.45f)
                    p.Fill(Painter::Intersect(inside, Painter::Box(wx, wy, 5, 7)), windows);
            }
        }
        x += bw + 4.0f;
    }
}

// Draws a gold padlock and, if `extra` holds a shape, that shape over it. Callers with nothing to
// add pass nullptr, and `extraFill` is then not used. Both outlines scale with the frame, so small
// and large locks keep the same look.
void LockedBadge(Painter& p, const IconFrame& f, Painter::Distance extra, const Paint& extraFill) {
    icons::Inked(p, icons::Padlock(f),
                 Painter::Vertical(Paint::Hex(0xfff0a8), Paint::Hex(0xd99a12), f.Y(-1), f.Y(1)),
                 f.L(0.07f), kInk);
    if (extra) icons::Inked(p, extra, Painter::Solid(extraFill), f.L(0.05f), kInk);
}

// A wide rounded button; `face` lit from the top.
void WideButton(Painter& p, const Paint& face) {
    const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
    // The corner radius follows the height, so buttons of different sizes have the same rounding:
    // 67.2 pixels for a height of 160.
    const float r = h * 0.42f;
    p.Fill(Painter::Box(2, 8, w - 4, h - 10, r), Paint(0, 0, 0, 0.45f));
    p.Fill(Painter::Box(2, 2, w - 4, h - 10, r), Paint::Mix(face, Paint(0, 0, 0, 1), 0.45f));
    // The face is inset within the darker box behind it, which shows as a rim 4 pixels deep above
    // and 6 below. At a height of 160 the rim spans y 2 to 152 and the face 6 to 146.
    p.Fill(Painter::Box(8, 6, w - 16, h - 20, r - 6),
           Painter::Vertical(Paint::Mix(face, Paint(1, 1, 1, 1), 0.35f), face, 6, h - 14));
    // The faint white band over the upper part of the face reads as gloss, and it has to come
    // after the face to be seen.
    p.Fill(Painter::Box(20, 10, w - 40, (h - 20) * 0.38f, r * 0.6f), Paint(1, 1, 1, 0.16f));
}

// Each entry gives a name, a width, a height and the function that paints it. Painters that read
// p.Width() and p.Height() follow a change of size, but those with literal coordinates, such as
// coin_bar and the wide buttons' icons, have to be adjusted by hand.
std::vector<ImageRecipe> All() {
    return {
        {"coin_bar", 512, 128,
         [](Painter& p) {
             p.Fill(Painter::Box(40, 22, 464, 84, 42), Paint(0, 0, 0, 0.55f));
             p.Fill(Painter::Outline(Painter::Box(40, 22, 464, 84, 42), 4.0f),
                    Paint(1, 1, 1, 0.35f));
             // The coin spans 8 to 120 on both axes and is drawn last, so it covers the left end
             // of the bar, which starts at x = 40.
             icons::Coin(p, {64, 64, 56});
         }},
        {"coin", 128, 128, [](Painter& p) { icons::Coin(p, IconFrame::Centred(p, 0.9f)); }},
        {"tile_RedSuit", 256, 256,
         [](Painter& p) {
             SuitTile(p, Paint::Hex(0xd0202a), Paint::Hex(0x2050d0), Paint::Hex(0x7fb6ff));
         }},
        {"tile_BlackSuit", 256, 256,
         [](Painter& p) {
             SuitTile(p, Paint::Hex(0x22222a), Paint::Hex(0xf2f2f2), Paint::Hex(0xb09cff));
         }},
        {"tile_IronSuit", 256, 256,
         [](Painter& p) { SuitTile(p, Paint::Hex(0xb3211b), kGold, Paint::Hex(0xffc48a)); }},
        {"featured_GoldSkin", 256, 256,
         [](Painter& p) { SuitTile(p, kGold, Paint::Hex(0xfff6c8), Paint::Hex(0x6a4aa8)); }},
        {"featured_StealthSuit", 256, 256,
         [](Painter& p) {
             SuitTile(p, Paint::Hex(0x1c2a3a), Paint::Hex(0x42e0ff), Paint::Hex(0x22303c));
         }},
        {"tile_Rooftops", 256, 256,
         [](Painter& p) {
             Skyline(p, Paint::Hex(0x4a7fd8), Paint::Hex(0x1f2a44), Paint::Hex(0xffe48a), 0.9f);
         }},
        {"tile_Harbour", 256, 256,
         [](Painter& p) {
             // Windows stop at 0.66 of the height, just above the water's edge at 0.68, so none
             // shows below the surface. The water is painted after the skyline and hides the feet
             // of the buildings.
             Skyline(p, Paint::Hex(0xf08a5a), Paint::Hex(0x3a2a40), Paint::Hex(0xffd070), 0.66f);
             const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
             Painter::Distance water = Painter::Intersect(Painter::Box(14, 14, w - 28, h - 28, 20),
                                                          Painter::Box(0, h * 0.68f, w, h));
             p.Fill(water,
                    Painter::Vertical(Paint::Hex(0x2f6aa8), Paint::Hex(0x163a66), h * 0.68f, h));
             // The ripples move right and grow longer as they come nearer: the first runs from x =
             // 30 to 90, the sixth from 95 to 175. Their y goes from about 184 to 234 in steps of
             // 10.
             for (int i = 0; i < 6; ++i) {
                 const float y = h * 0.72f + static_cast<float>(i) * 10.0f;
                 p.Fill(Painter::Intersect(
                            water, Painter::Segment(30 + i * 13.0f, y, 90 + i * 17.0f, y, 2.0f)),
                        Paint(1, 1, 1, 0.4f));
             }
         }},
        {"tile_Tunnels", 256, 256,
         [](Painter& p) {
             Card(p, Paint::Hex(0x3a3f48), Paint::Hex(0x1e2126));
             const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
             Painter::Distance inside = Painter::Box(14, 14, w - 28, h - 28, 20);
             // The box starts at the height of the circle's centre and is as wide as its diameter,
             // so the round top runs straight into the walls. It reaches below the image, which
             // leaves the floor open once clipped.
             Painter::Distance arch =
                 Painter::Union(Painter::Circle(w * 0.5f, h * 0.55f, w * 0.3f),
                                Painter::Box(w * 0.2f, h * 0.55f, w * 0.6f, h * 0.5f));
             p.Fill(Painter::Intersect(inside, arch),
                    Painter::Radial(Paint::Hex(0xffe6a0), Paint::Hex(0x0c0c10), w * 0.5f, h * 0.62f,
                                    w * 0.34f));
             p.Fill(Painter::Intersect(inside, Painter::Outline(arch, 10.0f)),
                    Paint::Hex(0x6b6f78));
             // Five lines converge towards the light. They start 14 pixels apart, at x = 100 to
             // 156, and end with 0.3 of that spacing, at 119.6 to 136.4, at the height of the
             // glow's centre.
             for (int i = 0; i < 5; ++i) {
                 const float x = w * 0.5f + (static_cast<float>(i) - 2.0f) * 14.0f;
                 p.Fill(Painter::Intersect(
                            inside, Painter::Segment(x, h * 0.9f, w * 0.5f + (x - w * 0.5f) * 0.3f,
                                                     h * 0.62f, 3.0f)),
                        Paint(0.9f, 0.85f, 0.6f, 0.6f));
             }
         }},
        {"lock_overlay", 256, 256,
         [](Painter& p) {
             const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
             // The same box as the picture in Card, so the overlay dims the picture and leaves the
             // tile's frame bright.
             p.Fill(Painter::Box(14, 14, w - 28, h - 28, 20), Paint(0.03f, 0.03f, 0.08f, 0.62f));
             LockedBadge(p, IconFrame::Centred(p, 0.42f), nullptr, Paint());
         }},
        // A level's card while it is locked: the card dimmed, and the video padlock at its right.
        {"lock_card", 560, 240,
         [](Painter& p) {
             const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
             p.Fill(Painter::Box(0, 0, w, h, 12), Paint(0.03f, 0.03f, 0.08f, 0.58f));
             // The lock sits a fixed distance from the right edge: at 560 by 240 its centre is
             // (468, 108) and its half-size 58.
             const IconFrame f{w - 92.0f, h * 0.45f, 58.0f};
             IconFrame play{f.X(0.7f), f.Y(0.62f), f.half * 0.42f};
             // The green disc is painted before the badge, so the padlock overlaps it while the
             // play triangle, drawn last, stays on top.
             p.Fill(Painter::Circle(play.cx, play.cy, play.L(1.2f)), Paint::Hex(0x27b04a));
             LockedBadge(p, f, icons::PlayTriangle(play), Paint(1, 1, 1, 1));
         }},
        {"padlock", 128, 128,
         [](Painter& p) { LockedBadge(p, IconFrame::Centred(p, 0.8f), nullptr, Paint()); }},
        // Round the tile of the suit the player wears.
        {"tile_worn", 256, 256,
         [](Painter& p) {
             const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
             // Only the outline is filled, so the middle stays unpainted for the tile it
             // surrounds.
             p.Fill(Painter::Outline(Painter::Box(6, 6, w - 12, h - 12, 28), 7.0f), kGold);
         }},
        {"lock_video", 256, 256,
         [](Painter& p) {
             const IconFrame f = IconFrame::Centred(p, 0.6f);
             p.Fill(Painter::Circle(f.cx, f.cy, f.L(1.45f)), Paint(0.03f, 0.03f, 0.08f, 0.6f));
             IconFrame play{f.X(0.62f), f.Y(0.55f), f.half * 0.45f};
             p.Fill(Painter::Circle(play.cx, play.cy, play.L(1.2f)), Paint::Hex(0x27b04a));
             // The padlock moves up and left of the centre to make room for the play sign at the
             // lower right.
             LockedBadge(p, {f.X(-0.15f), f.Y(-0.1f), f.half}, icons::PlayTriangle(play),
                         Paint(1, 1, 1, 1));
         }},
        {"lock_price", 256, 256,
         [](Painter& p) {
             const IconFrame f = IconFrame::Centred(p, 0.6f);
             p.Fill(Painter::Circle(f.cx, f.cy, f.L(1.45f)), Paint(0.03f, 0.03f, 0.08f, 0.6f));
             LockedBadge(p, {f.X(-0.15f), f.Y(-0.1f), f.half}, nullptr, Paint());
             // The coin takes the place of lock_video's play sign and comes after the padlock, so
             // it covers the lock where they meet.
             icons::Coin(p, {f.X(0.62f), f.Y(0.6f), f.half * 0.5f});
         }},
        {"reward_FreeReward", 256, 256,
         [](Painter& p) {
             const IconFrame f = IconFrame::Centred(p, 0.9f);
             icons::RoundButton(p, f, Paint::Hex(0x8a3ad8), Paint::Hex(0x3e1466));
             IconFrame gift{f.cx, f.Y(0.05f), f.half * 0.5f};
             icons::Inked(p, icons::Gift(gift),
                          Painter::Vertical(Paint::Hex(0xff7a9a), Paint::Hex(0xd81a4a), gift.Y(-1),
                                            gift.Y(1)),
                          f.L(0.04f), kInk);
         }},
        {"reward_VideoReward", 256, 256,
         [](Painter& p) {
             const IconFrame f = IconFrame::Centred(p, 0.9f);
             icons::RoundButton(p, f, Paint::Hex(0x1f9e4a), Paint::Hex(0x0c4a20));
             IconFrame play{f.X(-0.12f), f.Y(-0.08f), f.half * 0.42f};
             icons::Inked(p, icons::PlayTriangle(play), Painter::Solid(Paint(1, 1, 1, 1)),
                          f.L(0.04f), kInk);
             // Drawn last and at the lower right, so the coin lies over the button and any part of
             // the play sign it meets.
             icons::Coin(p, {f.X(0.42f), f.Y(0.42f), f.half * 0.26f});
         }},
        {"reward_ring", 256, 256,
         [](Painter& p) {
             const IconFrame f = IconFrame::Centred(p, 0.98f);
             p.Fill(Painter::Ring(f.cx, f.cy, f.L(0.94f), f.L(0.09f)), kGold);
         }},
        {"glow", 256, 256,
         [](Painter& p) {
             const IconFrame f = IconFrame::Centred(p, 1.0f);
             p.Glow(f.cx, f.cy, f.half, Paint::Hex(0xfff2a0, 0.9f), 1.6f);
             for (int i = 0; i < 12; ++i) {
                 // 0.5236 is about a twelfth of a full turn in radians, so the 12 rays are evenly
                 // spread. Since y points down, ray 3, at about 1.57, runs straight down from 0.55
                 // to 0.95 of the half-size.
                 const float a = static_cast<float>(i) * 0.5236f;
                 p.Fill(Painter::Segment(f.X(std::cos(a) * 0.55f), f.Y(std::sin(a) * 0.55f),
                                         f.X(std::cos(a) * 0.95f), f.Y(std::sin(a) * 0.95f),
                                         f.L(0.05f)),
                        Paint::Hex(0xffffff, 0.55f));
             }
         }},
        {"button", 512, 160, [](Painter& p) { WideButton(p, Paint::Hex(0x3a7be0)); }},
        {"button_video", 512, 160,
         [](Painter& p) {
             WideButton(p, Paint::Hex(0x25a84c));
             // These are pixels for the 512 by 160 image: the icon is centred at x = 60, near the
             // left end.
             IconFrame play{60, 72, 30};
             p.Fill(icons::PlayTriangle(play), Paint(1, 1, 1, 0.95f));
         }},
        {"button_coin", 512, 160,
         [](Painter& p) {
             WideButton(p, Paint::Hex(0xe89a12));
             icons::Coin(p, {62, 72, 36});
         }},
        {"button_no_ads", 440, 180,
         [](Painter& p) {
             WideButton(p, Paint::Hex(0x7a3fd0));
             // A crossed-out play sign: "no videos".
             IconFrame sign{70, 80, 38};
             p.Fill(Painter::Ring(sign.cx, sign.cy, sign.L(1.0f), sign.L(0.16f)),
                    Paint(1, 1, 1, 0.95f));
             p.Fill(icons::PlayTriangle({sign.cx + 3, sign.cy, sign.half * 0.5f}),
                    Paint(1, 1, 1, 0.95f));
             // The slash goes on last to cross both the ring and the triangle. Its ends lie at
             // about 0.99 of the ring's radius, from (43.4, 106.6) up to (96.6, 53.4).
             p.Fill(Painter::Segment(sign.X(-0.7f), sign.Y(0.7f), sign.X(0.7f), sign.Y(-0.7f),
                                     sign.L(0.18f)),
                    Paint::Hex(0xff4a5a));
         }},
        {"button_close", 128, 128,
         [](Painter& p) {
             const IconFrame f = IconFrame::Centred(p, 0.85f);
             icons::RoundButton(p, f, Paint::Hex(0xe0303a), Paint::Hex(0x6a0e14));
             p.Fill(icons::Cross({f.cx, f.cy, f.half * 0.55f}), Paint(1, 1, 1, 1));
         }},
        {"badge", 128, 128,
         [](Painter& p) {
             const IconFrame f = IconFrame::Centred(p, 0.92f);
             // Eight points with an inner radius of 0.78, against the default five and 0.45, make
             // shallow teeth and leave a broad middle.
             icons::Inked(
                 p, icons::Star(f, 8, 0.78f),
                 Painter::Vertical(Paint::Hex(0xff6a6a), Paint::Hex(0xc81e2e), f.Y(-1), f.Y(1)),
                 3.0f, kInk);
         }},
        {"dialog_panel", 430, 350,
         [](Painter& p) { icons::Panel(p, kPanelTop, kPanelBottom, Paint::Hex(0xf6c13b), 34, 6); }},
        {"showcase_panel", 450, 550,
         [](Painter& p) { icons::Panel(p, kPanelTop, kPanelBottom, Paint::Hex(0x8fb4ff), 34, 6); }},
    };
}

// Initialising this constant runs All() and registers the recipes during static initialisation.
// Nothing else here calls All(), so the images depend on this object file being linked into the
// program.
const bool kRegistered = ImageRecipes::Register(All());

}  // namespace
}  // namespace silkline
