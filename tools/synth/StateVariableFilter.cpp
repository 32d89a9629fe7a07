/*
 * Tune sets the coefficients that Process applies to one sample, carrying two states to the next.
 * Before Tune, low and band are zero and high is the input.
 */
#include "tools/synth/StateVariableFilter.h"

#include <algorithm>
#include <cmath>

namespace silkline {

void StateVariableFilter::Tune(float cutoffHz, float resonance) {
    // The tangent blows up at half the sample rate, so at 44100 Hz the cutoff stops at 21609 Hz.
    const float nyquistSafe = 0.49f * sampleRate_;
    const float cutoff = std::clamp(cutoffHz, 10.0f, nyquistSafe);
    const float g = std::tan(3.14159265f * cutoff / sampleRate_);
    k_ = 1.0f / std::max(resonance, 0.1f);
    a1_ = 1.0f / (1.0f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

StateVariableFilter::Output StateVariableFilter::Process(float input) {
    const float v3 = input - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    return {v2, v1, input - k_ * v1 - v2};
}

}  // namespace silkline
