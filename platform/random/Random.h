#pragma once

#include <cstdint>
#include <random>

namespace silkline {

// A seedable source of uniform values. The mapping from the engine's 32-bit outputs to floats
// and integers is done here rather than with the standard distributions, whose algorithms differ
// between standard libraries: a seed gives the same sequence on every build.
class Random {
public:
    // Seeded from the operating system's entropy source.
    Random();
    // The generator of the current runtime.
    static Random& Current();
    explicit Random(uint32_t seed);

    // Restarts the sequence that this seed gives.
    void Seed(uint32_t seed);

    // Uniform over [0, 1], both ends included, on a grid of 2^-24 (every value exact in a float).
    float Value();
    // Uniform between the two bounds, both included; the order of the bounds does not matter.
    float Range(float min, float max);
    // Uniform over [minInclusive, maxExclusive); an empty range gives minInclusive.
    int Range(int minInclusive, int maxExclusive);

private:
    // Uniform over [0, bound) for 0 < bound <= 2^32, without modulo bias.
    uint32_t Below(uint64_t bound);

    std::mt19937 engine_;
};

}  // namespace silkline
