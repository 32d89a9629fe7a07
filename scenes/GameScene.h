#pragma once

#include "game/presentation/SceneNames.h"

namespace silkline {

class Runtime;

// The landscape scene, loaded from the level selection of "game 1" with the chosen index on the
// carrier: the disaster flight with its ways back, and its copy of the loading screen. Each part
// keeps its content on an object of the scene (SceneContent<FlightContent>).
inline constexpr const char* kGameScene = kLandscapeSceneName;

void RegisterGameScene(Runtime& runtime);

}  // namespace silkline
