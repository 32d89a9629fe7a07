#pragma once

#include <cstdint>

namespace silkline {

// Time as the game sees it during a frame. Scaled time stands still while the scale is 0;
// unscaled time follows the host's clock regardless.
class FrameTime {
public:
    // The fixed physics step, in scaled seconds: the runtime steps components and the physics
    // world by exactly this much.
    static constexpr float kPhysicsStep = 0.02f;
    // Sums of frame times drift by a few ulps (ten frames of 0.1 s do not add up to exactly
    // 1 s); deadlines within this tolerance count as reached.
    static constexpr double kDeadlineTolerance = 1e-9;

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
