/*
 * Turns a player's intentions into pointer positions and presses on the scene's touch controls,
 * running frames in between so the game can react. The view drag and the pad share the one current
 * pointer, so a move must release its control before the next begins. HoldPad and ReleasePad
 * bracket the frame loop of Walk in the header.
 */
#include "app/autoplay/SwingMoves.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/MathUtil.h"
#include "platform/input/ScreenPointer.h"
#include "platform/input/TouchPad.h"

namespace silkline {

namespace {

// Maps an angle into the half turn either side of zero: 340 becomes -20, while 180 stays 180.
float SignedDegrees(float degrees) {
    float d = Repeat360(degrees);
    return d > 180.0f ? d - 360.0f : d;
}

}  // namespace

SwingMoves::SwingMoves(AutoplayDriver& driver, SwingContent content)
    : driver_(driver), content_(std::move(content)) {}

void SwingMoves::LookAt(const Vector3& target) {
    SceneObject& head = *content_.head;
    SceneObject& player = *content_.player;
    const FirstPersonWalker& walker = *content_.walker;
    const Vector3 way = (target - head.Position()).Normalized();
    const float yaw = std::atan2(way.x, way.z) * kRadToDeg;
    const float pitch = -std::asin(std::clamp(way.y, -1.0f, 1.0f)) * kRadToDeg;
    // Wrapping the difference takes the short way round: yaw 170 and a player at 190 (-170) give
    // 340, so the view turns by -20.
    const float turn = SignedDegrees(yaw - SignedDegrees(player.LocalEulerAngles().y));
    const float tilt = pitch - SignedDegrees(head.LocalEulerAngles().x);

    // Press on the look area, drag, let go: the view turns by the drag times the sensitivity,
    // and a drag upwards tilts it up.
    ScreenPointer& pointer = ScreenPointer::Current();
    const Vector3 start(200.0f, 0.0f, 0.0f);
    pointer.MoveTo(start);
    Runtime& runtime = driver_.GetRuntime();
    runtime.Press(*content_.lookArea, true);
    driver_.Frames(1);
    pointer.MoveTo(start +
                   Vector3(turn / walker.lookSensitivity, -tilt / walker.lookSensitivity, 0.0f));
    driver_.Frames(1);
    runtime.Press(*content_.lookArea, false);
    driver_.Frames(1);
}

void SwingMoves::Fire() {
    driver_.Tap(*content_.fireButton);
    // The shot waits for the next physics step; a frame of a sixtieth may have none.
    driver_.Frames(2);
}

bool SwingMoves::WaitForPull(double limitSeconds) {
    // The limit is counted in frames at 60 per second, so 5.0 allows 300.
    const int frames = static_cast<int>(limitSeconds * 60.0);
    for (int i = 0; i < frames; ++i) {
        if (!content_.spider->IsFlying()) return true;
        driver_.Frames(1);
    }
    // Catches a pull that ended during the last frame.
    return !content_.spider->IsFlying();
}

void SwingMoves::HoldPad(float forward) {
    SceneObject& pad = *content_.touchPad;
    const float radius = pad.Find<TouchPad>()->radius;
    // A forward of 1 puts the pointer a full radius above the pad's position, -0.5 half a radius
    // below.
    ScreenPointer::Current().MoveTo(pad.Position() + Vector3(0.0f, radius * forward, 0.0f));
    driver_.GetRuntime().Press(pad, true);
}

void SwingMoves::ReleasePad() {
    driver_.GetRuntime().Press(*content_.touchPad, false);
    driver_.Frames(1);
}

}  // namespace silkline
