/*
 * Switches the flight's panels and steps a wrapping carousel whose current index is handed to the
 * flight when it is opened. Each step records the old index, moves to the new one and then updates
 * just those two items, so the other items must already be hidden. The panel and item switches
 * skip references that are empty.
 */
#include "game/minigames/flight/DD_Select.h"

#include "game/minigames/flight/DD_Game.h"
#include "platform/core/Log.h"

namespace silkline {

void DD_Select::OnCreated() {
    Instance = Ref<DD_Select>(this);
    // An empty list gives -1, which both switch methods take as nothing to step through; three
    // items give 2.
    maxIndex = static_cast<int32_t>(selectItems.size()) - 1;
    if (!selectItems.empty()) SetShown(selectItems[0], true);
}

void DD_Select::OnStarted() {
    ShowSelect();
}

void DD_Select::ShowSelect() {
    SetShown(selectContainer, true);
    SetShown(gameContainer, false);
    SetShown(endGameContainer, false);
    SetShown(controlContainer, false);
}

void DD_Select::SwitchLeft() {
    // An empty carousel has nothing to switch to.
    if (maxIndex < 0) return;
    prevIndex = itemIndex;
    // Wraps at the first item: with three items, 0 goes to 2, while 2 goes to 1.
    itemIndex = itemIndex == 0 ? maxIndex : itemIndex - 1;
    ShowSwitched();
}

void DD_Select::SwitchRight() {
    if (maxIndex < 0) return;
    prevIndex = itemIndex;
    itemIndex = itemIndex == maxIndex ? 0 : itemIndex + 1;
    ShowSwitched();
}

void DD_Select::ShowSelectControls() {
    SetShown(controlContainer, true);
}

void DD_Select::ShowGame() {
    SetShown(gameContainer, true);
    SetShown(selectContainer, false);
    SetShown(controlContainer, false);
}

void DD_Select::LoadGame() {
    ShowGame();
    if (DD_Game* game = DD_Game::Instance.Get()) {
        game->Open(itemIndex);
    } else {
        Log::Warning("The selection screen has no flight to open item " +
                     std::to_string(itemIndex) + " in");
    }
}

void DD_Select::ShowGameOver() {
    SetShown(endGameContainer, true);
    SetShown(gameContainer, false);
    if (gameOverLabel) gameOverLabel->SetEnabled(true);
}

void DD_Select::ShowSwitched() {
    auto at = [this](int32_t index) -> const Ref<SceneObject>& {
        return selectItems[static_cast<size_t>(index)];
    };
    // The list may have changed since creation; an index outside it shows nothing.
    const auto count = static_cast<int32_t>(selectItems.size());
    // Hide before show: with a single item both indexes are 0, and the reverse order would leave
    // it hidden.
    if (prevIndex >= 0 && prevIndex < count) SetShown(at(prevIndex), false);
    if (itemIndex >= 0 && itemIndex < count) SetShown(at(itemIndex), true);
}

void DD_Select::SetShown(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetShown(shown);
}

}  // namespace silkline
