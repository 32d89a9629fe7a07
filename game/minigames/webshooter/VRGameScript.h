#pragma once

#include <cstdint>
#include <vector>

#include "game/presentation/LevelGame.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Static.h"
#include "platform/core/Template.h"
#include "platform/ui/Label.h"

namespace silkline {

class ButtonsScript;
class WebShoot;

// The web-shooter's controller: opens a level, fires webs, keeps the score and the points per
// shot, runs the one-second charge window of the super-shot gauges and the super-shot timer.
// Every shot pays one unit of currency through the economy controller.
class VRGameScript : public LevelGame {
public:
    static inline Static<Ref<VRGameScript>> Instance;

    // ---- the designer's
    // One per level, each with a WebShoot; hidden until opened.
    std::vector<Ref<SceneObject>> levels;
    std::vector<Ref<ButtonsScript>> superButtons;
    // 0 default, 1 lightning, 2 acid, 3 fire.
    std::vector<Template> templatesForWebShoot;
    // The full-screen animations: 0 lightning, 1 acid, 2 fire.
    std::vector<Ref<SceneObject>> objectsForScreenAnim;
    // Seconds of scaled time that a super shot lasts.
    float maxSuperTime = 0.0f;
    // 0 on every default shot; 1 to 3 the loops of the lightning, acid and fire super shots.
    std::vector<Ref<AudioClip>> itemSound;
    // On every shot.
    Ref<AudioClip> webScreenSound;
    Ref<Label> scorelabel;

    // ---- run-time
    Ref<SceneObject> activeLevel;
    int32_t itemIndex = 0;
    Ref<silkline::WebShoot> currentShoot;
    // The fire control has been pressed once: from then on the charge window runs.
    bool isClick = false;

private:
    bool isSuper = false;

public:
    // A super shot runs, so no super-shot button may become clickable.
    bool isBlocked = false;
    Ref<SceneObject> screenAnim;
    Ref<AudioClip> superSound;
    // The charge-rate factor of every super-shot button.
    float currentRate = 1.0f;

private:
    float currentScore = 0.0f;
    float multipl = 1.0f;
    // Seconds since the last press of the fire control.
    float timer = 0.0f;
    // Seconds since the running super shot started.
    float superTimer = 0.0f;

public:
    // Called by the level selection screen. An index outside `levels` is ignored.
    void Open(int32_t levelIndex) override;
    // Bound to the fire control: each press restarts the charge window.
    void PressButton();
    // The fire operation, bound to the fire control.
    void DefaultWebShoot();
    void WebShoot(int32_t indexShoot);
    // Bound to the super-shot buttons.
    void LightingWebShoot();
    void AcidWebShoot();
    void FireWebShoot();

    // Read-only views of private state, for the demo and for tests.
    float CurrentScore() const { return currentScore; }
    float PointsPerShot() const { return multipl; }
    bool IsSuper() const { return isSuper; }

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;

private:
    struct SuperShot {
        size_t webTemplate;
        size_t loopSound;
        float pointsPerShot;
        int32_t screenAnimation;
    };
    static constexpr SuperShot kLightning{1, 1, 1.25f, 0};
    static constexpr SuperShot kAcid{2, 2, 1.5f, 1};
    static constexpr SuperShot kFire{3, 3, 2.0f, 2};

    // The shot itself; false when nothing was fired (no level open, no such item sound).
    bool Fire(int32_t indexShoot);
    void StartSuperShot(const SuperShot& kind);
    void Timer();
    void TimerSuperShoot();
    void EnabledScreen(int32_t screenIndex);
    void DisabledScreen();
    Template TemplateAt(size_t index) const;
};

}  // namespace silkline
