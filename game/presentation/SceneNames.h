#pragma once

namespace silkline {

// The two scenes the game moves between, by the names they are loaded with.
inline constexpr const char* kPortraitSceneName = "game 1";
inline constexpr const char* kLandscapeSceneName = "game";

}  // namespace silkline
