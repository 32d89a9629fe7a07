#include "game/presentation/LoadingScreen.h"

#include <utility>

#include "platform/core/Runtime.h"

namespace silkline {

void LoadingScreen::OnCreated() {
    bool duplicate = false;
    if (dontDestroy) {
        if (Instance && Instance.Get() != this) {
            duplicate = true;
        } else {
            // Marked only once it is sure to stay: the mark goes to the object's root, and a
            // copy that destroys itself must not leave it behind.
            Object().SurviveSceneLoads();
            Instance = Ref<LoadingScreen>(this);
        }
    } else {
        Instance = Ref<LoadingScreen>(this);
    }
    if (SceneObject* overlay = loadingScreen.Get()) overlay->Hide();
    SetLabel(labelPerfix);
    // At once rather than at the end of the frame: a copy left for one frame would put up an
    // overlay of its own if the next load were already under way.
    if (duplicate) GetRuntime().DestroyNow(Object());
}

void LoadingScreen::OnFrame() {
    const bool loading = GetRuntime().IsLoadingScene();
    if (loading && !isShown) {
        Show();
    } else if (!loading && isShown) {
        Hide();
    }
}

void LoadingScreen::Show() {
    if (SceneObject* overlay = loadingScreen.Get()) overlay->Show();
    isShown = true;
    SetLabel(labelPerfix);
}

void LoadingScreen::Hide() {
    if (SceneObject* overlay = loadingScreen.Get()) overlay->Hide();
    isShown = false;
    SetLabel(labelPerfix);
    currentPoints = 0;
    StopRoutine(kLabelRoutine);
}

Routine LoadingScreen::LabelUpdate() {
    co_await WaitRealSeconds(labelUpdateTime);
    ++currentPoints;
    if (currentPoints > maxPoints) {
        currentPoints = 0;
        SetLabel(labelPerfix);
    } else if (Label* label = loadingLabel.Get()) {
        label->SetText(label->Text() + ".");
    }
    StartRoutine(kLabelRoutine, LabelUpdate());
}

void LoadingScreen::SetLabel(std::string text) {
    if (Label* label = loadingLabel.Get()) label->SetText(std::move(text));
}

}  // namespace silkline
