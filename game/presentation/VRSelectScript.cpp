/*
 * Keeps one carousel item shown, stores its index on every switch and hands that index to
 * whichever game is opened. Load passes it straight to the LevelGame of this scene, while Load3D
 * leaves it on the Init carrier and starts a routine that turns the screen and loads the other
 * scene. OnCreated has to run before a switch, because the wrap-around uses the maxIndex set
 * there.
 */
#include "game/presentation/VRSelectScript.h"

#include <string>

#include "game/presentation/Init.h"
#include "game/presentation/LevelGame.h"
#include "game/presentation/LoadingScreen.h"
#include "game/presentation/SceneNames.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/screen/DeviceScreen.h"
#include "platform/store/SettingsStore.h"

namespace silkline {

namespace {

void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* target = object.Get()) target->SetShown(shown);
}

}  // namespace

void VRSelectScript::OnCreated() {
    Instance = Ref<VRSelectScript>(this);
    // Four items give 3; an empty list gives -1, which the empty checks in both switches keep from
    // being used.
    maxIndex = static_cast<int32_t>(items.size()) - 1;
    if (!items.empty()) SetShown(items.front(), true);
}

void VRSelectScript::OnStarted() {
    ShowSelect();
    DeviceScreen& screen = DeviceScreen::Current();
    screen.SetOrientation(ScreenOrientation::Portrait);
    screen.SetAutorotateToPortrait(true);
}

void VRSelectScript::SwitchLeft() {
    if (items.empty()) return;
    // With four items, left from 0 goes to 3, and SwitchRight goes from 3 back to 0.
    Switch(itemIndex == 0 ? maxIndex : itemIndex - 1);
}

void VRSelectScript::SwitchRight() {
    if (items.empty()) return;
    Switch(itemIndex == maxIndex ? 0 : itemIndex + 1);
}

void VRSelectScript::Switch(int32_t next) {
    // The wrap counts the items the carousel had when it was made; a list the designer changed
    // since then may not reach that far, and an item that is not there is never read.
    if (next < 0 || static_cast<size_t>(next) >= items.size()) {
        Log::Error("VRSelectScript: there is no item " + std::to_string(next) + " among its " +
                   std::to_string(items.size()) + "; the carousel stays at " +
                   std::to_string(itemIndex));
        return;
    }
    prevIndex = itemIndex;
    itemIndex = next;
    // Hiding comes before showing: with a single item both indexes are the same, and the item must
    // end up shown.
    if (static_cast<size_t>(prevIndex) < items.size())
        SetShown(items[static_cast<size_t>(prevIndex)], false);
    SetShown(items[static_cast<size_t>(itemIndex)], true);
    SettingsStore& store = SettingsStore::Current();
    store.SetInt(kLevelKey, itemIndex);
    store.Save();
}

void VRSelectScript::ShowSelect() {
    SetShown(selectContainer, true);
    SetShown(gameContainer, false);
}

void VRSelectScript::CloseSelect() {
    SetShown(selectContainer, false);
    SetShown(gameContainer, true);
}

void VRSelectScript::Load() {
    LevelGame* game = LevelGame::Current.Get();
    // Without a game the selection stays open, since the panels change only after Open.
    if (!game) {
        Log::Warning("VRSelectScript: there is no web-shooter in this scene to open a level of");
        return;
    }
    game->Open(itemIndex);
    CloseSelect();
}

void VRSelectScript::Load3D() {
    // The first test covers this screen's own routine, including its waits before the scene load
    // begins; the second covers a load started elsewhere.
    if (IsLoading() || GetRuntime().IsLoadingScene()) return;
    loading_ = StartRoutine("LoadSequence", LoadSequence());
    Init* carrier = initer ? initer->Find<Init>() : nullptr;
    if (!carrier) {
        Log::Warning("VRSelectScript: initer carries no Init; the level index stays behind");
        return;
    }
    // Still in time for the new scene, as the routine asks for it only after two waits of 0.1
    // seconds. Without a carrier the load goes on all the same.
    carrier->index = itemIndex;
}

Routine VRSelectScript::LoadSequence() {
    Log::Info("co");
    // Real time, so a time scale of 0 does not hold the sequence up.
    co_await WaitRealSeconds(kOrientationWait);
    DeviceScreen::Current().SetOrientation(ScreenOrientation::LandscapeLeft);
    co_await WaitRealSeconds(kOrientationWait);
    auto load = GetRuntime().LoadSceneAsync(kLandscapeSceneName);
    bool labelStarted = false;
    if (LoadingScreen* screen = LoadingScreen::Instance.Get()) {
        StartRoutine(screen->LabelUpdate());
        labelStarted = true;
    }
    // Without a loading screen the routine ends here, and Load3D then relies on the runtime's
    // IsLoadingScene to refuse a second press.
    if (labelStarted) co_await WaitForLoad(load);
}

}  // namespace silkline
