/*
 * Keeps the worn suit as a single name, restored from the settings store on creation and written
 * back at each change. OnFrame works out what a suit shows from that name and the suit's lock
 * item, so a purchase or an unlock appears on the next frame without any notice. Widgets are
 * written only where they differ from that state.
 */
#include "game/economy/Wardrobe.h"

#include "game/presentation/SuitLooks.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"
#include "platform/store/SettingsStore.h"

namespace silkline {

void Wardrobe::OnCreated() {
    worn_ = SettingsStore::Current().GetString(kWornSuitKey, "");
    if (!worn_.empty() && !IsSuitName(worn_)) {
        Log::Warning("The suit worn, '" + worn_ +
                     "', is none of this game's; the classic look is on");
        Wear("");
    }
}

bool Wardrobe::IsWorn(size_t index) const {
    return index < suits.size() && !worn_.empty() && suits[index].name == worn_;
}

void Wardrobe::PutOn(size_t index) {
    if (index >= suits.size()) return;
    const Suit& suit = suits[index];
    const LockItem* item = suit.item.Get();
    if (!item || !item->available) return;
    Wear(IsWorn(index) ? std::string() : suit.name);
}

void Wardrobe::Wear(const std::string& name) {
    worn_ = name;
    SettingsStore::Current().SetString(kWornSuitKey, worn_);
}

void Wardrobe::ShowState(const Suit& suit) const {
    const LockItem* item = suit.item.Get();
    if (!item) return;
    // Worn wins over owned, and owned over the two locked states; the text below is chosen in the
    // same order.
    const bool worn = !worn_.empty() && suit.name == worn_;
    const bool forSale = !item->available && item->typeLock == TypeOfLock::Shop;
    if (SceneObject* mark = suit.wornMark.Get(); mark && mark->IsShownSelf() != worn)
        mark->SetShown(worn);
    if (SceneObject* coin = suit.coin.Get(); coin && coin->IsShownSelf() != forSale)
        coin->SetShown(forSale);
    Label* status = suit.status.Get();
    if (!status) return;
    std::string text = worn              ? kWearingText
                       : item->available ? kOwnedText
                       : forSale         ? std::to_string(item->price)
                                         : kVideoText;
    // This return also skips placing the coin, so the coin moves only when the text changes.
    if (status->Text() == text) return;
    // The coin stands just left of the price, whose digits are about a third of the line high.
    if (SceneObject* coin = suit.coin.Get(); coin && forSale) {
        const float size = status->fontSize;
        // A price of 500 at font size 20 gives 0.32 * 20 * 3 = 19.2, which puts the coin at x =
        // -19.2 - 15 = -34.2.
        const float halfWidth = 0.32f * size * static_cast<float>(text.size());
        coin->SetLocalPosition(
            Vector3(-halfWidth - 0.75f * size, status->Object().LocalPosition().y, 0.0f));
    }
    status->SetText(std::move(text));
}

void Wardrobe::OnFrame() {
    for (const Suit& suit : suits)
        ShowState(suit);
}

}  // namespace silkline
