#pragma once

#include <cstdint>

namespace silkline {

// How the player steers the first-person games.
enum class TypeOfManagementControl : int32_t {
    // No mode chosen yet: enabling and disabling do nothing.
    None = 0,
    // The on-screen touch pad and the touch UI.
    Touch = 1,
    // Turning the phone turns the camera; the touch UI for the rest.
    Gyroscope = 2,
    // The phone sits in a cardboard viewer: gaze UI, head tracking and a move button.
    Cardboard = 3,
};

}  // namespace silkline
