/*
 * Picks a target level index each frame, restyles the scene when that index changes, and eases the
 * eye towards the level's position plus an offset. TargetLevel makes the choice, ApplyMood writes
 * the shared fog and light, and current_ remembers which level was chosen last. OnStarted jumps
 * straight to the first target, so the easing in OnFrame starts from there.
 */
#include "game/minigames/webshooter/LevelCameraRig.h"

#include <algorithm>
#include <cmath>

#include "game/minigames/webshooter/VRGameScript.h"
#include "game/presentation/VRSelectScript.h"
#include "platform/core/FrameTime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/SceneFog.h"
#include "platform/render/SceneLighting.h"

namespace silkline {

int LevelCameraRig::TargetLevel() const {
    int target = 0;
    const VRGameScript* game = VRGameScript::Instance.Get();
    if (gameScreen && gameScreen->IsShown() && game && game->activeLevel) {
        for (size_t i = 0; i < levels.size(); ++i) {
            if (levels[i] == game->activeLevel) target = static_cast<int>(i);
        }
    } else if (const VRSelectScript* selection = VRSelectScript::Instance.Get()) {
        target = selection->ItemIndex();
    }
    // The upper bound is held at 0 or more because std::clamp is undefined when it lies below the
    // lower one, as it would with no levels. With 3 levels, an index of 5 gives 2.
    return std::clamp(target, 0, std::max(0, static_cast<int>(levels.size()) - 1));
}

void LevelCameraRig::ApplyMood(int level) {
    // A level without a mood keeps the fog and light already on the scene.
    if (level < 0 || static_cast<size_t>(level) >= moods.size()) return;
    const Mood& mood = moods[static_cast<size_t>(level)];
    SceneFog& fog = SceneFog::Current();
    fog.colour = mood.fog;
    fog.density = mood.fogDensity;
    SceneLighting& light = SceneLighting::Current();
    light.sunDirection = mood.sunDirection;
    light.sunColour = mood.sun;
    light.ambient = mood.ambient;
    if (eye) eye->background = mood.sky;
}

void LevelCameraRig::OnStarted() {
    if (levels.empty() || !eye) return;
    current_ = TargetLevel();
    ApplyMood(current_);
    if (const SceneObject* level = levels[static_cast<size_t>(current_)].Get())
        eye->Object().SetPosition(level->Position() + eyeOffset);
}

void LevelCameraRig::OnFrame() {
    if (levels.empty() || !eye) return;
    const int target = TargetLevel();
    if (target != current_) {
        current_ = target;
        ApplyMood(current_);
    }
    const SceneObject* level = levels[static_cast<size_t>(current_)].Get();
    if (!level) return;
    SceneObject& camera = eye->Object();
    const float dt = FrameTime::UnscaledDelta();
    // Most of the way (95 %) in `travelSeconds`, whatever the frame rate.
    const float follow = travelSeconds > 0.0f ? 1.0f - std::pow(0.05f, dt / travelSeconds) : 1.0f;
    // With travelSeconds at 0.35, a frame of 0.035 s leaves 0.05^0.1, about 0.74 of the distance,
    // so follow is about 0.26.
    camera.SetPosition(Vector3::Lerp(camera.Position(), level->Position() + eyeOffset, follow));
    const bool playing = gameScreen && gameScreen->IsShown();
    if (hand && hand->IsShownSelf() != playing) hand->SetShown(playing);
    // A full swing to both sides takes 2 pi / 0.25, about 25 seconds.
    const float drift =
        playing ? 0.0f
                : driftDegrees * static_cast<float>(std::sin(FrameTime::UnscaledElapsed() * 0.25));
    camera.SetEulerAngles(Vector3(4.0f, drift, 0.0f));
}

}  // namespace silkline
