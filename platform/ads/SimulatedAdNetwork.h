#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdNetwork.h"
#include "platform/random/Random.h"

namespace silkline {

// A stand-in for a real ad network, the game's backend wherever no real one can be reached. It
// keeps its own clock in real seconds (the runtime's unscaled time), as a real ad overlay runs on
// whatever the game's time scale is: loads take a while and may find no ad, a rewarded video
// plays for its length, then grants its reward, and is closed; a closed interstitial reports
// hidden. Headless, a finished ad closes by itself; a window host draws the showing ad and calls
// Close when the player closes it.
//
// Without an SDK key it runs in test mode: test ads for any ad unit. With a key, a load for an
// empty ad unit identifier fails as a real network's would.
//
// For tests it can misbehave on purpose (SetFaults): duplicated events, the close reported before
// the reward, the reward lost, loads and displays that fail, and events for ad units nobody asked
// about. Every random draw comes from seeded generators, so a seed replays a run exactly.
class SimulatedAdNetwork : public AdNetwork {
public:
    struct Settings {
        // Real seconds from Initialize to the initialised event.
        double initialisationSeconds = 0.25;
        // Chance that a load finds an ad; the others report `noFillCode`.
        float fillRate = 1.0f;
        AdErrorCode noFillCode = AdErrorCode::NoFill;
        // Chance that a load breaks down on the way (a flaky connection), reporting one of
        // `loadErrorCodes` drawn at random.
        float loadErrorRate = 0.0f;
        std::vector<AdErrorCode> loadErrorCodes{AdErrorCode::NetworkError,
                                                AdErrorCode::NetworkTimeout};
        // A load takes this many real seconds, plus up to the jitter more at random.
        double loadLatencySeconds = 0.5;
        double loadLatencyJitterSeconds = 0.5;
        // Chance that showing a ready ad fails, and what that reports.
        float displayFailureRate = 0.0f;
        AdErrorCode displayFailureCode = AdErrorCode::DisplayFailed;
        // Real seconds a rewarded video plays before its reward, and an interstitial plays.
        double videoSeconds = 15.0;
        double interstitialSeconds = 5.0;
        // With nobody to press the close button, a finished ad closes itself after the delay.
        bool closesByItself = true;
        double closeDelaySeconds = 0.5;
        // Real seconds between banner refreshes; 0 loads each banner once.
        double bannerRefreshSeconds = 30.0;
        // What a watched video grants, as a real network's ad unit is configured with it.
        AdReward reward{"coins", 1};
        uint32_t seed = 1;
    };

    // Chances, each 0..1, of deliberate misbehaviour. All zero: a well-behaved network.
    struct Faults {
        // An event is delivered twice.
        float duplicateEvent = 0.0f;
        // At the end of a video the reward is held back until after the hidden event.
        float reorderRewardAndHidden = 0.0f;
        // At the end of a video no reward event comes at all.
        float dropReward = 0.0f;
        // A load fails, and a show of a ready ad fails, with one of `failureCodes`.
        float failLoad = 0.0f;
        float failDisplay = 0.0f;
        // Besides an event, another one of any kind arrives for an ad unit nobody asked about.
        float unknownAdUnitEvent = 0.0f;
        // Includes a value that has no name, as a newer network might send.
        std::vector<AdErrorCode> failureCodes{AdErrorCode::NetworkError, AdErrorCode::InternalError,
                                              static_cast<AdErrorCode>(-1009)};
        uint32_t seed = 1;
    };

    enum class Format { Interstitial, Rewarded };

    // The full-screen ad on screen, for the host to draw.
    struct ShowingAd {
        Format format = Format::Interstitial;
        std::string adUnitId;
        AdInfo info;
        double startedAt = 0.0;
        // Real seconds from the start to the end of the video (interstitial: to its close
        // button).
        double length = 0.0;
        // The video has played to its end (the close button may be offered).
        bool ended = false;
    };

    struct BannerView {
        BannerPosition position = BannerPosition::BottomCentre;
        Colour background;
        bool loaded = false;
        bool shown = false;
    };

    SimulatedAdNetwork();
    explicit SimulatedAdNetwork(Settings settings);

    const Settings& GetSettings() const { return settings_; }
    void SetFaults(Faults faults);
    bool IsInitialized() const { return initState_ == InitState::Ready; }
    bool IsTestMode() const { return testMode_; }
    double Now() const { return now_; }

    // ---- for the host
    // A window host, with a player to press the close button, switches this off.
    void SetClosesByItself(bool closes) { settings_.closesByItself = closes; }
    const std::optional<ShowingAd>& Showing() const { return showing_; }
    // The player closes the showing ad. A video closed before its end grants nothing.
    void Close();
    // The video reaches its end now (the reward follows as at a natural end).
    void SkipToEnd();
    // The player taps the showing rewarded video.
    void Click();
    std::optional<BannerView> Banner(const std::string& adUnitId) const;
    // Every banner made so far, by ad unit, for a host that draws those on show.
    std::vector<BannerView> Banners() const;

    // ---- the network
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
    void Advance(double realSeconds) override;

private:
    enum class InitState { None, Initialising, Ready };
    enum class SlotState { Idle, Loading, Ready };
    struct AdSlot {
        SlotState state = SlotState::Idle;
        uint64_t loadId = 0;
        AdInfo ad;
    };
    struct BannerSlot {
        BannerView view;
        uint64_t generation = 0;
    };
    struct Timer {
        double due = 0.0;
        uint64_t sequence = 0;
        std::function<void()> action;
    };
    struct Show {
        uint64_t id = 0;
        bool rewardHeld = false;
    };

    void After(double seconds, std::function<void()> action);
    void Emit(AdEvent event);
    void EmitUnknownUnitEvent();
    bool Chance(Random& random, float chance);
    AdErrorCode FaultCode();
    AdInfo MakeAd(Format format, const std::string& adUnitId);
    AdInfo NoAd(Format format, const std::string& adUnitId) const;
    std::map<std::string, AdSlot>& Slots(Format format);
    void Load(Format format, const std::string& adUnitId);
    void FinishLoad(Format format, const std::string& adUnitId, uint64_t loadId);
    bool IsReady(Format format, const std::string& adUnitId);
    void ShowAd(Format format, const std::string& adUnitId, const std::string& placement);
    void EndShowing(uint64_t showId);
    void CloseShowing(uint64_t showId);
    void EmitReward(const ShowingAd& ad);
    void LoadBanner(const std::string& adUnitId, uint64_t generation);

    Settings settings_;
    Faults faults_;
    Random random_;
    Random faultRandom_;
    std::string key_;
    bool testMode_ = true;
    InitState initState_ = InitState::None;
    double now_ = 0.0;
    std::vector<Timer> timers_;
    uint64_t nextTimer_ = 1;
    std::map<std::string, AdSlot> interstitials_;
    std::map<std::string, AdSlot> rewarded_;
    std::map<std::string, BannerSlot> banners_;
    std::optional<ShowingAd> showing_;
    Show show_;
    uint64_t nextId_ = 1;
};

}  // namespace silkline
