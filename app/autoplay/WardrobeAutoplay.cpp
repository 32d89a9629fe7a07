/*
 * Works the suit shop through taps on its on-screen controls and reads the game's state
 * afterwards, so that a report tells what happened and not what was tapped. A suit found or bought
 * is remembered as one pointer to its tile, and the last step taps that tile to put the suit on.
 * The text for the suit on the hand is shared with the web-shooter's autoplay.
 */
#include "app/autoplay/WardrobeAutoplay.h"

#include <optional>
#include <string>

#include "game/economy/RewardedVideoController.h"
#include "game/economy/TimeBasedItem.h"
#include "game/presentation/SuitLooks.h"
#include "platform/store/SettingsStore.h"
#include "scenes/economy/EconomyContent.h"
#include "scenes/shared/SceneContent.h"

namespace silkline {

namespace {

void Say(AutoplayDriver& driver, const std::string& line) {
    driver.Say("Wardrobe: " + line);
}

std::string Stored(Runtime& runtime, const std::string& key) {
    return key + " = " + std::to_string(SettingsStore::Of(runtime).GetInt(key, 0));
}

}  // namespace

std::string SuitWorn(const SuitDresser* hand) {
    // A null hand is allowed: the look then comes from the lookup, so the reference is bound
    // either way.
    const SuitLook& look = hand ? hand->Look() : SuitLookNamed("");
    return look.name.empty() ? "in the classic look" : "wearing " + std::string(look.name);
}

void PlayWardrobe(AutoplayDriver& driver) {
    Runtime& runtime = driver.GetRuntime();
    const std::optional<EconomyContent> economy = SceneContent<EconomyContent>::Find(runtime);
    if (!economy || !economy->controller || !economy->wardrobe) {
        Say(driver, "not in this scene");
        return;
    }
    RewardedVideoController& controller = *economy->controller;
    Wardrobe& wardrobe = *economy->wardrobe;
    // `owned` below points into this list, so it stays usable only while `economy` lives.
    const std::vector<EconomyContent::Tile>& tiles = economy->shopTiles;

    const EconomyContent::Tile* owned = nullptr;
    for (const EconomyContent::Tile& tile : tiles) {
        // The first available suit wins; later ones leave the pointer alone.
        if (tile.item && tile.item->available && !owned) owned = &tile;
    }
    if (owned) {
        Say(driver, owned->item->Object().Name() + " is owned since an earlier run (" +
                        Stored(runtime, owned->item->StoreKey()) + ")" +
                        (wardrobe.Worn().empty() ? "" : ", " + wardrobe.Worn() + " worn"));
    } else {
        const EconomyContent::RewardButton& free = economy->freeReward;
        // Comes before the shopping because the reward can raise the balance the prices are held
        // against.
        if (free.item && free.item->available && free.control && economy->rewardYes) {
            const int32_t before = controller.currency;
            driver.Tap(*free.control);
            if (economy->rewardYes->IsShown()) driver.Tap(*economy->rewardYes);
            Say(driver, "collected the free reward, balance " + std::to_string(before) + " -> " +
                            std::to_string(controller.currency));
        }
        for (const EconomyContent::Tile& tile : tiles) {
            // A price equal to the balance is still affordable: 500 against 500 goes on to the
            // tap.
            if (!tile.item || !tile.lock || tile.item->price > controller.currency) continue;
            driver.Tap(*tile.lock);
            if (economy->shopLockYes && economy->shopLockYes->IsShown())
                driver.Tap(*economy->shopLockYes);
            // Only the item itself proves the purchase. If it is still not available after the
            // taps, the next tile gets its turn.
            if (!tile.item->available) continue;
            owned = &tile;
            Say(driver, tile.item->Object().Name() + " bought for " +
                            std::to_string(tile.item->price) + " before any scene change, " +
                            Stored(runtime, tile.item->StoreKey()) + ", balance " +
                            std::to_string(controller.currency));
            break;
        }
        if (!owned) {
            Say(driver, "no suit is within the balance of " + std::to_string(controller.currency));
            return;
        }
    }
    // Putting on is skipped when a suit is already worn, whichever one it is.
    if (!wardrobe.Worn().empty()) return;
    driver.Tap(*owned->tile);
    Say(driver, wardrobe.Worn().empty()
                    ? owned->item->Object().Name() + " could not be put on"
                    : wardrobe.Worn() + " put on, stored " + kWornSuitKey + " = " +
                          SettingsStore::Of(runtime).GetString(kWornSuitKey, ""));
}

}  // namespace silkline
