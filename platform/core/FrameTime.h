#pragma once

#include <cstdint>

namespace silkline {

// Time as the game sees it during a frame. Scaled time stands still while the scale is 0;
// unscaled time follows the host's clock regardless.
class FrameTime {
public:
    // The fixed physics step, in scaled seconds.
    static constexpr float kPhysicsStep = 0.02f;

    // Scaled time step of the current frame (kPhysicsStep inside a physics step).
    static float Delta();
    static float UnscaledDelta();
    static float Scale();
    // Negative scales are refused: time never runs backwards.
    static void SetScale(float scale);
    // Scaled and unscaled seconds since the runtime started.
    static double Elapsed();
    static double UnscaledElapsed();
    // Number of the current frame; 0 before the first.
    static uint64_t FrameCount();
};

}  // namespace silkline
