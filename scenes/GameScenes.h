#pragma once

namespace silkline {

class Runtime;

// The least time a scene change takes, in real seconds. Loading here can finish within a few
// frames, which would flash the loading overlay for a frame or two, as the screen turns; the
// overlay instead stays up long enough to read, and its label gets to count one dot.
inline constexpr double kMinimumSceneLoadSeconds = 1.5;

// Registers every scene of the game ("game 1" and "game") on the runtime and sets how long a
// scene change takes at least. Every host calls it before the first scene.
void RegisterGameScenes(Runtime& runtime);

}  // namespace silkline
