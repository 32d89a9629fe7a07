#pragma once

namespace silkline {

// A two-pole filter after the trapezoidal state-variable design: stable for every cutoff below
// Nyquist, so a sweep may move it each sample. One call gives the low, band and high outputs.
class StateVariableFilter {
public:
    struct Output {
        float low = 0.0f;
        float band = 0.0f;
        float high = 0.0f;
    };

    explicit StateVariableFilter(float sampleRate) : sampleRate_(sampleRate) {}

    // `resonance` is Q: 0.5 is soft, 0.707 flat, higher rings at the cutoff.
    void Tune(float cutoffHz, float resonance);
    Output Process(float input);

private:
    float sampleRate_;
    float a1_ = 0.0f;
    float a2_ = 0.0f;
    float a3_ = 0.0f;
    float k_ = 1.0f;
    float ic1_ = 0.0f;
    float ic2_ = 0.0f;
};

}  // namespace silkline
