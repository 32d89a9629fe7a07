/*
 * Moves levelIndex round the items and switches between the selection, game and help panels. The
 * switch methods set prevIndex and levelIndex and then let ShowSwitchedItem swap the objects, so
 * both indexes must be set before it runs; Load and Close just change panels.
 */
#include "game/shop/SelectScript.h"

#include "platform/core/Log.h"

namespace silkline {

void SelectScript::SetShown(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* target = object.Get()) target->SetShown(shown);
}

void SelectScript::OnCreated() {
    maxIndex = static_cast<int32_t>(items.size()) - 1;
    if (items.empty()) {
        Log::Error("SelectScript on " + Object().Name() + " has no items");
        return;
    }
    SetShown(items[0], true);
}

void SelectScript::OnStarted() {
    if (openHelpOnStart) OpenHelp();
}

void SelectScript::SwitchLeft() {
    if (items.empty()) return;
    prevIndex = levelIndex;
    // With 3 items, left from 0 gives 2, and right from 2 gives 0.
    levelIndex = levelIndex == 0 ? maxIndex : levelIndex - 1;
    ShowSwitchedItem();
}

void SelectScript::SwitchRight() {
    if (items.empty()) return;
    prevIndex = levelIndex;
    levelIndex = levelIndex == maxIndex ? 0 : levelIndex + 1;
    ShowSwitchedItem();
}

void SelectScript::ShowSwitchedItem() {
    // Indexes set from outside may lie past the items; they only ever show what exists.
    const auto item = [this](int32_t index) -> Ref<SceneObject> {
        if (index < 0 || index > maxIndex) return {};
        return items[static_cast<size_t>(index)];
    };
    // Hiding comes first: with one item both calls reach the same object, which must end up shown.
    SetShown(item(prevIndex), false);
    SetShown(item(levelIndex), true);
}

void SelectScript::OpenHelp() {
    // Without a help panel the other two are left as they are, since hiding them would leave an
    // empty screen.
    if (!helpContainer) return;
    SetShown(selectContainer, false);
    SetShown(helpContainer, true);
    SetShown(gameContainer, false);
}

void SelectScript::ShowSelect() {
    SetShown(selectContainer, true);
    SetShown(gameContainer, false);
    SetShown(helpContainer, false);
}

void SelectScript::ShowGame() {
    SetShown(selectContainer, false);
    SetShown(gameContainer, true);
    SetShown(helpContainer, false);
}

void SelectScript::Load() {
    ShowGame();
}

void SelectScript::Close() {
    ShowSelect();
}

}  // namespace silkline
