#pragma once

#include <vector>

#include "platform/core/Colour.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"
#include "platform/render/ViewCamera.h"

namespace silkline {

// Keeps the web-shooter's camera in the level the player is in: the level open in the game
// while its screen is up, or else the one the hub's carousel shows, so that the hub previews
// it behind its cards. Each level has its own sky, light and fog, put on the scene when the
// camera arrives there. On the hub the view drifts slowly from side to side.
//
// Runs on real time: the hub stops the game's time.
class LevelCameraRig : public Component {
public:
    struct Mood {
        Colour sky;
        Colour fog;
        float fogDensity = 0.0f;
        Vector3 sunDirection{-0.35f, -0.8f, 0.45f};
        Colour sun{1.0f, 0.96f, 0.88f};
        Colour ambient{0.42f, 0.45f, 0.52f};
    };

    Ref<ViewCamera> eye;
    // The web-shooter's levels, and a mood for each.
    std::vector<Ref<SceneObject>> levels;
    std::vector<Mood> moods;
    // The web-shooter's screen: while it is shown, the camera stays in the game's level.
    Ref<SceneObject> gameScreen;
    // The player's hand on the camera: shown while the game's screen is, not over the hub.
    Ref<SceneObject> hand;
    // Where the eye stands in a level, from the level's origin.
    Vector3 eyeOffset{0.0f, 1.6f, 0.0f};
    // Seconds the camera takes to reach another level (most of the way).
    float travelSeconds = 0.35f;
    // Degrees the hub's view drifts to either side.
    float driftDegrees = 7.0f;

    int CurrentLevel() const { return current_; }

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    int TargetLevel() const;
    void ApplyMood(int level);

    int current_ = -1;
};

}  // namespace silkline
