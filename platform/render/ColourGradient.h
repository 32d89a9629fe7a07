#pragma once

#include <vector>

#include "platform/core/Colour.h"

namespace silkline {

// Colours at points of a 0..1 range (a particle's life, say), blended linearly between them and
// held before the first and after the last. Without keys it is white throughout.
class ColourGradient {
public:
    struct Key {
        float time = 0.0f;
        Colour colour;
    };

    ColourGradient() = default;
    // Keys in any order; they are kept sorted by time.
    explicit ColourGradient(std::vector<Key> keys);
    // From one colour at 0 to another at 1.
    static ColourGradient Between(const Colour& from, const Colour& to);

    const std::vector<Key>& Keys() const { return keys_; }
    Colour Evaluate(float time) const;

private:
    std::vector<Key> keys_;
};

}  // namespace silkline
