/*
 * Steps the xorshift state and scales its top 24 bits, which a float holds exactly.
 */
#include "tools/synth/NoiseSource.h"

namespace silkline {

float NoiseSource::Uniform() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<float>(state_ >> 40) / static_cast<float>(1ull << 24);
}

}  // namespace silkline
