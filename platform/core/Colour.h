#pragma once

namespace silkline {

// A colour as the renderer blends it: red, green, blue and opacity, each 0..1.
struct Colour {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Colour() = default;
    constexpr Colour(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static constexpr Colour White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Colour Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Colour Transparent() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    bool operator==(const Colour&) const = default;
};

}  // namespace silkline
