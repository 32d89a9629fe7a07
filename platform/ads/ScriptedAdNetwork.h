#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdNetwork.h"

namespace silkline {

// A test double of the ad network. It answers nothing by itself: it writes down every request,
// and the test fires each event when it chooses. Fired events go through the queue like a real
// network's, so they reach their handlers in the next frame's delivery.
//
// Readiness follows the fired events: a loaded event makes its ad unit ready, a load failure or
// a show makes it not ready; SetInterstitialReady/SetRewardedReady override that.
class ScriptedAdNetwork : public AdNetwork {
public:
    // Every request, in order, as "Operation" or "Operation <ad unit>" (the key never appears:
    // it is kept apart in SdkKey). Readiness queries are written as "IsInterstitialReady <unit>"
    // and "IsRewardedAdReady <unit>".
    const std::vector<std::string>& Calls() const { return calls_; }
    size_t CallCount(std::string_view call) const;
    void ClearCalls() { calls_.clear(); }
    const std::string& SdkKey() const { return key_; }
    // The last banner request's values.
    BannerPosition LastBannerPosition() const { return bannerPosition_; }
    Colour LastBannerBackground() const { return bannerBackground_; }

    void SetInterstitialReady(const std::string& adUnitId, bool ready);
    void SetRewardedReady(const std::string& adUnitId, bool ready);

    void FireInitialized(bool testMode = true);
    void FireBannerLoaded(const std::string& adUnitId);
    void FireBannerLoadFailed(const std::string& adUnitId, AdErrorCode code);
    void FireInterstitialLoaded(const std::string& adUnitId);
    void FireInterstitialLoadFailed(const std::string& adUnitId, AdErrorCode code);
    void FireInterstitialDisplayFailed(const std::string& adUnitId, AdErrorCode code);
    void FireInterstitialHidden(const std::string& adUnitId);
    void FireRewardedLoaded(const std::string& adUnitId);
    void FireRewardedLoadFailed(const std::string& adUnitId, AdErrorCode code);
    void FireRewardedDisplayFailed(const std::string& adUnitId, AdErrorCode code);
    void FireRewardedDisplayed(const std::string& adUnitId);
    void FireRewardedClicked(const std::string& adUnitId);
    void FireRewardedHidden(const std::string& adUnitId);
    void FireRewardedRewardReceived(const std::string& adUnitId, int32_t amount = 1);
    // Any event as it stands (readiness is not touched).
    void Fire(AdEvent event) { Queue(std::move(event)); }

    void SetSdkKey(const std::string& key) override;
    void Initialize() override;
    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColour(const std::string& adUnitId, Colour colour) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement,
                          const std::string& customData) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement,
                        const std::string& customData) override;

private:
    void Note(std::string call) { calls_.push_back(std::move(call)); }
    void FireInfo(AdEventKind kind, const std::string& adUnitId);
    void FireError(AdEventKind kind, const std::string& adUnitId, AdErrorCode code);

    std::vector<std::string> calls_;
    std::string key_;
    BannerPosition bannerPosition_ = BannerPosition::TopCentre;
    Colour bannerBackground_;
    std::map<std::string, bool> interstitialReady_;
    std::map<std::string, bool> rewardedReady_;
};

}  // namespace silkline
