#pragma once

#include <string>
#include <vector>

#include "game/ads/IAds.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/core/Static.h"

namespace silkline {

// The ads facade: the one place through which the game asks for a banner, interstitials spaced
// out by a timer, and rewarded videos. It forwards to the provider that registered with InitAds,
// refuses requests until one has, and turns a finished rewarded video into the game's events.
class AdsManager : public Component {
public:
    bool useLogging = false;
    bool dntDestroyOnLoad = false;
    bool isTesting = false;
    bool autoUseRewardEvents = false;
    bool useNormalBanner = true;
    bool useInterstitialBanner = true;
    bool useRewardBasedVideo = false;
    float timeBetweenIntBanner = 60.0f;
    std::string bannerID;
    std::string interstitialID;
    std::string rewardedID;
    std::string sdkKey;

    static inline Static<Ref<AdsManager>> Instance;
    static inline Static<Event<>> OnRewardedVideoShown;
    static inline Static<Event<>> OnRewardedVideoShown_Lock;
    static inline Static<Event<>> OnAdsInitEvent;
    static inline Static<Event<>> OnAdsNotInitEvent;

    static bool CanShowInterstitial() { return canShowInterstitial; }

    void SetKeys(std::string bannerID_, std::string interstitialID_, std::string rewardedID_,
                 std::string sdkKey_);
    void InitAwake();

    static void InitAds(IAds& newAdsScript);
    static void ShowBanner();
    static void HideBanner();
    static void ShowInterstitial(bool instantShow, Handler<> callback = {});
    static void ShowRewarded();
    static void ShowRewarded(Handler<> _onRewardedVideoShown);
    static void RestartInterstitialTimer();
    static void DisableAds();
    static bool IsRewardedAvailable();

protected:
    void OnCreated() override { InitAwake(); }
    void OnDestroyed() override;

private:
    void UpdateInterstitialAvailable();
    static void InvokeCallbacks();
    static void DelayedDisableAds();
    // The completion handler that the facade subscribes to its provider.
    static void RewardedVideoCompleted();
    static void Write(const std::string& line);
    void StartInterstitialTimer(float seconds);

    std::vector<Handler<>> _interstitialShownCallbacks;

    static inline Static<Ref<IAds>> adsScript;
    static inline Static<bool> isInit{false};
    static inline Static<bool> canShowInterstitial{true};
    // Scaled-time deadline of the interstitial timer, carried over to the next facade when the
    // one that armed it is destroyed, so that the static gate can never stay shut for good.
    static inline Static<double> interstitialTimerDeadline{0.0};
};

}  // namespace silkline
