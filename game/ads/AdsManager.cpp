#include "game/ads/AdsManager.h"

#include <algorithm>

#include "platform/core/FrameTime.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace silkline {

void AdsManager::Write(const std::string& line) {
    if (AdsManager* facade = Instance.Get(); facade && facade->useLogging) Log::Info(line);
}

void AdsManager::SetKeys(std::string bannerID_, std::string interstitialID_,
                         std::string rewardedID_, std::string sdkKey_) {
    bannerID = std::move(bannerID_);
    interstitialID = std::move(interstitialID_);
    rewardedID = std::move(rewardedID_);
    sdkKey = std::move(sdkKey_);
}

void AdsManager::InitAwake() {
    if (dntDestroyOnLoad) {
        if (Instance && Instance.Get() != this) {
            // The facade that came first keeps its registration and its timer.
            GetRuntime().DestroyNow(Object());
            return;
        }
        // Marked only once it is sure to stay: the mark goes to the object's root, which would
        // otherwise outlive every scene for a copy that destroys itself.
        Object().SurviveSceneLoads();
    }
    Ref<AdsManager> previous = Instance;
    Instance = Ref<AdsManager>(this);
    isInit = false;
    // The gate is static but the timer is a delayed call on one facade. It moves to the newest
    // facade for the time that remains: a timer that went with its scene would leave the gate
    // shut for good, and one left running on an older facade that is still alive would be a
    // second pending run, which a restart of the timer could not cancel.
    if (!canShowInterstitial) {
        if (previous && previous.Get() != this) {
            previous->CancelInvoke(&AdsManager::UpdateInterstitialAvailable);
        }
        StartInterstitialTimer(
            static_cast<float>(std::max(0.0, interstitialTimerDeadline - FrameTime::Elapsed())));
    }
}

void AdsManager::OnDestroyed() {
    CancelInvoke(&AdsManager::UpdateInterstitialAvailable);
}

void AdsManager::StartInterstitialTimer(float seconds) {
    interstitialTimerDeadline = FrameTime::Elapsed() + seconds;
    Invoke(&AdsManager::UpdateInterstitialAvailable, seconds);
}

void AdsManager::InitAds(IAds& newAdsScript) {
    adsScript = Ref<IAds>(&newAdsScript);
    newAdsScript.OnRewardedAdComplete.Subscribe(
        Handler<>::Function(&AdsManager::RewardedVideoCompleted));
    isInit = true;
    OnAdsInitEvent.Raise();
    Write("AdsManager initialized!");
}

void AdsManager::RewardedVideoCompleted() {
    OnRewardedVideoShown_Lock.Raise();
    OnRewardedVideoShown.Clear();
}

void AdsManager::ShowBanner() {
    // Without a facade nothing reaches the provider, registered or not.
    if (!isInit || !Instance) return;
    Write("AdsManager ShowBanner!");
    if (IAds* provider = adsScript.Get()) provider->ShowBanner();
}

void AdsManager::HideBanner() {
    if (!isInit || !Instance) return;
    Write("AdsManager HideBanner!");
    if (IAds* provider = adsScript.Get()) provider->HideBanner();
}

void AdsManager::ShowInterstitial(bool instantShow, Handler<> callback) {
    if (!isInit || !(instantShow || canShowInterstitial)) return;
    AdsManager* facade = Instance.Get();
    IAds* provider = adsScript.Get();
    if (!facade || !provider) return;
    Write(instantShow ? "AdsManager ShowInterstitial! Instant!" : "AdsManager ShowInterstitial!");
    if (callback.IsSet()) {
        facade->_interstitialShownCallbacks.push_back(std::move(callback));
        provider->OnInterstitialPlayed.Subscribe(Handler<>::Function(&AdsManager::InvokeCallbacks));
    }
    provider->ShowInterstitial();
    if (!instantShow) {
        canShowInterstitial = false;
        facade->StartInterstitialTimer(facade->timeBetweenIntBanner);
    }
}

void AdsManager::UpdateInterstitialAvailable() {
    canShowInterstitial = true;
    Write("AdsManager Can Show Interstitial!");
}

void AdsManager::RestartInterstitialTimer() {
    AdsManager* facade = Instance.Get();
    if (!facade) return;
    facade->CancelInvoke(&AdsManager::UpdateInterstitialAvailable);
    canShowInterstitial = false;
    facade->StartInterstitialTimer(facade->timeBetweenIntBanner);
    Write("AdsManager Restart Interstitial Timer!");
}

void AdsManager::InvokeCallbacks() {
    if (IAds* provider = adsScript.Get()) {
        provider->OnInterstitialPlayed.Unsubscribe(
            Handler<>::Function(&AdsManager::InvokeCallbacks));
    }
    Ref<AdsManager> facade = Instance;
    if (!facade) return;
    // Run from a copy so that a callback cannot disturb the walk; a callback that throws ends
    // the run and leaves the list as it was. Only the callbacks that ran are dropped: one added
    // by a request made from a callback waits for the interstitial it asked for.
    std::vector<Handler<>> callbacks = facade->_interstitialShownCallbacks;
    for (const Handler<>& callback : callbacks)
        callback();
    if (!facade) return;
    auto& waiting = facade->_interstitialShownCallbacks;
    waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(std::min(
                                                         callbacks.size(), waiting.size())));
}

void AdsManager::ShowRewarded() {
    if (!isInit || !Instance) return;
    Write("AdsManager ShowRewarded!");
    if (IAds* provider = adsScript.Get()) {
        Event<> callback = OnRewardedVideoShown;
        provider->ShowRewarded(callback);
    }
}

void AdsManager::ShowRewarded(Handler<> _onRewardedVideoShown) {
    AdsManager* facade = Instance.Get();
    if (!facade) return;
    if (_onRewardedVideoShown.IsSet() && facade->autoUseRewardEvents) _onRewardedVideoShown();
    if (!isInit) return;
    Write("AdsManager ShowRewarded!");
    if (IAds* provider = adsScript.Get()) {
        Event<> callback;
        if (_onRewardedVideoShown.IsSet()) callback.Subscribe(std::move(_onRewardedVideoShown));
        provider->ShowRewarded(callback);
    }
    RestartInterstitialTimer();
}

void AdsManager::DisableAds() {
    if (!Instance) return;
    Write("AdsManager DisableAds!");
    if (isInit) {
        DelayedDisableAds();
    } else {
        OnAdsInitEvent.Subscribe(Handler<>::Function(&AdsManager::DelayedDisableAds));
    }
}

void AdsManager::DelayedDisableAds() {
    Write("AdsManager Delayed DisableAds!");
    OnAdsInitEvent.Unsubscribe(Handler<>::Function(&AdsManager::DelayedDisableAds));
    if (IAds* provider = adsScript.Get()) provider->DisableAds();
}

bool AdsManager::IsRewardedAvailable() {
    if (!isInit) return false;
    AdsManager* facade = Instance.Get();
    IAds* provider = adsScript.Get();
    if (!facade || !provider) return false;
    if (facade->useLogging) {
        Log::Info(std::string("AdsManager IsRewardedAvailable: ") +
                  (provider->IsRewardedAvailable() ? "True" : "False"));
    }
    return provider->IsRewardedAvailable();
}

}  // namespace silkline
