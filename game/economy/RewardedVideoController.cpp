#include "game/economy/RewardedVideoController.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>
#include <vector>

#include "game/ads/AdsManager.h"
#include "game/economy/LockItem.h"
#include "game/economy/TimeBasedItem.h"
#include "platform/core/Log.h"
#include "platform/locale/Locale.h"
#include "platform/store/SettingsStore.h"

namespace silkline {

namespace {

constexpr const char* kCurrencyKey = "shopcurrency";
// Present once the store keeps every Shop item under its shop number alone (see
// KeepPurchasesUnderPositionKeys).
constexpr const char* kShopKeysVersionKey = "shopitem_keys_version";
constexpr int32_t kShopKeysVersion = 2;
constexpr int32_t kMinInt = std::numeric_limits<int32_t>::min();
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

// Truncates toward zero and holds the result within the 32-bit range; NaN reads as 0. A
// designer's huge multiplier or a corrupted balance must give an extreme value, never a wrapped
// or undefined one.
int32_t TruncateToInt32(float value) {
    if (std::isnan(value)) return 0;
    // The limit is 2^31 because kMaxInt has no exact float: 2147483647 rounds up to 2147483648,
    // which no longer fits the cast. The lower limit is exact and may pass.
    if (value >= 2147483648.0f) return kMaxInt;
    if (value < -2147483648.0f) return kMinInt;
    return static_cast<int32_t>(value);
}

int32_t ClampToInt32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, kMinInt, kMaxInt));
}

// Decimal with at least `digits` digits, the sign before them: -5 with two digits is "-05".
std::string Padded(int64_t value, size_t digits) {
    std::string text = std::to_string(std::llabs(value));
    if (text.size() < digits) text.insert(0, digits - text.size(), '0');
    return value < 0 ? "-" + text : text;
}

void SetText(const Ref<Label>& label, std::string text) {
    if (Label* target = label.Get()) target->SetText(std::move(text));
}

void SetShown(const Ref<SceneObject>& object, bool shown) {
    if (SceneObject* target = object.Get()) target->SetShown(shown);
}

}  // namespace

// ---------------------------------------------------------------- start-up

void RewardedVideoController::OnCreated() {
    Instance = Ref<RewardedVideoController>(this);
    ForEachDialogHandler([this](Event<>& event, auto handler) { event.Subscribe(this, handler); });
    // CheckForVideoRewardIncrease later overwrites videoRewardAmount and computes from this copy.
    // The free reward becomes a quarter of it, 2000 giving 500, whatever freeRewardAmount held
    // before.
    startVideoRewardAmount = videoRewardAmount;
    freeRewardAmount = videoRewardAmount / 4;
    UpdateRewardLabel(-1);
    CheckForVideoAds();
    InitAudioOutput();
    InitListItems();
    InitLockItems();

    SettingsStore& store = SettingsStore::Current();
    startCurrency = currency;
    currency = store.GetInt(kCurrencyKey, 0);
    // Saving here also creates the key, so the starting gift below is then not added on top.
    if (currency == 0 && debug) {
        currency = 100000;
        SaveCurrency();
        UpdateCurrencyUI();
    }
    // Granted once: AddCurrency saves the balance, so the key exists at the next start. At this
    // point currency is 0, because a missing key reads as 0.
    if (useCustomCurrency && !store.HasKey(kCurrencyKey)) AddCurrency(startCurrency, -1);
    UpdateCurrencyUI();
    if (dontUseMultipliers) ShowMultiplierBadge(false);
}

void RewardedVideoController::OnStarted() {
    if (!OnRewardedVideoControllerLoad.IsEmpty()) OnRewardedVideoControllerLoad.Raise();
}

void RewardedVideoController::OnDisabled() {
    ForEachDialogHandler(
        [this](Event<>& event, auto handler) { event.Unsubscribe(this, handler); });
}

void RewardedVideoController::CheckForVideoAds() {
    // Without rewarded videos the controller's own object (the video-reward interface) goes;
    // a hidden controller never starts, so it never announces itself either.
    if (AdsManager* ads = AdsManager::Instance.Get(); ads && !ads->useRewardBasedVideo) {
        Object().Hide();
    }
}

void RewardedVideoController::InitAudioOutput() {
    AudioSource& source = Object().Add<AudioSource>();
    source.SetSpatial(false);
    aSource = Ref<AudioSource>(source);
}

// Entry k of a group takes multiplier k. Entries beyond the end of the table keep the multiplier
// they had, with one error logged for each.
void RewardedVideoController::InitListItems() {
    for (size_t g = 0; g < lockItems.size(); ++g) {
        size_t j = 0;
        for (ListItem& entry : lockItems[g].listItems) {
            entry.useMultiplier = !dontUseMultipliers;
            if (j < itemsRewardMultiplier.size()) {
                entry.multiplier = itemsRewardMultiplier[j];
                ++j;
            } else {
                Log::Error(
                    "LockItems array length more than ItemsRewardMultiplier array length!! "
                    "LockItems array #" +
                    std::to_string(g));
            }
        }
    }
}

template <class F>
void RewardedVideoController::ForEachRegistryEntry(F&& visit) {
    for (size_t g = 0; g < lockItems.size(); ++g) {
        std::vector<ListItem>& entries = lockItems[g].listItems;
        RegistryPlace place;
        place.group = g;
        place.offset = entries.size() < itemsRewardMultiplier.size() ? 1 : 0;
        const int64_t base = 10 * static_cast<int64_t>(g);
        int32_t s = 0;
        for (size_t k = 0; k < entries.size(); ++k) {
            place.entry = k;
            place.position = ClampToInt32(base + place.offset + static_cast<int64_t>(k) + 1);
            LockItem* item = entries[k].lockItem.Get();
            // An empty slot keeps its place, so the entries after it keep their numbers.
            const bool shop = item && item->typeLock == TypeOfLock::Shop;
            place.shopCount = shop ? s : -1;
            place.shopNumber = shop ? ClampToInt32(base + place.offset + s) : -1;
            visit(entries[k], item, place);
            if (shop) ++s;
        }
    }
}

void RewardedVideoController::InitLockItems() {
    if (noLockItems) return;
    if (lockItems.empty()) {
        Log::Error("Lock items array is empty!");
        CheckForVideoRewardIncrease();
        return;
    }
    KeepPurchasesUnderPositionKeys();
    const int32_t half = startVideoRewardAmount / 2;
    ForEachRegistryEntry([&](ListItem& entry, LockItem* item, const RegistryPlace& place) {
        if (!item) {
            Log::Warning("Lock items array #" + std::to_string(place.group) + " entry #" +
                         std::to_string(place.entry) + " has no lock item!");
            return;
        }
        // A Shop item takes its shop number before its load here, so that this load, every later
        // one and every purchase meet one key. A key built from the position would be another
        // item's shop-number key: a purchase made before the item's next initialisation would
        // be lost to it, and could unlock that other item.
        item->realIndex = place.position;
        item->itemIndex = place.shopNumber >= 0 ? place.shopNumber : place.position;
        item->InitLockItem();
        if (place.shopNumber < 0) return;

        if (autogenerateShopPrices) {
            const int32_t n = place.offset + place.shopCount;
            const float m = entry.useMultiplier ? entry.multiplier : 1.0f;
            const int64_t price =
                int64_t{TruncateToInt32(m * static_cast<float>(n) * static_cast<float>(half))} +
                int64_t{freeRewardAmount} * (n - 1);
            // The first entry of a group as long as the multiplier table has n = 0, which
            // would make a negative price: a purchase that pays the player. It is free.
            item->price = entry.price = std::max(0, ClampToInt32(price));
        }
        shopItems.emplace_back(item);
    });
    CheckForVideoRewardIncrease();
}

void RewardedVideoController::KeepPurchasesUnderPositionKeys() {
    SettingsStore& store = SettingsStore::Current();
    if (store.HasKey(kShopKeysVersionKey)) return;
    bool anyShopItem = false;
    std::vector<std::pair<std::string, std::string>> kept;
    ForEachRegistryEntry([&](ListItem&, LockItem* item, const RegistryPlace& place) {
        if (place.shopNumber < 0) return;
        anyShopItem = true;
        // Only an item that had loaded before the registry build was applied, and could be
        // bought, under its position key; the others merely read it.
        if (!item->isInitialized) return;
        std::string old = LockItem::KeyFor(TypeOfLock::Shop, place.position);
        if (store.GetInt(old, 0) == 1)
            kept.emplace_back(std::move(old), LockItem::KeyFor(TypeOfLock::Shop, place.shopNumber));
    });
    if (!anyShopItem) return;
    // Every read above comes before the first write: one item's old key is another's new one.
    // The old key stays as it is, since it may also be that other item's own purchase.
    for (const auto& [old, key] : kept) {
        store.SetInt(key, 1);
        Log::Info("The purchase stored under " + old + " is kept under " + key);
    }
    store.SetInt(kShopKeysVersionKey, kShopKeysVersion);
}

// Adds a fixed increment to the video reward for each unlocked shop item: a quarter of the base,
// rounded down to a multiple of step. A base of 2000 gives 500, so three unlocked items make 3500;
// a base of 50 gives 12, rounded to 10. Starting from the base each time, repeated calls do not
// add up.
void RewardedVideoController::CheckForVideoRewardIncrease() {
    const int32_t step = startVideoRewardAmount > 99 ? 100 : 10;
    const int32_t increment = startVideoRewardAmount / 4 / step * step;
    int64_t unlocked = 0;
    for (const Ref<LockItem>& item : shopItems) {
        if (item && item->available) ++unlocked;
    }
    videoRewardAmount =
        ClampToInt32(int64_t{startVideoRewardAmount} + int64_t{increment} * unlocked);
    UpdateRewardLabel(-1);
}

// -1 stands for the current video reward; any other value is shown as given.
void RewardedVideoController::UpdateRewardLabel(int32_t value) {
    SetText(rewardAmountLabel, "+" + std::to_string(value == -1 ? videoRewardAmount : value));
}

// ---------------------------------------------------------------- currency

int32_t RewardedVideoController::AddCurrency(int32_t value, int32_t itemIndex) {
    float factor = 1.0f;
    if (itemIndex != -1 && !dontUseMultipliers && itemIndex >= 0 &&
        static_cast<size_t>(itemIndex) < itemsRewardMultiplier.size()) {
        factor = itemsRewardMultiplier[static_cast<size_t>(itemIndex)];
    }
    // The fraction is cut off: 101 at 1.25 is 126.25 and adds 126. The sum is taken in 64 bits and
    // clamped, so a balance at the 32-bit maximum stays there.
    const int32_t amount = TruncateToInt32(static_cast<float>(value) * factor);
    currency = ClampToInt32(int64_t{currency} + amount);
    SaveCurrency();
    UpdateCurrencyUI();
    return itemIndex == -1 ? value : amount;
}

bool RewardedVideoController::CanBuy(int32_t price) const {
    return currency >= price;
}

void RewardedVideoController::SaveCurrency() {
    SettingsStore::Current().SetInt(kCurrencyKey, currency);
}

void RewardedVideoController::UpdateCurrencyUI() {
    SetText(currencyLabel, std::to_string(currency));
}

void RewardedVideoController::FreeReward() {
    AddCurrency(freeRewardAmount, -1);
}

// Index -1 keeps the item multipliers out; videoRewardAmount already includes the increase for
// unlocked shop items.
void RewardedVideoController::VideoReward() {
    AddCurrency(videoRewardAmount, -1);
}

// Gives the whole part only, so 1.25 reads as 1, while AddCurrency applies the full 1.25. An index
// outside the table gives 1.
int32_t RewardedVideoController::GetItemRewardMultiplierByIndex(int32_t itemIndex) const {
    if (itemIndex < 0 || static_cast<size_t>(itemIndex) >= itemsRewardMultiplier.size()) return 1;
    return TruncateToInt32(itemsRewardMultiplier[static_cast<size_t>(itemIndex)]);
}

std::string RewardedVideoController::SecondsToTime(float seconds) {
    const int64_t t = TruncateToInt32(seconds);
    // The test uses the untruncated seconds and is strict: exactly 3600 gives "60m:00s", while
    // 3661 gives "1h:01m". Above an hour the leftover seconds are dropped.
    if (seconds > 3600.0f) {
        const int64_t hours = t / 3600;
        const int64_t minutes = t / 60 - 60 * hours;
        return Padded(hours, 1) + "h:" + Padded(minutes, 2) + "m";
    }
    const int64_t minutes = t / 60;
    const int64_t secs = t - 60 * minutes;
    return Padded(minutes, 1) + "m:" + Padded(secs, 2) + "s";
}

RewardedVideoController* RewardedVideoController::TakenOrCurrent(
    const Ref<RewardedVideoController>& taken) {
    if (RewardedVideoController* controller = taken.Get()) return controller;
    return Instance.Get();
}

// ---------------------------------------------------------------- current lock item

void RewardedVideoController::SetLockItem(LockItem& item) {
    // A global item in charge gives way rather than being replaced; the next call takes over.
    if (LockItem* current = currentLockItem.Get(); current && current->useGlobalLock) {
        ClearLockItem();
        return;
    }
    // The item given way to must not stay registered: a video for the new one would unlock it.
    ClearLockItem();
    currentLockItem = Ref<LockItem>(item);
    // A shop item is not put on the video event, since it is bought through ShopLockDialogYes and
    // a watched video must leave it locked.
    if (item.typeLock == TypeOfLock::Shop) {
        SetText(currentLockItemPriceLabel, std::to_string(item.price));
        SetText(buyPriceLabel, "-" + std::to_string(item.price));
    } else {
        AdsManager::OnRewardedVideoShown.Subscribe(&item, &LockItem::Unlock);
    }
    if (dontUseMultipliers || !multiplierLabel) return;
    // realIndex counts from 1 and the table from 0: realIndex 2 is position 1 and shows 1.25 with
    // the default table. Position 0 and positions past the end leave the badge unchanged.
    const int64_t position = int64_t{item.realIndex} - 1;
    if (position >= 1 && position < static_cast<int64_t>(itemsRewardMultiplier.size())) {
        multiplierLabel->SetText(
            Locale::Current().FormatDecimal(itemsRewardMultiplier[static_cast<size_t>(position)]));
        ShowMultiplierBadge(true);
    }
}

void RewardedVideoController::ClearLockItem() {
    // The item must come off the event before the reset, while the reference still leads to it;
    // otherwise a later video would unlock it.
    if (LockItem* current = currentLockItem.Get()) {
        AdsManager::OnRewardedVideoShown.Unsubscribe(current, &LockItem::Unlock);
    }
    currentLockItem.Reset();
}

// flag works in reverse: true hides the overlay of that lock type, false shows it.
void RewardedVideoController::UpdateLockUI(TypeOfLock typeLock, bool flag) {
    SetShown(typeLock == TypeOfLock::Shop ? shopLockUI : simpleLockUI, !flag);
}

void RewardedVideoController::CloseLockUI(TypeOfLock typeLock) {
    SetShown(typeLock == TypeOfLock::Shop ? shopLockUI : simpleLockUI, false);
    ShowMultiplierBadge(false);
}

void RewardedVideoController::ShowMultiplierBadge(bool shown) {
    Label* label = multiplierLabel.Get();
    if (!label) return;
    SetShown(label->Object().Parent(), shown);
}

// ---------------------------------------------------------------- dialogs

template <class F>
void RewardedVideoController::ForEachDialogHandler(F&& apply) {
    using Self = RewardedVideoController;
    // Both lists close all three dialogs and differ only in the sound. Subscribing and
    // unsubscribing both go through here, so a handler added to a list is also removed.
    for (void (Self::*handler)() : {&Self::PlaySuccess, &Self::CloseRewardDialog,
                                    &Self::CloseSimpleLockDialog, &Self::CloseShopLockDialog}) {
        apply(AdsManager::OnRewardedVideoShown, handler);
    }
    for (void (Self::*handler)() : {&Self::PlayDeny, &Self::CloseRewardDialog,
                                    &Self::CloseSimpleLockDialog, &Self::CloseShopLockDialog}) {
        apply(AdsManager::OnRewardedVideoShown_Lock, handler);
    }
}

void RewardedVideoController::ShowSimpleLockDialog() {
    SetShown(simpleLockDialogUI, true);
}

void RewardedVideoController::CloseSimpleLockDialog() {
    SetShown(simpleLockDialogUI, false);
    // A global item stays current and registered after the dialog closes; any other item is
    // released, so a later video cannot unlock it.
    if (LockItem* current = currentLockItem.Get(); current && !current->useGlobalLock) {
        ClearLockItem();
    }
}

void RewardedVideoController::SimpleLockDialogYes() {
    // A reward dialog's pending item must not be paid by the video that unlocks this one.
    ClearTimeBasedItem();
    ShowVideoBanner();
}

void RewardedVideoController::ShowShopLockDialog() {
    SetShown(shopLockDialogUI, true);
}

void RewardedVideoController::CloseShopLockDialog() {
    SetShown(shopLockDialogUI, false);
}

void RewardedVideoController::ShopLockDialogYes() {
    // Taken before the dialog closes: closing it must not change what the player confirmed.
    Ref<LockItem> item = currentLockItem;
    if (!item) return;
    if (currency < item->price) {
        PlayDeny();
        return;
    }
    CloseShopLockDialog();
    if (item) item->Buy();
    UpdateCurrencyUI();
    // Comes after Buy, so that an item that has just become available counts toward the raised
    // reward.
    CheckForVideoRewardIncrease();
    PlaySuccess();
}

void RewardedVideoController::ShowRewardDialog(TypeOfReward rewardType) {
    currentRewardType = rewardType;
    UpdateRewardLabel(rewardType == TypeOfReward::Video ? videoRewardAmount : freeRewardAmount);
    SetShown(rewardDialogUI, true);
}

void RewardedVideoController::CloseRewardDialog() {
    ClearTimeBasedItem();
    SetShown(rewardDialogUI, false);
}

void RewardedVideoController::RewardDialogYes() {
    Ref<TimeBasedItem> rewarded = currentTimeBasedItem;
    // A free reward needs an item to pay it and stops here without one; a video offer goes on,
    // since its payment comes from the event.
    if (currentRewardType == TypeOfReward::Free && !rewarded) return;

    // The coming payment must not also unlock the current simple item.
    Ref<LockItem> setAside = currentLockItem;
    ClearLockItem();
    if (currentRewardType == TypeOfReward::Free) {
        // A free reward has no video event to wait for, so the item's handler is called directly.
        rewarded->OnVideoShown();
        CloseRewardDialog();
        PlaySuccess();
        currentLockItem = setAside;
    } else {
        ShowVideoBanner();
    }
}

void RewardedVideoController::SetTimeBasedItem(TimeBasedItem& item) {
    // One reward on offer at a time: the one it replaces must not be paid by this video too.
    ClearTimeBasedItem();
    currentTimeBasedItem = Ref<TimeBasedItem>(item);
    AdsManager::OnRewardedVideoShown.Subscribe(&item, &TimeBasedItem::OnVideoShown);
}

void RewardedVideoController::ClearTimeBasedItem() {
    if (TimeBasedItem* current = currentTimeBasedItem.Get()) {
        AdsManager::OnRewardedVideoShown.Unsubscribe(current, &TimeBasedItem::OnVideoShown);
    }
    currentTimeBasedItem.Reset();
}

void RewardedVideoController::ShowVideoBanner() {
    if (AdsManager::Instance) {
        AdsManager::ShowRewarded();
    } else {
        Log::Info("Video Show");
    }
}

void RewardedVideoController::PlaySound(const Ref<AudioClip>& clip) {
    if (AudioSource* source = aSource.Get()) source->PlayOnce(clip);
}

void RewardedVideoController::PlaySuccess() {
    PlaySound(successSound);
}

void RewardedVideoController::PlayDeny() {
    PlaySound(denySound);
}

}  // namespace silkline
