#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "game/ads/AdsManager.h"
#include "game/ads/IAds.h"
#include "platform/core/Event.h"

namespace silkline::testing {

// An ad provider whose network is the test. It records every call the facade makes, and keeps
// the rewarded video that is on show until the test grants its reward or closes it. Like a real
// provider it registers with the facade when it is ready: when first started, unless told not
// to, or whenever the test calls Register.
class ScriptedAds : public IAds {
public:
    // Registers with the facade (AdsManager::InitAds) when first started.
    bool registerOnStart = true;
    // What IsRewardedAvailable answers, and whether ShowRewarded puts a video on show.
    bool rewardedAvailable = true;

    // Every call received, in order: "InitAds", "ShowBanner", "HideBanner", "ShowInterstitial",
    // "ShowRewarded", "DisableAds", "IsRewardedAvailable".
    std::vector<std::string> calls;
    bool adsDisabled = false;
    bool bannerShown = false;

    void Register() { AdsManager::InitAds(*this); }

    void InitAds() override {
        calls.emplace_back("InitAds");
        Register();
    }
    void ShowBanner() override {
        calls.emplace_back("ShowBanner");
        bannerShown = !adsDisabled;
    }
    void HideBanner() override {
        calls.emplace_back("HideBanner");
        bannerShown = false;
    }
    void ShowInterstitial() override { calls.emplace_back("ShowInterstitial"); }
    void ShowRewarded(Event<> rewardCallback) override {
        calls.emplace_back("ShowRewarded");
        if (!rewardedAvailable) return;
        videoOnShow_ = true;
        rewardPending_ = true;
        rewardCallback_ = std::move(rewardCallback);
    }
    void DisableAds() override {
        calls.emplace_back("DisableAds");
        adsDisabled = true;
        bannerShown = false;
    }
    bool IsRewardedAvailable() override {
        calls.emplace_back("IsRewardedAvailable");
        return rewardedAvailable;
    }

    // ---- the network, played by the test
    bool IsVideoOnShow() const { return videoOnShow_; }
    // The handlers the facade handed over with the video on show.
    const Event<>& RewardCallback() const { return rewardCallback_; }
    size_t Count(const std::string& call) const {
        return static_cast<size_t>(std::count(calls.begin(), calls.end(), call));
    }

    // The network grants the reward: the callback runs (once per video), then the video
    // reports that it is finished.
    void GrantReward() {
        if (!videoOnShow_) return;
        if (rewardPending_) {
            rewardPending_ = false;
            Event<> callback = rewardCallback_;
            callback.Raise();
        }
        RewardedAdCompleteEvent();
    }
    // The player closes the video, with or without the reward.
    void CloseVideo() {
        if (!videoOnShow_) return;
        videoOnShow_ = false;
        rewardPending_ = false;
        rewardCallback_ = Event<>();
        RewardedAdCompleteEvent();
    }
    // A video watched to the end and then closed.
    void WatchVideo() {
        GrantReward();
        CloseVideo();
    }
    // The network reports that an interstitial was played.
    void PlayInterstitial() { OnInterstitialPlayedInvoke(); }

protected:
    void OnStarted() override {
        if (registerOnStart) InitAds();
    }

private:
    bool videoOnShow_ = false;
    bool rewardPending_ = false;
    Event<> rewardCallback_;
};

}  // namespace silkline::testing
