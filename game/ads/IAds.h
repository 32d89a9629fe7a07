#pragma once

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace silkline {

// An ad provider: the one object that talks to an ad network on behalf of the ads facade. It
// registers itself with the facade (AdsManager::InitAds) once its network is ready.
class IAds : public Component {
public:
    IAds();

    // Raised by the provider when an interstitial has been played. It starts with one handler
    // that does nothing, so raising it is always safe.
    Event<> OnInterstitialPlayed;
    // Raised by the provider when a rewarded video is finished: once when the reward is granted
    // and again when the video is closed.
    Event<> OnRewardedAdComplete;

    virtual void InitAds() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void ShowInterstitial() = 0;
    // `rewardCallback` is called once, when the network grants the reward.
    virtual void ShowRewarded(Event<> rewardCallback) = 0;
    virtual void DisableAds() = 0;
    virtual bool IsRewardedAvailable() = 0;

protected:
    void OnInterstitialPlayedInvoke();
    bool OnRewardedAdCompleteIsNull() const;
    void RewardedAdCompleteEvent();
};

}  // namespace silkline
