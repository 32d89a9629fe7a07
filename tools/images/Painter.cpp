/*
 * Rasterises shapes given as distance functions into a grid of float pixels. The shape and shader
 * functions only build closures that hold their parameters by value; the work happens when a fill
 * calls them for each pixel centre. Fill and Glow go through FillBox, which turns distance into
 * coverage and hands the touched pixels to Blend, while Shade blends every pixel without a shape.
 * Clear and Set overwrite instead. Rgba rounds to bytes only when asked, so stacked layers don't
 * add up rounding errors.
 */
#include "tools/images/Painter.h"

#include <algorithm>
#include <cmath>

namespace silkline {

namespace {

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

// Rounds to the nearest step, so 0.5 becomes 128. Clamping first keeps values out of range from
// wrapping round in the byte.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f));
}

// Unsigned arithmetic wraps by definition, so negative coordinates work and the result is the same
// on each run. The last shift folds high bits into the low ones, which SmoothNoise uses.
uint32_t Hash(int x, int y, uint32_t seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

}  // namespace

// The clamp makes gradients hold their end colours beyond their range. Alpha is interpolated like
// the other channels and doesn't weight them.
Paint Paint::Mix(const Paint& a, const Paint& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// A size of zero or less becomes 1, so there is at least one pixel. The pixel vector is sized from
// the clamped members, which must stay declared before it.
Painter::Painter(int width, int height)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), Paint(0, 0, 0, 0)) {}

void Painter::Clear(const Paint& paint) {
    std::fill(pixels_.begin(), pixels_.end(), paint);
}

Paint Painter::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Paint(0, 0, 0, 0);
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Painter::Set(int x, int y, const Paint& paint) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = paint;
}

// Doesn't check bounds: callers must pass a pixel inside the image, as FillBox does by clipping
// and Shade by its loops.
void Painter::Blend(int x, int y, const Paint& paint, float coverage) {
    const float alpha = Clamp01(paint.a * coverage);
    if (alpha <= 0.0f) return;
    Paint& dst =
        pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
    // Source over destination, straight alpha.
    const float outA = alpha + dst.a * (1.0f - alpha);
    if (outA <= 0.0f) {
        dst = Paint(0, 0, 0, 0);
        return;
    }
    // Colours aren't premultiplied, so the weighted sum is divided by the new alpha. White at 0.5
    // over opaque black gives mid grey; over an empty pixel keep is 0 and the paint's colour
    // survives unchanged, without a dark fringe.
    const float keep = dst.a * (1.0f - alpha);
    dst = {(paint.r * alpha + dst.r * keep) / outA, (paint.g * alpha + dst.g * keep) / outA,
           (paint.b * alpha + dst.b * keep) / outA, outA};
}

void Painter::FillBox(const Distance& distance, const Shader& shade, float x0, float y0, float x1,
                      float y1) {
    // The box is rounded outwards and clipped to the image, so shapes may reach past the edges.
    // Right and bottom are exclusive.
    const int left = std::max(0, static_cast<int>(std::floor(x0)));
    const int top = std::max(0, static_cast<int>(std::floor(y0)));
    const int right = std::min(width_, static_cast<int>(std::ceil(x1)));
    const int bottom = std::min(height_, static_cast<int>(std::ceil(y1)));
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float py = static_cast<float>(y) + 0.5f;
            // Gives an edge one pixel wide: full coverage at -0.5, half on the outline, none from
            // 0.5 outwards. A pixel 0.2 outside gets 0.3. This holds only for distances measured
            // in pixels.
            const float coverage = Clamp01(0.5f - distance(px, py));
            if (coverage > 0.0f) Blend(x, y, shade(px, py), coverage);
        }
    }
}

void Painter::Fill(const Distance& distance, const Shader& shade) {
    FillBox(distance, shade, 0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_));
}

void Painter::Fill(const Distance& distance, const Paint& paint) {
    Fill(distance, Solid(paint));
}

void Painter::Shade(const Shader& shade) {
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x)
            Blend(x, y, shade(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f), 1.0f);
    }
}

void Painter::Glow(float cx, float cy, float radius, const Paint& paint, float falloff) {
    FillBox(
        Circle(cx, cy, radius),
        [=](float x, float y) {
            // The lower limit avoids dividing by a zero radius. With falloff 2, halfway out leaves
            // a quarter of the alpha.
            const float d = std::hypot(x - cx, y - cy) / std::max(radius, 1e-3f);
            return paint.WithAlpha(paint.a * std::pow(Clamp01(1.0f - d), falloff));
        },
        cx - radius, cy - radius, cx + radius, cy + radius);
}

std::vector<uint8_t> Painter::Rgba() const {
    std::vector<uint8_t> out;
    out.reserve(pixels_.size() * 4);
    for (const Paint& p : pixels_) {
        out.push_back(ToByte(p.r));
        out.push_back(ToByte(p.g));
        out.push_back(ToByte(p.b));
        out.push_back(ToByte(p.a));
    }
    return out;
}

Painter::Distance Painter::Circle(float cx, float cy, float radius) {
    return [=](float x, float y) { return std::hypot(x - cx, y - cy) - radius; };
}

// The radius is that of the middle of the band: radius 10 and thickness 4 cover 8 to 12.
Painter::Distance Painter::Ring(float cx, float cy, float radius, float thickness) {
    return [=](float x, float y) {
        return std::fabs(std::hypot(x - cx, y - cy) - radius) - thickness * 0.5f;
    };
}

Painter::Distance Painter::Box(float x, float y, float width, float height, float cornerRadius) {
    const float hx = width * 0.5f, hy = height * 0.5f;
    const float cx = x + hx, cy = y + hy;
    // Limits the rounding to half the shorter side, so opposite corners can't overlap: a 10 by 4
    // box asked for 8 gets 2 and becomes a capsule.
    const float r = std::min({cornerRadius, hx, hy});
    return [=](float px, float py) {
        const float qx = std::fabs(px - cx) - (hx - r);
        const float qy = std::fabs(py - cy) - (hy - r);
        const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
        // Outside the inner rectangle the first term is the distance to it; inside, that term is 0
        // and the second gives the negative distance to the nearest side. For a square 0..10
        // without rounding, the point (5, 3) gives -3.
        return outside + std::min(std::max(qx, qy), 0.0f) - r;
    };
}

Painter::Distance Painter::Segment(float x0, float y0, float x1, float y1, float thickness) {
    return [=](float x, float y) {
        const float dx = x1 - x0, dy = y1 - y0;
        const float length2 = dx * dx + dy * dy;
        // Projects the point onto the line and clamps to its ends, which makes the ends round and
        // half the thickness longer. A segment of no length becomes a disc.
        const float t = length2 > 0.0f ? Clamp01(((x - x0) * dx + (y - y0) * dy) / length2) : 0.0f;
        return std::hypot(x - (x0 + dx * t), y - (y0 + dy * t)) - thickness * 0.5f;
    };
}

Painter::Distance Painter::Polygon(std::vector<float> points) {
    return [points = std::move(points)](float x, float y) {
        const size_t n = points.size() / 2;
        if (n < 3) return 1e9f;
        float best = 1e9f;
        bool inside = false;
        // j trails i and starts at the last point, so the closing edge is included.
        for (size_t i = 0, j = n - 1; i < n; j = i++) {
            const float xi = points[2 * i], yi = points[2 * i + 1];
            const float xj = points[2 * j], yj = points[2 * j + 1];
            const float dx = xj - xi, dy = yj - yi;
            const float length2 = dx * dx + dy * dy;
            const float t =
                length2 > 0.0f ? Clamp01(((x - xi) * dx + (y - yi) * dy) / length2) : 0.0f;
            best = std::min(best, std::hypot(x - (xi + dx * t), y - (yi + dy * t)));
            // Each edge crossed to the right of the point flips inside. The first test rejects
            // level edges, so the division never meets a zero height.
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
        }
        return inside ? -best : best;
    };
}

Painter::Distance Painter::Union(Distance a, Distance b) {
    return [=](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

// A point stays inside only if it is inside from and outside cut, where the negated distance is
// below zero.
Painter::Distance Painter::Subtract(Distance from, Distance cut) {
    return [=](float x, float y) { return std::max(from(x, y), -cut(x, y)); };
}

Painter::Distance Painter::Intersect(Distance a, Distance b) {
    return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Painter::Distance Painter::Outline(Distance shape, float thickness) {
    return [=](float x, float y) { return std::fabs(shape(x, y)) - thickness * 0.5f; };
}

Painter::Shader Painter::Solid(const Paint& paint) {
    return [=](float, float) { return paint; };
}

// y1 must lie below y0; the minimum height guards against dividing by zero when they are equal.
Painter::Shader Painter::Vertical(const Paint& top, const Paint& bottom, float y0, float y1) {
    return [=](float, float y) {
        return Paint::Mix(top, bottom, (y - y0) / std::max(y1 - y0, 1e-3f));
    };
}

Painter::Shader Painter::Radial(const Paint& centre, const Paint& edge, float cx, float cy,
                                float radius) {
    return [=](float x, float y) {
        return Paint::Mix(centre, edge, std::hypot(x - cx, y - cy) / std::max(radius, 1e-3f));
    };
}

float SmoothNoise(float x, float y, uint32_t seed) {
    // Floor, not a plain cast, keeps the fraction in 0..1 for negative input: -0.25 lies in cell
    // -1 at 0.75.
    const int xi = static_cast<int>(std::floor(x));
    const int yi = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(xi);
    const float fy = y - static_cast<float>(yi);
    auto corner = [&](int dx, int dy) {
        return static_cast<float>(Hash(xi + dx, yi + dy, seed) & 0xffffu) / 65535.0f;
    };
    // This curve is flat at both ends, so neighbouring cells join without a crease: 0.25 becomes
    // about 0.16, while 0.5 stays put.
    const float sx = fx * fx * (3.0f - 2.0f * fx);
    const float sy = fy * fy * (3.0f - 2.0f * fy);
    const float top = corner(0, 0) + (corner(1, 0) - corner(0, 0)) * sx;
    const float bottom = corner(0, 1) + (corner(1, 1) - corner(0, 1)) * sx;
    return top + (bottom - top) * sy;
}

}  // namespace silkline
