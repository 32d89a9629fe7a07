#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace silkline {

// A straight-alpha RGBA colour for painting, each channel 0..1.
struct Paint {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Paint() = default;
    constexpr Paint(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    // From 0xRRGGBB.
    static constexpr Paint Hex(uint32_t rgb, float alpha = 1.0f) {
        return {static_cast<float>((rgb >> 16) & 0xff) / 255.0f,
                static_cast<float>((rgb >> 8) & 0xff) / 255.0f,
                static_cast<float>(rgb & 0xff) / 255.0f, alpha};
    }
    Paint WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    static Paint Mix(const Paint& a, const Paint& b, float t);
};

// A small vector painter for the game's images: shapes with anti-aliased edges, composited over
// what is already there. Coordinates are pixels from the top left, pixel centres at +0.5.
//
// Shapes are given as signed distance functions (negative inside, in pixels), which keeps the
// edges smooth at any size and lets recipes combine them freely.
class Painter {
public:
    using Distance = std::function<float(float x, float y)>;
    using Shader = std::function<Paint(float x, float y)>;

    Painter(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }

    void Clear(const Paint& paint = Paint(0, 0, 0, 0));
    // Paints `shade` wherever `distance` is inside, within the box x0..x1, y0..y1 (the whole
    // image by default).
    void Fill(const Distance& distance, const Shader& shade);
    void Fill(const Distance& distance, const Paint& paint);
    void FillBox(const Distance& distance, const Shader& shade, float x0, float y0, float x1,
                 float y1);
    // Every pixel: shade composited over it.
    void Shade(const Shader& shade);
    // A soft round light, fully `paint` at the centre, gone at `radius`.
    void Glow(float cx, float cy, float radius, const Paint& paint, float falloff = 2.0f);

    Paint At(int x, int y) const;
    void Set(int x, int y, const Paint& paint);
    // Straight alpha, 8 bits a channel, rows from the top.
    std::vector<uint8_t> Rgba() const;

    // ---- distance functions
    static Distance Circle(float cx, float cy, float radius);
    static Distance Ring(float cx, float cy, float radius, float thickness);
    static Distance Box(float x, float y, float width, float height, float cornerRadius = 0.0f);
    static Distance Segment(float x0, float y0, float x1, float y1, float thickness);
    // A closed polygon through the points (x0, y0, x1, y1, ...).
    static Distance Polygon(std::vector<float> points);
    static Distance Union(Distance a, Distance b);
    static Distance Subtract(Distance from, Distance cut);
    static Distance Intersect(Distance a, Distance b);
    // The outline of a shape, `thickness` wide, centred on its edge.
    static Distance Outline(Distance shape, float thickness);

    // ---- shaders
    static Shader Solid(const Paint& paint);
    // From `top` at y0 to `bottom` at y1.
    static Shader Vertical(const Paint& top, const Paint& bottom, float y0, float y1);
    static Shader Radial(const Paint& centre, const Paint& edge, float cx, float cy, float radius);

private:
    void Blend(int x, int y, const Paint& paint, float coverage);

    int width_;
    int height_;
    std::vector<Paint> pixels_;
};

// Value noise in 0..1, smooth between integer lattice points, the same for the same seed.
float SmoothNoise(float x, float y, uint32_t seed);

}  // namespace silkline
