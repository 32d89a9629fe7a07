#pragma once

#include <cstdint>

#include "tools/images/Painter.h"

namespace silkline {

// Shapes that several images share, placed by a centre and a half-size in pixels: an icon
// drawn with half-size 100 spans 200 pixels.
struct IconFrame {
    float cx = 0.0f;
    float cy = 0.0f;
    float half = 1.0f;

    // A point of the unit square -1..1 (y down) in pixels.
    float X(float u) const { return cx + u * half; }
    float Y(float v) const { return cy + v * half; }
    float L(float length) const { return length * half; }

    static IconFrame Centred(const Painter& p, float fraction = 0.8f);
};

namespace icons {

Painter::Distance Bolt(const IconFrame& f);
Painter::Distance Drop(const IconFrame& f);
Painter::Distance Flame(const IconFrame& f);
Painter::Distance Padlock(const IconFrame& f);
Painter::Distance PlayTriangle(const IconFrame& f);
Painter::Distance Star(const IconFrame& f, int points = 5, float inner = 0.45f);
Painter::Distance Cross(const IconFrame& f, float thickness = 0.28f);
Painter::Distance Gift(const IconFrame& f);
// A standing figure in a suit: head, body, arms, legs.
Painter::Distance Figure(const IconFrame& f);

// A coin: gold disc, rim and a star.
void Coin(Painter& p, const IconFrame& f);
// A spider web of `spokes` threads and `rings` rings, in `silk`.
void Web(Painter& p, const IconFrame& f, const Paint& silk, float thickness, int spokes = 12,
         int rings = 5, uint32_t seed = 1);
// A round button face: a disc with a light top, a darker rim and a soft shadow.
void RoundButton(Painter& p, const IconFrame& f, const Paint& face, const Paint& rim);
// A rounded rectangle panel filling the image with a border.
void Panel(Painter& p, const Paint& top, const Paint& bottom, const Paint& border, float radius,
           float borderWidth);
// Draws `shape` with a dark outline and a flat fill, the game's cartoon look.
void Inked(Painter& p, const Painter::Distance& shape, const Painter::Shader& fill, float outline,
           const Paint& ink = Paint(0.08f, 0.06f, 0.12f, 1.0f));

}  // namespace icons
}  // namespace silkline
