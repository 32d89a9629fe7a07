/*
 * The item on show is not stored: it is the first featured entry whose own object is shown, looked
 * up again on each press, step and frame. Press acts on that item, and OnFrame keeps the caption
 * matching it.
 */
#include "game/economy/Showcase.h"

#include <string>

#include "game/economy/ShowLockDialogOf.h"

namespace silkline {

size_t Showcase::ShownIndex() const {
    for (size_t i = 0; i < featured.size(); ++i) {
        if (featured[i] && featured[i]->Object().IsShownSelf()) return i;
    }
    // The size stands for none on show, so callers check it before indexing.
    return featured.size();
}

LockItem* Showcase::Shown() const {
    const size_t i = ShownIndex();
    return i < featured.size() ? featured[i].Get() : nullptr;
}

void Showcase::Open() {
    Object().Show();
}

void Showcase::Close() {
    Object().Hide();
}

void Showcase::Next() {
    const size_t i = ShownIndex();
    if (i >= featured.size()) return;
    // The one on show goes first, so that the next one becomes the current lock item.
    featured[i]->Object().Hide();
    // Wraps at the end: with three items, index 2 leads to (2 + 1) % 3 = 0.
    const Ref<LockItem>& following = featured[(i + 1) % featured.size()];
    if (following) following->Object().Show();
}

void Showcase::Press() {
    const size_t i = ShownIndex();
    LockItem* item = Shown();
    if (!item) return;
    if (item->available) {
        if (Wardrobe* closet = wardrobe.Get(); closet && i < suits.size()) closet->PutOn(suits[i]);
        return;
    }
    ShowLockDialogOf(*item, economy.Get());
}

void Showcase::OnFrame() {
    Label* caption = buttonCaption.Get();
    const size_t i = ShownIndex();
    const LockItem* item = Shown();
    if (!caption || !item) return;
    const Wardrobe* closet = wardrobe.Get();
    const bool worn = closet && i < suits.size() && closet->IsWorn(suits[i]);
    std::string text = !item->available ? kUnlockText : worn ? kTakeOffText : kWearText;
    // Written only on a change, as this runs every frame.
    if (caption->Text() != text) caption->SetText(std::move(text));
}

}  // namespace silkline
