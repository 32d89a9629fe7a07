#include "platform/random/Random.h"

#include "platform/core/Runtime.h"

#include <algorithm>
#include <chrono>

namespace silkline {

Random& Random::Current() {
    // Until a host installs an entropy-seeded one: the same sequence on every run.
    return Runtime::Current().Service<Random>([] { return std::make_unique<Random>(1u); });
}

namespace {

uint32_t EntropySeed() {
    try {
        return std::random_device{}();
    } catch (...) {
        // No entropy device (a sandbox without /dev/urandom): the time still varies per run.
        return static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
}

constexpr uint32_t kValueSteps = uint32_t{1} << 24;

}  // namespace

Random::Random() : engine_(EntropySeed()) {}

Random::Random(uint32_t seed) : engine_(seed) {}

void Random::Seed(uint32_t seed) {
    engine_.seed(seed);
}

uint32_t Random::Below(uint64_t bound) {
    constexpr uint64_t kOutputs = uint64_t{1} << 32;
    // Draws at or above the largest multiple of bound would favour the low results.
    const uint64_t limit = kOutputs - kOutputs % bound;
    uint64_t draw = 0;
    do {
        draw = engine_();
    } while (draw >= limit);
    return static_cast<uint32_t>(draw % bound);
}

float Random::Value() {
    // 2^24 + 1 points so that 1 is as likely as 0 and as any other step.
    return static_cast<float>(Below(uint64_t{kValueSteps} + 1)) / static_cast<float>(kValueSteps);
}

float Random::Range(float min, float max) {
    const double low = std::min(min, max);
    const double high = std::max(min, max);
    // Doubles keep the width of [-FLT_MAX, FLT_MAX] finite; the clamp absorbs the rounding of the
    // final conversion so that a bound is never overshot.
    const double value = low + (high - low) * static_cast<double>(Value());
    return std::clamp(static_cast<float>(value), static_cast<float>(low), static_cast<float>(high));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto width = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(Below(width)));
}

}  // namespace silkline
