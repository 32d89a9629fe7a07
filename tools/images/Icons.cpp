/*
 * Builds the shared icons in two ways: some functions return a distance function for the caller to
 * fill, others paint straight onto a Painter. Coordinates are written for the unit square and
 * turned into pixels through an IconFrame, so one set of numbers serves every size. Compound
 * shapes are joined into a single distance first, and no pixel changes until a Fill samples it. In
 * the painting functions each Fill lies over the earlier ones, so the order of calls is the order
 * of layers, back to front.
 */
#include "tools/images/Icons.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace silkline {

namespace {

constexpr float kPi = 3.14159265358979f;

// The flag flips on every value, so the list must start with an x and hold whole pairs. With cx =
// cy = 100 and half = 50, the pair 0.25, -1 becomes 112.5, 50.
std::vector<float> Points(const IconFrame& f, std::initializer_list<float> unit) {
    std::vector<float> out;
    bool isX = true;
    for (float value : unit) {
        out.push_back(isX ? f.X(value) : f.Y(value));
        isX = !isX;
    }
    return out;
}

}  // namespace

// The shorter side sets the half-size, so the icon fits both ways: a 128 by 192 image with
// fraction 0.9 gives centre (64, 96) and half 57.6.
IconFrame IconFrame::Centred(const Painter& p, float fraction) {
    const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
    return {w * 0.5f, h * 0.5f, std::min(w, h) * 0.5f * fraction};
}

namespace icons {

Painter::Distance Bolt(const IconFrame& f) {
    return Painter::Polygon(Points(f, {0.25f, -1.0f, -0.55f, 0.12f, -0.05f, 0.12f, -0.3f, 1.0f,
                                       0.6f, -0.22f, 0.08f, -0.22f, 0.4f, -1.0f}));
}

Painter::Distance Drop(const IconFrame& f) {
    Painter::Distance bulb = Painter::Circle(f.X(0.0f), f.Y(0.35f), f.L(0.6f));
    // The side corners (0.52 across, 0.05 down) lie 0.6 from the circle's centre, right on its
    // edge, so the tip runs into the bulb without a step.
    Painter::Distance tip =
        Painter::Polygon(Points(f, {0.0f, -1.0f, 0.52f, 0.05f, 0.0f, 0.5f, -0.52f, 0.05f}));
    return Painter::Union(bulb, tip);
}

Painter::Distance Flame(const IconFrame& f) {
    Painter::Distance body = Painter::Circle(f.X(0.0f), f.Y(0.38f), f.L(0.58f));
    // The left side has a notch at (-0.18, -0.05). That point is inside the circle, so after the
    // union only the upper part of the notch shows.
    Painter::Distance tongue =
        Painter::Polygon(Points(f, {0.0f, -1.0f, 0.25f, -0.45f, 0.58f, 0.2f, 0.0f, 0.6f, -0.58f,
                                    0.2f, -0.3f, -0.3f, -0.18f, -0.05f}));
    return Painter::Union(body, tongue);
}

Painter::Distance Padlock(const IconFrame& f) {
    Painter::Distance body =
        Painter::Box(f.X(-0.7f), f.Y(-0.1f), f.L(1.4f), f.L(1.05f), f.L(0.16f));
    // The box ends at y = -0.1 and cuts away the lower part of the ring, leaving an arch.
    Painter::Distance shackle =
        Painter::Intersect(Painter::Ring(f.X(0.0f), f.Y(-0.22f), f.L(0.45f), f.L(0.2f)),
                           Painter::Box(f.X(-1.0f), f.Y(-1.0f), f.L(2.0f), f.L(0.9f)));
    // The ring covers radii 0.35 to 0.55, the same x range as these legs, so they carry the arch
    // down into the body, which starts at -0.1.
    Painter::Distance legs =
        Painter::Union(Painter::Box(f.X(-0.55f), f.Y(-0.25f), f.L(0.2f), f.L(0.3f)),
                       Painter::Box(f.X(0.35f), f.Y(-0.25f), f.L(0.2f), f.L(0.3f)));
    Painter::Distance keyhole =
        Painter::Union(Painter::Circle(f.X(0.0f), f.Y(0.3f), f.L(0.14f)),
                       Painter::Box(f.X(-0.06f), f.Y(0.3f), f.L(0.12f), f.L(0.32f)));
    // The keyhole is cut last, from the finished union, so what lies under the icon shows through
    // it.
    return Painter::Subtract(Painter::Union(Painter::Union(body, shackle), legs), keyhole);
}

Painter::Distance PlayTriangle(const IconFrame& f) {
    return Painter::Polygon(Points(f, {-0.55f, -0.8f, 0.85f, 0.0f, -0.55f, 0.8f}));
}

// Walks 2 * points vertices, switching between radius 1 and inner. Because y points down, the
// start angle of -90 degrees is straight up; five points give steps of 36 degrees. With no points
// the list stays empty and Polygon covers nothing.
Painter::Distance Star(const IconFrame& f, int points, float inner) {
    std::vector<float> vertices;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = -kPi / 2.0f + static_cast<float>(i) * kPi / static_cast<float>(points);
        const float r = i % 2 == 0 ? 1.0f : inner;
        vertices.push_back(f.X(std::cos(angle) * r));
        vertices.push_back(f.Y(std::sin(angle) * r));
    }
    return Painter::Polygon(vertices);
}

Painter::Distance Cross(const IconFrame& f, float thickness) {
    return Painter::Union(
        Painter::Segment(f.X(-0.7f), f.Y(-0.7f), f.X(0.7f), f.Y(0.7f), f.L(thickness)),
        Painter::Segment(f.X(0.7f), f.Y(-0.7f), f.X(-0.7f), f.Y(0.7f), f.L(thickness)));
}

Painter::Distance Gift(const IconFrame& f) {
    Painter::Distance box = Painter::Box(f.X(-0.8f), f.Y(-0.2f), f.L(1.6f), f.L(1.1f), f.L(0.08f));
    Painter::Distance lid = Painter::Box(f.X(-0.9f), f.Y(-0.5f), f.L(1.8f), f.L(0.38f), f.L(0.08f));
    Painter::Distance bowLeft = Painter::Ring(f.X(-0.3f), f.Y(-0.72f), f.L(0.22f), f.L(0.12f));
    Painter::Distance bowRight = Painter::Ring(f.X(0.3f), f.Y(-0.72f), f.L(0.22f), f.L(0.12f));
    return Painter::Union(Painter::Union(box, lid), Painter::Union(bowLeft, bowRight));
}

Painter::Distance Figure(const IconFrame& f) {
    Painter::Distance head = Painter::Circle(f.X(0.0f), f.Y(-0.68f), f.L(0.27f));
    Painter::Distance torso =
        Painter::Box(f.X(-0.34f), f.Y(-0.38f), f.L(0.68f), f.L(0.78f), f.L(0.18f));
    Painter::Distance arms = Painter::Union(
        Painter::Segment(f.X(-0.36f), f.Y(-0.26f), f.X(-0.62f), f.Y(0.3f), f.L(0.2f)),
        Painter::Segment(f.X(0.36f), f.Y(-0.26f), f.X(0.62f), f.Y(0.3f), f.L(0.2f)));
    Painter::Distance legs = Painter::Union(
        Painter::Segment(f.X(-0.16f), f.Y(0.36f), f.X(-0.22f), f.Y(0.95f), f.L(0.24f)),
        Painter::Segment(f.X(0.16f), f.Y(0.36f), f.X(0.22f), f.Y(0.95f), f.L(0.24f)));
    return Painter::Union(Painter::Union(head, torso), Painter::Union(arms, legs));
}

void Coin(Painter& p, const IconFrame& f) {
    p.Fill(Painter::Circle(f.X(0.0f), f.Y(0.06f), f.L(1.0f)), Paint::Hex(0x7a4a05));
    // The gradient starts up and to the left. The disc's farthest point is about 1.42 from there,
    // short of 1.6, so the darkest gold is never quite reached. The brown disc beneath sits 0.06
    // lower and shows as a thin lower edge.
    p.Fill(Painter::Circle(f.X(0.0f), f.Y(0.0f), f.L(1.0f)),
           Painter::Radial(Paint::Hex(0xffe27a), Paint::Hex(0xe8a514), f.X(-0.3f), f.Y(-0.3f),
                           f.L(1.6f)));
    p.Fill(Painter::Ring(f.X(0.0f), f.Y(0.0f), f.L(0.78f), f.L(0.08f)), Paint::Hex(0xb87508));
    IconFrame inner{f.cx, f.cy, f.half * 0.5f};
    p.Fill(Star(inner), Paint::Hex(0xfff3b0));
}

// Here thickness is in pixels and doesn't scale with the frame, unlike the thickness of Cross.
// With no spokes the angles stay empty and neither loop over them runs, so nothing is divided by
// zero.
void Web(Painter& p, const IconFrame& f, const Paint& silk, float thickness, int spokes, int rings,
         uint32_t seed) {
    std::vector<float> angles;
    for (int i = 0; i < spokes; ++i) {
        // The noise is 0..1, so the jitter is at most an eighth of a step either way. Spokes
        // therefore keep their order, which the ring threads between neighbours rely on.
        const float jitter = (SmoothNoise(static_cast<float>(i) * 1.7f, 0.5f, seed) - 0.5f) * 0.25f;
        angles.push_back((static_cast<float>(i) + jitter) * 2.0f * kPi /
                         static_cast<float>(spokes));
    }
    for (float angle : angles) {
        p.Fill(Painter::Segment(f.cx, f.cy, f.X(std::cos(angle)), f.Y(std::sin(angle)), thickness),
               silk);
    }
    for (int r = 1; r <= rings; ++r) {
        // The outermost ring sits at 0.95, so the spokes stick out a little beyond it.
        const float radius = static_cast<float>(r) / static_cast<float>(rings) * 0.95f;
        for (int i = 0; i < spokes; ++i) {
            const float a0 = angles[static_cast<size_t>(i)];
            // The last spoke pairs with the first, whose angle is near 0, so the midpoint needs a
            // full turn added: for 330 and 0 degrees that gives 345, where a plain average would
            // give 165, across the web.
            const float a1 = angles[static_cast<size_t>((i + 1) % spokes)];
            // Threads between spokes sag a little towards the centre.
            const float mid = (a0 + a1 + (i + 1 == spokes ? 2.0f * kPi : 0.0f)) * 0.5f;
            const float sag = radius * 0.88f;
            const float x0 = f.X(std::cos(a0) * radius), y0 = f.Y(std::sin(a0) * radius);
            const float xm = f.X(std::cos(mid) * sag), ym = f.Y(std::sin(mid) * sag);
            const float x1 = f.X(std::cos(a1) * radius), y1 = f.Y(std::sin(a1) * radius);
            const float t = thickness * 0.8f;
            // Both halves go into one Fill, so translucent silk is blended once where they meet
            // and leaves no denser spot.
            p.Fill(Painter::Union(Painter::Segment(x0, y0, xm, ym, t),
                                  Painter::Segment(xm, ym, x1, y1, t)),
                   silk);
        }
    }
}

void RoundButton(Painter& p, const IconFrame& f, const Paint& face, const Paint& rim) {
    p.Glow(f.cx, f.cy + f.L(0.08f), f.L(1.12f), Paint(0, 0, 0, 0.45f), 1.5f);
    p.Fill(Painter::Circle(f.cx, f.cy, f.L(1.0f)), rim);
    const Paint light = Paint::Mix(face, Paint(1, 1, 1, 1), 0.35f);
    p.Fill(Painter::Circle(f.cx, f.cy, f.L(0.86f)),
           Painter::Vertical(light, face, f.Y(-0.86f), f.Y(0.86f)));
    // The upper circle reaches down to y = 0.15, so the overlap is a highlight on the upper face
    // with a curved lower edge.
    p.Fill(Painter::Intersect(Painter::Circle(f.cx, f.cy, f.L(0.86f)),
                              Painter::Circle(f.cx, f.Y(-0.9f), f.L(1.05f))),
           Paint(1, 1, 1, 0.18f));
}

void Panel(Painter& p, const Paint& top, const Paint& bottom, const Paint& border, float radius,
           float borderWidth) {
    const float w = static_cast<float>(p.Width()), h = static_cast<float>(p.Height());
    Painter::Distance outer = Painter::Box(1.0f, 1.0f, w - 2.0f, h - 2.0f, radius);
    // The border is a full box under the face, not a frame, so a translucent top or bottom colour
    // lets it show through. The face's corner radius shrinks by the border width, 24 to 20 for a
    // border of 4, and stops at zero.
    p.Fill(outer, border);
    p.Fill(Painter::Box(borderWidth, borderWidth, w - 2.0f * borderWidth, h - 2.0f * borderWidth,
                        std::max(0.0f, radius - borderWidth)),
           Painter::Vertical(top, bottom, 0.0f, h));
}

void Inked(Painter& p, const Painter::Distance& shape, const Painter::Shader& fill, float outline,
           const Paint& ink) {
    // Subtracting from a distance grows the shape by that many pixels. The ink must go first: the
    // fill then covers all but the band outside the shape, so the drawing ends up larger than the
    // shape by the outline.
    p.Fill([=](float x, float y) { return shape(x, y) - outline; }, ink);
    p.Fill(shape, fill);
}

}  // namespace icons
}  // namespace silkline
