#include "game/ads/AppLovinMediationManager.h"

#include "game/ads/AdsManager.h"
#include "platform/ads/AdService.h"
#include "platform/core/Colour.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/store/SettingsStore.h"

namespace silkline {

namespace {

constexpr float kRetrySeconds = 3.0f;

}  // namespace

AppLovinMediationManager::AppLovinMediationManager() {
    if (!Runtime::HasCurrent()) return;
    const AdDeploymentSettings& deployment = AdService::Current().Deployment();
    MaxSdkKey = deployment.sdkKey;
    InterstitialAdUnitId = deployment.interstitialId;
    RewardedAdUnitId = deployment.rewardedId;
    BannerAdUnitId = deployment.bannerId;
}

AdNetwork& AppLovinMediationManager::Sdk() const {
    return AdService::Of(GetRuntime()).Network();
}

void AppLovinMediationManager::Write(const std::string& line) const {
    if (useLogging) Log::Info(line);
}

// ---------------------------------------------------------------- start-up

void AppLovinMediationManager::OnCreated() {
    Instance = Ref<AppLovinMediationManager>(this);
}

void AppLovinMediationManager::OnStarted() {
    AdNetwork& sdk = Sdk();
    sdk.OnInitialized.Subscribe(this, &AppLovinMediationManager::OnSdkInitialized);
    sdk.SetSdkKey(MaxSdkKey);
    sdk.Initialize();
}

void AppLovinMediationManager::OnSdkInitialized(const AdNetworkConfiguration& /*configuration*/) {
    InitAds();
}

void AppLovinMediationManager::InitAds() {
    // The SDK may report itself ready more than once. A second set-up would create a second
    // banner, register with the facade again and subscribe every handler twice: two retries per
    // failed load, two completions per close.
    if (initialised) return;
    initialised = true;
    adsDisabled = SettingsStore::Of(GetRuntime()).HasKey(noAdsPrefKey);
    useLogging = AdsManager::Instance->useLogging;
    // Registration may run a DisableAds that was asked for early, before any format exists.
    AdsManager::InitAds(*this);
    Write("MAX SDK Initialized");
    if (AdsManager::Instance->useNormalBanner) InitializeBannerAds();
    if (AdsManager::Instance->useInterstitialBanner) InitializeInterstitialAds();
    if (AdsManager::Instance->useRewardBasedVideo) InitializeRewardedAds();
}

// ---------------------------------------------------------------- banner

void AppLovinMediationManager::InitializeBannerAds() {
    BannerAdUnitId = AdsManager::Instance->bannerID;
    AdNetwork& sdk = Sdk();
    sdk.CreateBanner(BannerAdUnitId, BannerPosition::BottomCentre);
    sdk.SetBannerBackgroundColour(BannerAdUnitId, Colour::Transparent());
    sdk.OnBannerLoaded.Subscribe(this, &AppLovinMediationManager::OnBannerAdLoadedEvent);
    sdk.OnBannerLoadFailed.Subscribe(this, &AppLovinMediationManager::OnBannerAdLoadFailedEvent);
}

void AppLovinMediationManager::OnBannerAdLoadedEvent(const std::string& adUnitId,
                                                     const AdInfo& /*adInfo*/) {
    Write("Banner ad loaded! " + adUnitId);
    ShowBanner();
}

void AppLovinMediationManager::OnBannerAdLoadFailedEvent(const std::string& adUnitId,
                                                         const AdError& error) {
    Write("Banner ad failed to load! " + adUnitId + "|" + AdErrorCodeText(error.code));
    HideBanner();
}

void AppLovinMediationManager::ShowBanner() {
    if (isBannerShowing || adsDisabled) return;
    Sdk().ShowBanner(BannerAdUnitId);
    isBannerShowing = true;
}

void AppLovinMediationManager::HideBanner() {
    if (!isBannerShowing) return;
    Sdk().HideBanner(BannerAdUnitId);
    isBannerShowing = false;
}

// ---------------------------------------------------------------- interstitial

void AppLovinMediationManager::InitializeInterstitialAds() {
    InterstitialAdUnitId = AdsManager::Instance->interstitialID;
    AdNetwork& sdk = Sdk();
    sdk.OnInterstitialLoaded.Subscribe(this, &AppLovinMediationManager::OnInterstitialLoadedEvent);
    sdk.OnInterstitialLoadFailed.Subscribe(this,
                                           &AppLovinMediationManager::OnInterstitialFailedEvent);
    sdk.OnInterstitialDisplayFailed.Subscribe(
        this, &AppLovinMediationManager::InterstitialFailedToDisplayEvent);
    sdk.OnInterstitialHidden.Subscribe(this,
                                       &AppLovinMediationManager::OnInterstitialDismissedEvent);
    LoadInterstitial();
}

void AppLovinMediationManager::LoadInterstitial() {
    Sdk().LoadInterstitial(InterstitialAdUnitId);
}

void AppLovinMediationManager::ShowInterstitial() {
    AdNetwork& sdk = Sdk();
    if (sdk.IsInterstitialReady(InterstitialAdUnitId) && !adsDisabled) {
        sdk.ShowInterstitial(InterstitialAdUnitId, {}, {});
    }
}

void AppLovinMediationManager::OnInterstitialLoadedEvent(const std::string& /*adUnitId*/,
                                                         const AdInfo& /*adInfo*/) {
    Write("Interstitial loaded");
}

void AppLovinMediationManager::OnInterstitialFailedEvent(const std::string& /*adUnitId*/,
                                                         const AdError& error) {
    Write("Interstitial failed to load with error code: " + AdErrorCodeText(error.code));
    Invoke(&AppLovinMediationManager::LoadInterstitial, kRetrySeconds);
}

void AppLovinMediationManager::InterstitialFailedToDisplayEvent(const std::string& /*adUnitId*/,
                                                                const AdError& error,
                                                                const AdInfo& /*adInfo*/) {
    Write("Interstitial failed to display with error code: " + AdErrorCodeText(error.code));
    LoadInterstitial();
}

void AppLovinMediationManager::OnInterstitialDismissedEvent(const std::string& /*adUnitId*/,
                                                            const AdInfo& /*adInfo*/) {
    Write("Interstitial dismissed");
    LoadInterstitial();
    // A closed interstitial is a played one: the facade's waiting callbacks run now.
    OnInterstitialPlayedInvoke();
}

// ---------------------------------------------------------------- rewarded video

void AppLovinMediationManager::InitializeRewardedAds() {
    RewardedAdUnitId = AdsManager::Instance->rewardedID;
    AdNetwork& sdk = Sdk();
    sdk.OnRewardedLoaded.Subscribe(this, &AppLovinMediationManager::OnRewardedAdLoadedEvent);
    sdk.OnRewardedLoadFailed.Subscribe(this, &AppLovinMediationManager::OnRewardedAdFailedEvent);
    sdk.OnRewardedDisplayFailed.Subscribe(
        this, &AppLovinMediationManager::OnRewardedAdFailedToDisplayEvent);
    sdk.OnRewardedDisplayed.Subscribe(this, &AppLovinMediationManager::OnRewardedAdDisplayedEvent);
    sdk.OnRewardedClicked.Subscribe(this, &AppLovinMediationManager::OnRewardedAdClickedEvent);
    sdk.OnRewardedHidden.Subscribe(this, &AppLovinMediationManager::OnRewardedAdDismissedEvent);
    sdk.OnRewardedRewardReceived.Subscribe(
        this, &AppLovinMediationManager::OnRewardedAdReceivedRewardEvent);
    LoadRewardedAd();
}

void AppLovinMediationManager::LoadRewardedAd() {
    Sdk().LoadRewardedAd(RewardedAdUnitId);
}

bool AppLovinMediationManager::IsRewardedAvailable() {
    return Sdk().IsRewardedAdReady(RewardedAdUnitId);
}

void AppLovinMediationManager::ShowRewarded(Event<> rewardCallback) {
    AdNetwork& sdk = Sdk();
    if (!sdk.IsRewardedAdReady(RewardedAdUnitId)) return;
    currentRewardCallback = std::move(rewardCallback);
    sdk.ShowRewardedAd(RewardedAdUnitId, {}, {});
}

void AppLovinMediationManager::OnRewardedAdLoadedEvent(const std::string& /*adUnitId*/,
                                                       const AdInfo& /*adInfo*/) {
    Write("Rewarded ad loaded");
}

void AppLovinMediationManager::OnRewardedAdFailedEvent(const std::string& /*adUnitId*/,
                                                       const AdError& error) {
    Write("Rewarded ad failed to load with error code: " + AdErrorCodeText(error.code));
    Invoke(&AppLovinMediationManager::LoadRewardedAd, kRetrySeconds);
}

void AppLovinMediationManager::OnRewardedAdFailedToDisplayEvent(const std::string& /*adUnitId*/,
                                                                const AdError& error,
                                                                const AdInfo& /*adInfo*/) {
    Write("Rewarded ad failed to display with error code: " + AdErrorCodeText(error.code));
    LoadRewardedAd();
}

void AppLovinMediationManager::OnRewardedAdDisplayedEvent(const std::string& /*adUnitId*/,
                                                          const AdInfo& /*adInfo*/) {
    Write("Rewarded ad displayed");
}

void AppLovinMediationManager::OnRewardedAdClickedEvent(const std::string& /*adUnitId*/,
                                                        const AdInfo& /*adInfo*/) {
    Write("Rewarded ad clicked");
}

void AppLovinMediationManager::OnRewardedAdReceivedRewardEvent(const std::string& /*adUnitId*/,
                                                               const AdReward& /*reward*/,
                                                               const AdInfo& /*adInfo*/) {
    Write("Rewarded ad received reward");
    if (currentRewardCallback) {
        // Called from a copy: a handler may replace the field while the list runs.
        Event<> callback = *currentRewardCallback;
        try {
            callback.Raise();
        } catch (...) {
            // A handler that fails must not leave the callback armed: a repeated reward event
            // would pay the handlers that did run a second time for the same video.
            currentRewardCallback.reset();
            throw;
        }
        if (!IsAlive()) return;
    }
    currentRewardCallback.reset();
    RewardedAdCompleteEvent();
}

void AppLovinMediationManager::OnRewardedAdDismissedEvent(const std::string& /*adUnitId*/,
                                                          const AdInfo& /*adInfo*/) {
    Write("Rewarded ad dismissed");
    LoadRewardedAd();
    currentRewardCallback.reset();
    RewardedAdCompleteEvent();
}

// ---------------------------------------------------------------- no ads

void AppLovinMediationManager::DisableAds() {
    // The choice is made and stored at once; only the banner waits for the end of the frame.
    Write("AppLovin RemoveAds!");
    adsDisabled = true;
    SettingsStore::Of(GetRuntime()).SetInt(noAdsPrefKey, 1);
    if (Object().IsShown()) {
        StartRoutine(WaitEndOfFrame());
    } else {
        // A hidden object runs no routines, but its delayed calls run all the same: the banner
        // goes later in this frame (or early in the next, for a call after the delayed calls),
        // rather than never.
        Invoke(&AppLovinMediationManager::HideBanner, 0.0f);
    }
}

Routine AppLovinMediationManager::WaitEndOfFrame() {
    co_await EndOfFrame{};
    HideBanner();
}

}  // namespace silkline
