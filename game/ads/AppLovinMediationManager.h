#pragma once

#include <optional>
#include <string>

#include "game/ads/IAds.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/core/Static.h"

namespace silkline {

class AdNetwork;
struct AdError;
struct AdInfo;
struct AdNetworkConfiguration;
struct AdReward;

// The game's ad provider: it starts the ad mediation SDK, registers with the ads facade once the
// SDK is ready, and runs the three formats the facade asks for: a bottom banner shown as soon as
// it loads, and one interstitial and one rewarded video kept loaded, each failed load retried
// after a fixed three seconds of game time. It turns the SDK's rewarded events into the reward
// callback and the completion event the facade expects, and keeps the player's no-ads choice,
// which stops banners and interstitials but never rewarded videos.
//
// Place it on the facade's object. Its SDK handlers are bound to it weakly, so a destroyed
// provider hears nothing more from the SDK.
class AppLovinMediationManager : public IAds {
public:
    static inline Static<Ref<AppLovinMediationManager>> Instance;
    // The settings key of the player's no-ads choice, the one spelling of it: only its presence
    // counts, and no run removes it.
    static constexpr const char* k_NoAdsPrefKey = "ApplovinNoAds";

    // The key and the ad unit identifiers start as the deployment's values.
    AppLovinMediationManager();

    void InitAds() override;
    void ShowBanner() override;
    void HideBanner() override;
    void ShowInterstitial() override;
    void ShowRewarded(Event<> rewardCallback) override;
    void DisableAds() override;
    bool IsRewardedAvailable() override;

protected:
    std::string MaxSdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId;

    void OnCreated() override;
    void OnStarted() override;

private:
    void InitializeBannerAds();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void LoadInterstitial();
    void LoadRewardedAd();

    void OnSdkInitialized(const AdNetworkConfiguration& configuration);
    void OnBannerAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnBannerAdLoadFailedEvent(const std::string& adUnitId, const AdError& error);
    void OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnInterstitialFailedEvent(const std::string& adUnitId, const AdError& error);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const AdError& error,
                                          const AdInfo& adInfo);
    void OnInterstitialDismissedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, const AdError& error);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& error,
                                          const AdInfo& adInfo);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId, const AdInfo& adInfo);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const AdReward& reward,
                                         const AdInfo& adInfo);

    // Where iOS builds stop and restart the game's sound around a full-screen ad; nothing to do
    // on the platforms this game runs on.
    void IOSFIXStopSound() {}
    void IOSFIXStartSound() {}

    Routine WaitEndOfFrame();
    void Write(const std::string& line) const;
    AdNetwork& Sdk() const;

    bool isBannerShowing = false;
    bool adsDisabled = false;
    bool useLogging = false;
    std::string noAdsPrefKey = k_NoAdsPrefKey;
    std::optional<Event<>> currentRewardCallback;
    // Set by the first InitAds: the provider sets itself up once.
    bool initialised = false;
};

}  // namespace silkline
