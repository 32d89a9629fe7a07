#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/ads/AdError.h"
#include "platform/ads/AdEvent.h"
#include "platform/ads/AdInfo.h"
#include "platform/ads/AdNetworkConfiguration.h"
#include "platform/ads/AdReward.h"
#include "platform/core/Colour.h"
#include "platform/core/Event.h"

namespace silkline {

enum class BannerPosition { TopCentre, BottomCentre };

// The ad mediation SDK as the game sees it: a key, an initialisation, a banner, and interstitial
// and rewarded formats that are loaded, tested for readiness and shown, each answering through
// events.
//
// Answers never arrive inside the call that caused them. A backend queues them (from any thread:
// a real network answers on threads of its own) and the frame loop delivers the queue on the
// frame thread, so handlers may change game state without locking. Handlers bound to a component
// are weak: a destroyed subscriber is skipped.
class AdNetwork {
public:
    using AdInfoEvent = Event<const std::string&, const AdInfo&>;
    using AdErrorEvent = Event<const std::string&, const AdError&>;
    using DisplayErrorEvent = Event<const std::string&, const AdError&, const AdInfo&>;
    using RewardEvent = Event<const std::string&, const AdReward&, const AdInfo&>;

    AdNetwork() = default;
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;
    virtual ~AdNetwork() = default;

    Event<const AdNetworkConfiguration&> OnInitialized;
    AdInfoEvent OnBannerLoaded;
    AdErrorEvent OnBannerLoadFailed;
    AdInfoEvent OnInterstitialLoaded;
    AdErrorEvent OnInterstitialLoadFailed;
    DisplayErrorEvent OnInterstitialDisplayFailed;
    AdInfoEvent OnInterstitialHidden;
    AdInfoEvent OnRewardedLoaded;
    AdErrorEvent OnRewardedLoadFailed;
    DisplayErrorEvent OnRewardedDisplayFailed;
    AdInfoEvent OnRewardedDisplayed;
    AdInfoEvent OnRewardedClicked;
    AdInfoEvent OnRewardedHidden;
    RewardEvent OnRewardedRewardReceived;

    // Used by the following Initialize.
    virtual void SetSdkKey(const std::string& key) = 0;
    // Answers with OnInitialized.
    virtual void Initialize() = 0;
    // The banner loads by itself and answers with OnBannerLoaded or OnBannerLoadFailed.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColour(const std::string& adUnitId, Colour colour) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;

    // Answers with OnInterstitialLoaded or OnInterstitialLoadFailed.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
    // Answers with OnInterstitialDisplayFailed, or OnInterstitialHidden once the ad is closed.
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement,
                                  const std::string& customData) = 0;

    // Answers with OnRewardedLoaded or OnRewardedLoadFailed.
    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
    // Answers with OnRewardedDisplayFailed, or OnRewardedDisplayed, then OnRewardedClicked on a
    // click, OnRewardedRewardReceived when the video has played, OnRewardedHidden once closed.
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement,
                                const std::string& customData) = 0;

    // Moves the backend's own clock to this many seconds of real time (the runtime's unscaled
    // time). Called by the frame loop before it delivers the queue.
    virtual void Advance(double /*realSeconds*/) {}

    // Puts an answer in the queue. Safe from any thread.
    void Queue(AdEvent event);
    // Raises every queued answer, in order, on the calling thread (the frame thread). Answers
    // queued meanwhile wait for the next delivery. A handler that throws (anything) ends the
    // delivery of its own event only. Returns the number of events delivered.
    size_t DeliverQueued();
    size_t QueuedCount() const;

private:
    void Raise(const AdEvent& event);

    mutable std::mutex queueMutex_;
    std::vector<AdEvent> queue_;
};

}  // namespace silkline
