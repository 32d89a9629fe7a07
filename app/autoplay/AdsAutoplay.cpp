/*
 * Walks through the ad features of the loaded scene and prints what happened at each step. PlayAds
 * checks that the scene has what is needed, waits for the network, and then runs four steps in a
 * fixed order: unlock a level, collect a reward, show interstitials, switch ads off. Each step
 * taps controls through the driver, then judges the result from the game's own state: the
 * simulated network, the controller's currency or the settings store. A step that cannot go on
 * says so and returns, and the next one still runs. Waits go through RunUntil, which advances the
 * game while it polls.
 */
#include "app/autoplay/AdsAutoplay.h"

#include <functional>
#include <optional>
#include <string>

#include "game/ads/AdsManager.h"
#include "game/ads/AppLovinMediationManager.h"
#include "game/economy/LockItem.h"
#include "game/economy/RewardedVideoController.h"
#include "game/economy/TimeBasedItem.h"
#include "platform/ads/AdService.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/store/SettingsStore.h"
#include "scenes/ads/AdsContent.h"
#include "scenes/economy/EconomyContent.h"
#include "scenes/hub/LevelSelectionContent.h"
#include "scenes/shared/SceneContent.h"

namespace silkline {

namespace {

// This code tests whether the key exists, not its value; the value is read just for the report.
constexpr const char* kNoAdsKey = AppLovinMediationManager::k_NoAdsPrefKey;
// Bounds on each wait, so that a network that never answers cannot hang the demo.
constexpr double kMaxLoadSeconds = 15.0;
// Longer than the loading bound because the wait covers a whole video, from its start until it has
// left the screen.
constexpr double kMaxVideoSeconds = 40.0;

// Frames until the condition holds or the time is up; true when it holds.
bool RunUntil(AutoplayDriver& driver, double maxSeconds, const std::function<bool()>& done) {
    // The condition is tested before any frame runs, so one that already holds costs no time. At
    // 60 frames a second each step is 6 frames, so 15 seconds allow about 150 tests. The driver's
    // Stopped passes straight through when its frame limit is reached.
    for (double t = 0.0; t < maxSeconds; t += 0.1) {
        if (done()) return true;
        driver.RunFor(0.1);
    }
    // One more test, for a condition that came true during the last step.
    return done();
}

// Readiness as the network sees it, without the facade's log line for every question.
bool RewardedReady(Runtime& runtime) {
    // Without the facade there is no ad ID to ask about, so the answer is false and a wait on it
    // runs to its time limit.
    AdsManager* facade = AdsManager::Instance.Get();
    return facade && AdService::Of(runtime).Network().IsRewardedAdReady(facade->rewardedID);
}

// Tells whether an ad is loaded, not whether it may be shown; that second question goes to
// CanShowInterstitial.
bool InterstitialReady(Runtime& runtime) {
    AdsManager* facade = AdsManager::Instance.Get();
    return facade && AdService::Of(runtime).Network().IsInterstitialReady(facade->interstitialID);
}

bool Showing(Runtime& runtime, SimulatedAdNetwork::Format format) {
    // There is no simulated network to ask when another kind is in use, and the answer is then
    // false even if an ad is on screen.
    SimulatedAdNetwork* network = AdService::Of(runtime).Simulated();
    return network && network->Showing() && network->Showing()->format == format;
}

// The texts are more than output: PlayAds compares the result with "not created" and "not loaded"
// to know when to stop waiting, so changing that wording means changing it there too.
std::string BannerState(Runtime& runtime) {
    SimulatedAdNetwork* network = AdService::Of(runtime).Simulated();
    AdsManager* facade = AdsManager::Instance.Get();
    if (!network || !facade) return "unknown";
    auto banner = network->Banner(facade->bannerID);
    if (!banner) return "not created";
    if (!banner->loaded) return "not loaded";
    return banner->shown ? "showing at the bottom" : "hidden";
}

// The first level of the hub's carousel that is still locked, or -1.
int FirstLockedLevel(const LevelSelectionContent& hub) {
    // The returned position is compared with the carousel's ItemIndex, so the levels must be in
    // the carousel's order. Entries without an item are skipped.
    for (size_t i = 0; i < hub.levels.size(); ++i) {
        const LockItem* item = hub.levels[i].item.Get();
        if (item && !item->available) return static_cast<int>(i);
    }
    return -1;
}

// "Play" on the first locked level: its lock dialog opens, a rewarded video unlocks it, and the
// level starts once the video is over.
void UnlockByVideo(AutoplayDriver& driver, const EconomyContent& economy,
                   const std::optional<LevelSelectionContent>& hub) {
    Runtime& runtime = driver.GetRuntime();
    if (!hub || !hub->selection || !hub->rightButton || !hub->playButton) {
        driver.Say("Ads: no level selection in this scene");
        return;
    }
    const int locked = FirstLockedLevel(*hub);
    if (locked < 0) {
        driver.Say("Ads: every level is unlocked already");
        return;
    }
    // The number of taps is bounded by the number of items, so a carousel that never reaches the
    // level cannot loop for ever. If each tap moves one place, going from index 1 to 3 takes two.
    // The references are tested again each round because every tap runs a frame, in which they may
    // become empty.
    for (size_t i = 0; i < hub->items.size() && hub->selection &&
                       hub->selection->ItemIndex() != locked && hub->rightButton;
         ++i)
        driver.Tap(*hub->rightButton);
    const Ref<LockItem> item = hub->levels[static_cast<size_t>(locked)].item;
    // Copied now so that the messages below can still name the level if its item goes away during
    // the video.
    const std::string name = item->Object().Name();
    driver.Tap(*hub->playButton);
    // Tap has already run one frame, so the dialog is expected to be open here without a further
    // wait.
    SceneObject* watch = economy.simpleLockYes.Get();
    if (!watch || !watch->IsShown()) {
        driver.Say("Ads: Play on the locked " + name + " did not open its lock dialog");
        return;
    }
    driver.Tap(*watch);
    if (!Showing(runtime, SimulatedAdNetwork::Format::Rewarded)) {
        driver.Say("Ads: no rewarded video came up for " + name);
        return;
    }
    driver.Say("Ads: Play on the locked " + name + ": watching a rewarded video to unlock it");
    // Waits for the unlock and for the video to leave the screen, since the level can become
    // available while the video still covers it. An item that has gone away ends the wait at once.
    RunUntil(driver, kMaxVideoSeconds, [&] {
        return !item ||
               (item->available && !Showing(runtime, SimulatedAdNetwork::Format::Rewarded));
    });
    // A wait that ran out also ends up here, so the item is checked again instead of trusting that
    // the wait succeeded.
    if (!item || !item->available) {
        driver.Say("Ads: " + name + " stayed locked");
        return;
    }
    // A hidden selection panel is taken as the sign that the level has started.
    const bool playing = hub->selectPanel && !hub->selectPanel->IsShown();
    driver.Say("Ads: " + name + " unlocked, stored " + item->StoreKey() + " = " +
               std::to_string(SettingsStore::Of(runtime).GetInt(item->StoreKey(), 0)) +
               (playing ? "; the video over, it plays" : "; it did not start"));
    // Leaves the started level again, so that the following steps do not begin in the middle of
    // it.
    if (playing && hub->backButton) driver.Tap(*hub->backButton);
}

void CollectVideoReward(AutoplayDriver& driver, const EconomyContent& economy) {
    Runtime& runtime = driver.GetRuntime();
    const Ref<RewardedVideoController>& controller = economy.controller;
    TimeBasedItem* button = economy.videoReward.item.Get();
    if (!button || !economy.videoReward.control) {
        driver.Say("Ads: no video reward button in this scene");
        return;
    }
    // An expected result when a saved game is played again soon, not a failure.
    if (!button->available) {
        driver.Say("Ads: the video reward is cooling down from an earlier collection");
        return;
    }
    if (!controller) return;
    // Read before the tap, because the payment is worked out as a difference: 100 before and 150
    // after is reported as 50 paid.
    const int32_t before = controller->currency;
    driver.Tap(*economy.videoReward.control);
    SceneObject* collect = economy.rewardYes.Get();
    if (!collect || !collect->IsShown()) {
        driver.Say("Ads: the reward dialog did not open");
        return;
    }
    driver.Tap(*collect);
    driver.Say("Ads: watching a rewarded video for the video reward");
    // A changed balance alone does not end the wait; the video must also be gone, or it would
    // still cover the next step's controls.
    RunUntil(driver, kMaxVideoSeconds, [&] {
        return !controller || (controller->currency != before &&
                               !Showing(runtime, SimulatedAdNetwork::Format::Rewarded));
    });
    if (!controller || controller->currency == before) {
        driver.Say("Ads: the video reward paid nothing");
        return;
    }
    driver.Say("Ads: the video reward paid " + std::to_string(controller->currency - before) +
               ", balance " + std::to_string(before) + " -> " +
               std::to_string(controller->currency));
}

void ShowInterstitials(AutoplayDriver& driver, bool adsOff) {
    Runtime& runtime = driver.GetRuntime();
    // Waiting for a loaded ad first means that a refusal further down is not simply a missing ad.
    if (!RunUntil(driver, kMaxLoadSeconds, [&] { return InterstitialReady(runtime); })) {
        driver.Say("Ads: no interstitial loaded");
        return;
    }
    AdsManager::ShowInterstitial(false);
    driver.Frames(1);
    if (Showing(runtime, SimulatedAdNetwork::Format::Interstitial)) {
        driver.Say("Ads: an interstitial is shown");
        RunUntil(driver, kMaxVideoSeconds,
                 [&] { return !Showing(runtime, SimulatedAdNetwork::Format::Interstitial); });
        driver.Say("Ads: the interstitial was closed");
    } else {
        driver.Say(adsOff ? "Ads: the interstitial is refused, ads are off"
                          : "Ads: the interstitial did not show");
    }
    // The next ad should be loaded before the second attempt, so that the timer is what stops it.
    // With ads off the wait ends at once.
    RunUntil(driver, kMaxLoadSeconds, [&] { return adsOff || InterstitialReady(runtime); });
    // Asked before the request, because showing an ad could change the answer.
    const bool gateOpen = AdsManager::CanShowInterstitial();
    AdsManager::ShowInterstitial(false);
    driver.Frames(1);
    if (!gateOpen && !Showing(runtime, SimulatedAdNetwork::Format::Interstitial)) {
        AdsManager* facade = AdsManager::Instance.Get();
        const int seconds = facade ? static_cast<int>(facade->timeBetweenIntBanner) : 0;
        driver.Say("Ads: a second interstitial right after is refused by the " +
                   std::to_string(seconds) + " s timer");
    } else {
        driver.Say("Ads: the timer let a second interstitial through");
    }
}

void SwitchAdsOff(AutoplayDriver& driver, const AdsContent& ads, bool offEarlier) {
    Runtime& runtime = driver.GetRuntime();
    // Nothing is tapped in this case; the step just reports that the setting lasted from the
    // earlier run.
    if (offEarlier) {
        driver.Say("Ads: \"no ads\" has been on since an earlier run; the banner is " +
                   BannerState(runtime));
        return;
    }
    if (SceneObject* button = ads.noAdsButton.Get()) {
        driver.Tap(*button);
    } else {
        // Used when the scene has no such button. The explicit frame matches the one that Tap
        // runs, so both ways give the game a frame before the store is checked.
        AdsManager::DisableAds();
        driver.Frames(1);
    }
    if (!SettingsStore::Of(runtime).HasKey(kNoAdsKey)) {
        driver.Say("Ads: \"no ads\" did not switch on");
        return;
    }
    driver.Say(std::string("Ads: \"no ads\" switched on and stored (") + kNoAdsKey + " = " +
               std::to_string(SettingsStore::Of(runtime).GetInt(kNoAdsKey, 0)) +
               "); the banner is " + BannerState(runtime) +
               "; the next run starts without banner and interstitials");
}

}  // namespace

void PlayAds(AutoplayDriver& driver) {
    Runtime& runtime = driver.GetRuntime();
    const std::optional<AdsContent> ads = SceneContent<AdsContent>::Find(runtime);
    const std::optional<EconomyContent> economy = SceneContent<EconomyContent>::Find(runtime);
    if (!ads || !economy || !economy->controller || !AdsManager::Instance) {
        driver.Say("Ads: not in this scene");
        return;
    }
    // Read before the steps below, because the last of them makes this key appear.
    const bool offEarlier = SettingsStore::Of(runtime).HasKey(kNoAdsKey);
    const bool testMode = AdService::Of(runtime).Deployment().IsTestMode();
    if (!RunUntil(driver, kMaxLoadSeconds, [&] { return RewardedReady(runtime); })) {
        driver.Say("Ads: the ad network never offered a rewarded video");
        return;
    }
    // The banner comes in on its own; give it the time a load takes.
    RunUntil(driver, kMaxLoadSeconds, [&] {
        // Any other state ends the wait, including "unknown" and "hidden". A banner that never
        // arrives costs the full 15 seconds, after which the state is reported as it is.
        const std::string banner = BannerState(runtime);
        return banner != "not loaded" && banner != "not created";
    });
    driver.Say(std::string("Ads: the ad network is up") +
               (testMode ? " in test mode (no SDK key configured)" : "") + "; the banner is " +
               BannerState(runtime));

    UnlockByVideo(driver, *economy, SceneContent<LevelSelectionContent>::Find(runtime));
    // The unlock may have used up the loaded video, so another gets time to load. The result is
    // ignored because CollectVideoReward reports for itself when no payment comes.
    RunUntil(driver, kMaxLoadSeconds, [&] { return RewardedReady(runtime); });
    CollectVideoReward(driver, *economy);
    // Has to come before ads are switched off, or the interstitials would be refused in the first
    // run as well.
    ShowInterstitials(driver, offEarlier);
    SwitchAdsOff(driver, *ads, offEarlier);
}

}  // namespace silkline
