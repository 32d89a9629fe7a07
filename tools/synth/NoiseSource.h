#pragma once

#include <cstdint>

namespace silkline {

// Seeded white noise (xorshift), so that every build writes the same sounds bit for bit.
class NoiseSource {
public:
    explicit NoiseSource(uint64_t seed) : state_(seed ? seed : 0x9e3779b97f4a7c15ull) {}

    // Uniform in [0, 1).
    float Uniform();
    // Uniform in [-1, 1).
    float White() { return 2.0f * Uniform() - 1.0f; }
    float Between(float low, float high) { return low + (high - low) * Uniform(); }

private:
    uint64_t state_;
};

}  // namespace silkline
