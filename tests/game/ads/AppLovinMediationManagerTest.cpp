/*
 * Runs the mediation provider against a scripted ad network and checks three records: the calls
 * the network received, the lines in the log, and a journal of reward and completion callbacks.
 * The fixture puts the ads facade and the provider on one object, and tests then act through the
 * facade's static methods or on the provider directly. A fired network event only waits until the
 * next Step delivers it, so checks on its effects come after that step. Delays are driven with
 * RunFor, which makes the retry tests independent of real time. Parameterised suites cover stored
 * settings, video endings, failed loads and switched-off formats.
 */
#include "game/ads/AppLovinMediationManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/ads/AdsManager.h"
#include "platform/ads/AdService.h"
#include "platform/ads/ScriptedAdNetwork.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// These ids differ from the deploy- ids given to the ad service, so a recorded call shows which of
// the two sets was used.
constexpr const char* kBanner = "banner-1";
constexpr const char* kInterstitial = "interstitial-1";
constexpr const char* kRewarded = "rewarded-1";

// Everything is on by default, so a test names just what it turns off: {.banner = false} leaves
// the other three true.
struct Switches {
    bool banner = true;
    bool interstitial = true;
    bool rewarded = true;
    bool logging = true;
};

// Runs a function in its frame step, once: what the player's taps and the game's code do.
class DuringFrame : public Component {
public:
    // Must be set before the step that is to run it; an empty action is skipped.
    std::function<void()> action;

protected:
    void OnFrame() override {
        // The exchange empties action before the call, so it cannot run again next frame, and an
        // action that sets a new one leaves it for the following frame.
        if (auto run = std::exchange(action, nullptr)) run();
    }
};

class MediationTest : public PlatformTest {
protected:
    // The fixture is constructed before the test body, so the scripted network and the deployment
    // ids are in place before Build adds a provider.
    MediationTest() {
        AdService& ads = AdService::Of(runtime());
        ads.SetNetwork(std::make_unique<ScriptedAdNetwork>());
        ads.SetDeployment(
            {"deployment_key", "deploy-banner", "deploy-interstitial", "deploy-rewarded"});
    }

    // Depends on the network installed in the constructor: the pointer from Scripted is
    // dereferenced without a check.
    ScriptedAdNetwork& sdk() { return *AdService::Of(runtime()).Scripted(); }

    // Runs no frame, so a test can look at the provider before it has started. The facade gets its
    // switches and keys before the provider is added beside it.
    AppLovinMediationManager& Build(Switches switches = {}) {
        SceneObject& object = runtime().CreateObject("Ads");
        AdsManager& facade = object.Add<AdsManager>();
        facade.useLogging = switches.logging;
        facade.useNormalBanner = switches.banner;
        facade.useInterstitialBanner = switches.interstitial;
        facade.useRewardBasedVideo = switches.rewarded;
        facade.SetKeys(kBanner, kInterstitial, kRewarded, "");
        auto& provider = object.Add<AppLovinMediationManager>();
        // Subscribed before any frame runs, so the journal holds every completion from the start
        // of the test.
        provider.OnRewardedAdComplete.Subscribe(
            Handler<>::Lambda([this] { journal.push_back("complete"); }));
        return provider;
    }
    // Built, started, and initialised by the SDK.
    AppLovinMediationManager& Ready(Switches switches = {}) {
        // The order matters. The first step lets the provider start and call Initialize,
        // FireInitialized queues the answer, and the second step delivers it, which registers the
        // provider and sets up the formats.
        auto& provider = Build(switches);
        Step();
        sdk().FireInitialized();
        Step();
        return provider;
    }
    // Writes "reward", while the handler from Build writes "complete", so the journal shows both
    // how often and in which order the two ran.
    Event<> RewardCallback() {
        Event<> callback;
        callback.Subscribe(Handler<>::Lambda([this] { journal.push_back("reward"); }));
        return callback;
    }
    // A rewarded video loaded and shown with RewardCallback.
    void ShowVideo(AppLovinMediationManager& provider) {
        sdk().FireRewardedLoaded(kRewarded);
        Step();
        provider.ShowRewarded(RewardCallback());
        // The count covers all calls since the last ClearCalls, so a second ShowVideo in one test
        // would fail here. A fatal failure in a helper leaves only the helper, and the calling
        // test carries on.
        ASSERT_EQ(sdk().CallCount(std::string("ShowRewardedAd ") + kRewarded), 1u);
    }
    // The provider's own lines: the facade's begin with "AdsManager".
    std::vector<std::string> ProviderLines() const {
        std::vector<std::string> lines;
        for (const std::string& text : log.Texts()) {
            // With a start position of 0, rfind can match only at the beginning, which makes this
            // a prefix test: "AdsManager initialized!" is dropped and "AppLovin RemoveAds!" is
            // kept.
            if (text.rfind("AdsManager", 0) != 0) lines.push_back(text);
        }
        return lines;
    }
    // Joins the parts into the recorded form, so ("ShowBanner", "banner-1") counts "ShowBanner
    // banner-1". Calls recorded without a unit, such as "Initialize", have to be counted through
    // sdk() instead.
    size_t Calls(const std::string& operation, const std::string& unit) {
        return sdk().CallCount(operation + " " + unit);
    }

    std::vector<std::string> journal;
};

TEST_F(MediationTest, StartsTheSdkWithTheDeploymentKeyAndSetsUpTheFormatsOnceItIsReady) {
    auto& provider = Build();
    EXPECT_EQ(AppLovinMediationManager::Instance.Get(), &provider);
    EXPECT_THAT(sdk().Calls(), IsEmpty()) << "nothing before the first start";

    Step();
    EXPECT_THAT(sdk().Calls(), ElementsAre("SetSdkKey", "Initialize"));
    EXPECT_EQ(sdk().SdkKey(), "deployment_key");
    // Without a registered provider the answer is false and, as the log check below shows, nothing
    // is logged.
    EXPECT_FALSE(AdsManager::IsRewardedAvailable()) << "not registered until the SDK is ready";
    EXPECT_THAT(log.Texts(), IsEmpty());

    sdk().FireInitialized();
    EXPECT_THAT(sdk().Calls(), ElementsAre("SetSdkKey", "Initialize")) << "answers wait a frame";
    Step();
    EXPECT_THAT(sdk().Calls(),
                ElementsAre("SetSdkKey", "Initialize", "CreateBanner banner-1",
                            "SetBannerBackgroundColour banner-1", "LoadInterstitial interstitial-1",
                            "LoadRewardedAd rewarded-1"));
    EXPECT_EQ(sdk().LastBannerPosition(), BannerPosition::BottomCentre);
    EXPECT_EQ(sdk().LastBannerBackground(), Colour::Transparent());
    // The order of the two lines shows that registration with the facade comes before the provider
    // reports the SDK as ready.
    EXPECT_THAT(log.Texts(), ElementsAre("AdsManager initialized!", "MAX SDK Initialized"));

    // Sets the readiness without an event, so no step is needed. This check comes last because
    // asking a registered provider adds calls and can add a log line, which would upset the exact
    // lists above.
    sdk().SetRewardedReady(kRewarded, true);
    EXPECT_TRUE(AdsManager::IsRewardedAvailable()) << "registered with the facade";
}

TEST_F(MediationTest, ASecondInitialisedEventSetsNothingUpAgain) {
    Ready();
    int locked = 0;
    // Counts completions as the facade passes them on, next to the provider's own ones in the
    // journal. A second registration would show up as a count of 2 for one close.
    AdsManager::OnRewardedVideoShown_Lock.Subscribe(Handler<>::Lambda([&] { ++locked; }));
    sdk().FireInitialized();  // the network repeats itself
    Step();
    EXPECT_EQ(Calls("CreateBanner", kBanner), 1u);
    EXPECT_EQ(Calls("LoadInterstitial", kInterstitial), 1u);
    EXPECT_EQ(Calls("LoadRewardedAd", kRewarded), 1u);
    EXPECT_EQ(log.Count("MAX SDK Initialized"), 1u);
    EXPECT_EQ(log.Count("AdsManager initialized!"), 1u) << "registered with the facade once";

    sdk().FireRewardedLoadFailed(kRewarded, AdErrorCode::NoFill);
    Step();
    RunFor(3.1);
    // One load came from the set-up and one from the retry. Had the repeated event subscribed the
    // handlers twice, the single failure would have started two retries and given 3.
    EXPECT_EQ(Calls("LoadRewardedAd", kRewarded), 2u) << "one failure, one retry";
    sdk().FireRewardedHidden(kRewarded);
    Step();
    EXPECT_THAT(journal, ElementsAre("complete"));
    EXPECT_EQ(locked, 1) << "one close, one completion";
}

TEST_F(MediationTest, TheNewestProviderIsTheInstance) {
    Build();
    auto& second = Build();
    // No frame has run, so the instance is taken when the provider is added and not when it
    // starts. The later one wins although the first still exists.
    EXPECT_EQ(AppLovinMediationManager::Instance.Get(), &second);
}

// ---------------------------------------------------------------- no ads

struct NoAdsValue {
    const char* name;
    std::function<void(SettingsStore&)> store;
    // GoogleTest finds this friend by the argument's type and prints the case name instead of the
    // raw bytes of the object.
    friend void PrintTo(const NoAdsValue& c, std::ostream* os) { *os << c.name; }
};

class StoredNoAdsTest : public MediationTest, public ::testing::WithParamInterface<NoAdsValue> {};

TEST_P(StoredNoAdsTest, AnyStoredValueStopsBannerAndInterstitialsButNotRewardedVideos) {
    // Stored before the provider is built, as a choice from an earlier run of the game would be.
    // The presence of the key decides and not its value: 0 and -7 stop the ads just as 1 does.
    GetParam().store(store());
    Ready();
    EXPECT_EQ(Calls("CreateBanner", kBanner), 1u) << "the set-up goes on";
    EXPECT_EQ(Calls("LoadInterstitial", kInterstitial), 1u);

    sdk().FireBannerLoaded(kBanner);
    Step();
    EXPECT_TRUE(log.Contains("Banner ad loaded! banner-1"));
    EXPECT_EQ(Calls("ShowBanner", kBanner), 0u);

    // Loaded first, so that the missing show below comes from the stored setting and not from an
    // interstitial that was not ready.
    sdk().FireInterstitialLoaded(kInterstitial);
    Step();
    AdsManager::ShowInterstitial(true);
    EXPECT_EQ(Calls("ShowInterstitial", kInterstitial), 0u);

    sdk().FireRewardedLoaded(kRewarded);
    Step();
    EXPECT_TRUE(AdsManager::IsRewardedAvailable()) << "availability asks the network alone";
    AdsManager::ShowRewarded();
    EXPECT_EQ(Calls("ShowRewardedAd", kRewarded), 1u);
}

// The last argument turns each case name into part of the test name, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredNoAdsTest,
    ::testing::Values(
        NoAdsValue{"one", [](SettingsStore& s) { s.SetInt("ApplovinNoAds", 1); }},
        NoAdsValue{"zero", [](SettingsStore& s) { s.SetInt("ApplovinNoAds", 0); }},
        NoAdsValue{"negative", [](SettingsStore& s) { s.SetInt("ApplovinNoAds", -7); }},
        NoAdsValue{"emptyString", [](SettingsStore& s) { s.SetString("ApplovinNoAds", ""); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediationTest, DisablingWritesTheKeyAtOnceAndHidesTheShowingBannerAtTheEndOfTheFrame) {
    Ready();
    sdk().FireBannerLoaded(kBanner);
    Step();
    ASSERT_EQ(Calls("ShowBanner", kBanner), 1u);

    bool storedAtOnce = false;
    // A start value that no real count here reaches: if the action never ran, the check for 0
    // would fail instead of passing by accident.
    size_t hiddenAtOnce = 99;
    auto& trigger = runtime().CreateObject("menu").Add<DuringFrame>();
    // The values are read inside the frame, straight after the call. This is what separates the
    // immediate write of the key from the hiding of the banner, which follows later in the same
    // frame.
    trigger.action = [&] {
        AdsManager::DisableAds();
        storedAtOnce = store().HasKey("ApplovinNoAds");
        hiddenAtOnce = Calls("HideBanner", kBanner);
    };
    Step();
    EXPECT_TRUE(storedAtOnce);
    // The default of -1 tells a missing key apart from a stored 1.
    EXPECT_EQ(store().GetInt("ApplovinNoAds", -1), 1);
    EXPECT_EQ(hiddenAtOnce, 0u);
    EXPECT_EQ(Calls("HideBanner", kBanner), 1u) << "hidden by the end of that frame";
    EXPECT_TRUE(log.Contains("AppLovin RemoveAds!"));

    // Tries both ways to a banner, a fresh load event and a direct request. The count stays at the
    // 1 from before ads were disabled.
    sdk().FireBannerLoaded(kBanner);
    Step();
    AdsManager::ShowBanner();
    EXPECT_EQ(Calls("ShowBanner", kBanner), 1u) << "no banner from now on";
    // Makes the network ready, so the absent show below can come only from ads being disabled.
    sdk().SetInterstitialReady(kInterstitial, true);
    AdsManager::ShowInterstitial(true);
    EXPECT_EQ(Calls("ShowInterstitial", kInterstitial), 0u);
}

TEST_F(MediationTest, DisablingOnAHiddenProviderStillHidesTheBannerAtTheEndOfTheFrame) {
    auto& provider = Ready();
    sdk().FireBannerLoaded(kBanner);
    Step();
    ASSERT_EQ(Calls("ShowBanner", kBanner), 1u);
    // Hidden after the banner is up, so the work left for the end of the frame has to happen
    // although the provider's object is no longer visible.
    provider.Object().Hide();

    size_t hiddenAtOnce = 99;
    auto& trigger = runtime().CreateObject("menu").Add<DuringFrame>();
    trigger.action = [&] {
        AdsManager::DisableAds();
        hiddenAtOnce = Calls("HideBanner", kBanner);
    };
    Step();
    EXPECT_EQ(hiddenAtOnce, 0u);
    EXPECT_EQ(Calls("HideBanner", kBanner), 1u) << "hidden by the end of that frame";
    EXPECT_EQ(store().GetInt("ApplovinNoAds", -1), 1);
    // The streamed message is evaluated only when the check fails, and then the list has a first
    // element to index.
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty()) << log.Texts(LogLevel::Warning)[0];
}

TEST_F(MediationTest, ADisableRequestedBeforeTheSdkIsReadyRunsAtRegistration) {
    Build();
    Step();
    // The provider has started but is not registered, so the facade can only remember the request.
    AdsManager::DisableAds();
    EXPECT_FALSE(store().HasKey("ApplovinNoAds")) << "nobody to switch ads off yet";
    sdk().FireInitialized();
    Step();
    EXPECT_EQ(store().GetInt("ApplovinNoAds", -1), 1);
    // The remembered request is carried out in the middle of registration: the provider removes
    // ads before the facade reports itself initialised. The set-up then goes on, so the banner is
    // still created but not shown once loaded.
    EXPECT_THAT(log.Texts(), ElementsAre("AdsManager DisableAds!", "AdsManager Delayed DisableAds!",
                                         "AppLovin RemoveAds!", "AdsManager initialized!",
                                         "MAX SDK Initialized"));
    EXPECT_EQ(Calls("CreateBanner", kBanner), 1u);
    sdk().FireBannerLoaded(kBanner);
    Step();
    EXPECT_EQ(Calls("ShowBanner", kBanner), 0u);
}

// ---------------------------------------------------------------- rewarded video

TEST_F(MediationTest, ShowRewardedWithNothingLoadedDoesNothingAndDropsTheCallback) {
    auto& provider = Ready();
    // Clears the set-up calls so that the exact list below holds just what ShowRewarded asked for.
    sdk().ClearCalls();
    provider.ShowRewarded(RewardCallback());
    EXPECT_THAT(sdk().Calls(), ElementsAre("IsRewardedAdReady rewarded-1"))
        << "no show and no load";
    // Longer than the three-second retry delay, so a late callback would have turned up by now.
    RunFor(5.0);
    EXPECT_THAT(journal, IsEmpty());

    // Not even a reward the network sends on its own pays the dropped callback.
    sdk().FireRewardedRewardReceived(kRewarded);
    Step();
    // A reward event raises the completion even when no callback is waiting, hence "complete"
    // without "reward".
    EXPECT_THAT(journal, ElementsAre("complete"));
}

struct VideoCase {
    const char* name;
    // Fired in this order with one step each. Only rewards and closes belong here, because the
    // test fires every kind other than a reward as a close.
    std::vector<AdEventKind> events;
    std::vector<std::string> journal;
    friend void PrintTo(const VideoCase& c, std::ostream* os) { *os << c.name; }
};

class VideoEndingTest : public MediationTest, public ::testing::WithParamInterface<VideoCase> {};

// A reward runs the waiting callback, if there is one, and then raises the completion. A close
// raises the completion and drops a callback that is still waiting.
TEST_P(VideoEndingTest, TheCallbackRunsAtMostOnceAndEveryEndRaisesTheCompletion) {
    auto& provider = Ready();
    ShowVideo(provider);
    sdk().FireRewardedDisplayed(kRewarded);
    Step();
    size_t loadsBefore = Calls("LoadRewardedAd", kRewarded);
    for (AdEventKind kind : GetParam().events) {
        if (kind == AdEventKind::RewardedRewardReceived) {
            sdk().FireRewardedRewardReceived(kRewarded);
            Step();
            EXPECT_EQ(Calls("LoadRewardedAd", kRewarded), loadsBefore) << "no load at a reward";
        } else {
            sdk().FireRewardedHidden(kRewarded);
            Step();
            EXPECT_EQ(Calls("LoadRewardedAd", kRewarded), loadsBefore + 1) << "a load at close";
            // Moves the baseline past the load made at this close, so a reward that comes later is
            // compared with the new count.
            loadsBefore = Calls("LoadRewardedAd", kRewarded);
        }
    }
    EXPECT_EQ(journal, GetParam().journal);
}

// In RewardThenClose the reward gives "reward" and "complete", and the close adds another
// "complete". In CloseBeforeReward the close has already dropped the callback, so the late reward
// gives only a second "complete".
INSTANTIATE_TEST_SUITE_P(
    Endings, VideoEndingTest,
    ::testing::Values(VideoCase{"RewardThenClose",
                                {AdEventKind::RewardedRewardReceived, AdEventKind::RewardedHidden},
                                {"reward", "complete", "complete"}},
                      VideoCase{"CloseWithoutReward", {AdEventKind::RewardedHidden}, {"complete"}},
                      VideoCase{"CloseBeforeReward",
                                {AdEventKind::RewardedHidden, AdEventKind::RewardedRewardReceived},
                                {"complete", "complete"}},
                      VideoCase{"RewardTwice",
                                {AdEventKind::RewardedRewardReceived,
                                 AdEventKind::RewardedRewardReceived, AdEventKind::RewardedHidden},
                                {"reward", "complete", "complete", "complete"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediationTest, AWatchedVideoLogsItsWayAndPaysThroughTheFacade) {
    Ready();
    int paid = 0;
    int locked = 0;
    AdsManager::OnRewardedVideoShown.Subscribe(Handler<>::Lambda([&] { ++paid; }));
    AdsManager::OnRewardedVideoShown_Lock.Subscribe(Handler<>::Lambda([&] { ++locked; }));
    sdk().FireRewardedLoaded(kRewarded);
    Step();
    AdsManager::ShowRewarded();
    // All four events wait together and one step delivers them in the order they were fired, as
    // the log lines below confirm.
    sdk().FireRewardedDisplayed(kRewarded);
    sdk().FireRewardedClicked(kRewarded);
    sdk().FireRewardedRewardReceived(kRewarded);
    sdk().FireRewardedHidden(kRewarded);
    Step();
    EXPECT_EQ(paid, 1);
    // One completion comes from the reward and one from the close, while the payment happens once.
    EXPECT_EQ(locked, 2);
    // The facade's event is empty afterwards, so a subscriber is paid for one video and has to
    // subscribe again for the next.
    EXPECT_TRUE(AdsManager::OnRewardedVideoShown.IsEmpty());
    EXPECT_THAT(
        ProviderLines(),
        ElementsAre("MAX SDK Initialized", "Rewarded ad loaded", "Rewarded ad displayed",
                    "Rewarded ad clicked", "Rewarded ad received reward", "Rewarded ad dismissed"));
}

TEST_F(MediationTest, AFailedDisplayReloadsAtOnceWithoutCompletion) {
    auto& provider = Ready();
    ShowVideo(provider);
    const size_t loads = Calls("LoadRewardedAd", kRewarded);
    sdk().FireRewardedDisplayFailed(kRewarded, AdErrorCode::DisplayFailed);
    Step();
    // The new load comes in the same step as the failure. Only a failed load waits the three
    // seconds.
    EXPECT_EQ(Calls("LoadRewardedAd", kRewarded), loads + 1);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_TRUE(log.Contains("Rewarded ad failed to display with error code: DisplayFailed"));
}

// Unlike a close, a failed display leaves the callback waiting, so the next reward still pays it.
TEST_F(MediationTest, AfterAFailedDisplayALaterRewardPaysTheCallbackThatStayed) {
    auto& provider = Ready();
    ShowVideo(provider);
    sdk().FireRewardedDisplayFailed(kRewarded, AdErrorCode::DisplayFailed);
    Step();
    sdk().FireRewardedRewardReceived(kRewarded);
    Step();
    EXPECT_THAT(journal, ElementsAre("reward", "complete"));
}

TEST_F(MediationTest, ANewShowReplacesTheWaitingCallback) {
    auto& provider = Ready();
    ShowVideo(provider);
    sdk().FireRewardedDisplayFailed(kRewarded, AdErrorCode::DisplayFailed);
    Step();
    // The video has to be loaded again, because ShowRewarded does nothing when the network has
    // none ready.
    sdk().FireRewardedLoaded(kRewarded);
    Step();
    Event<> second;
    second.Subscribe(Handler<>::Lambda([this] { journal.push_back("second"); }));
    provider.ShowRewarded(second);
    sdk().FireRewardedRewardReceived(kRewarded);
    Step();
    // There is no "reward" entry: the callback left over from the failed display was replaced, not
    // kept beside the new one.
    EXPECT_THAT(journal, ElementsAre("second", "complete"));
}

TEST_F(MediationTest, ARewardCallbackThatFailsIsNotCalledAgainForTheSameVideo) {
    auto& provider = Ready();
    sdk().FireRewardedLoaded(kRewarded);
    Step();
    int calls = 0;
    Event<> failing;
    failing.Subscribe(Handler<>::Lambda([&] {
        ++calls;
        // The throw ends the handling of this reward before its completion is raised. The callback
        // must already have been taken out by then, or the repeated reward would run it a second
        // time.
        throw std::runtime_error("dialog gone");
    }));
    provider.ShowRewarded(failing);
    sdk().FireRewardedRewardReceived(kRewarded);
    sdk().FireRewardedRewardReceived(kRewarded);  // the network repeats itself
    sdk().FireRewardedHidden(kRewarded);
    Step();
    EXPECT_EQ(calls, 1);
    // Three events were delivered but only two completions arrive, since the failing reward gives
    // none. The failure does not hold back the two events behind it.
    EXPECT_THAT(journal, ElementsAre("complete", "complete")) << "the repeat and the close";
    EXPECT_EQ(log.Texts(LogLevel::Error).size(), 1u) << "the failure is reported, once";
}

// ---------------------------------------------------------------- loads and retries

struct RetryCase {
    const char* name;
    // Queues the load failure for one format; the test's next step delivers it.
    std::function<void(ScriptedAdNetwork&, AdErrorCode)> fail;
    std::string load;
    // Named codes are logged by name, such as NoFill. A code outside the named ones is logged as
    // its number, which is why one case casts -1009.
    AdErrorCode code;
    std::string line;
    friend void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.name; }
};

class RetryTest : public MediationTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(RetryTest, EachFailedLoadIsRetriedOnceAfterThreeSecondsOfGameTime) {
    Ready();
    // Removes the load made during set-up, so the counts below are of retries alone.
    sdk().ClearCalls();
    const RetryCase& c = GetParam();

    c.fail(sdk(), c.code);
    Step();
    EXPECT_TRUE(log.Contains(c.line));
    // Brackets the delay: at 2.9 seconds there is no load yet, at 3.1 there is one. The 10 seconds
    // after that show that the retry does not repeat by itself.
    RunFor(2.9);
    EXPECT_EQ(sdk().CallCount(c.load), 0u);
    RunFor(0.2);
    EXPECT_EQ(sdk().CallCount(c.load), 1u);
    RunFor(10.0);
    EXPECT_EQ(sdk().CallCount(c.load), 1u) << "one failure, one retry";

    // Paused game time holds the retry back, however long the player waits.
    runtime().SetTimeScale(0.0f);
    c.fail(sdk(), c.code);
    Step();
    RunFor(30.0);
    EXPECT_EQ(sdk().CallCount(c.load), 1u);
    runtime().SetTimeScale(1.0f);
    // The 30 paused seconds counted for nothing, so the whole delay is still ahead: 2.9 seconds
    // leave the count at 1 and 3.1 bring it to 2.
    RunFor(2.9);
    EXPECT_EQ(sdk().CallCount(c.load), 1u);
    RunFor(0.2);
    EXPECT_EQ(sdk().CallCount(c.load), 2u);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RetryTest,
    ::testing::Values(RetryCase{"Interstitial",
                                [](ScriptedAdNetwork& n, AdErrorCode code) {
                                    n.FireInterstitialLoadFailed(kInterstitial, code);
                                },
                                "LoadInterstitial interstitial-1", AdErrorCode::NoFill,
                                "Interstitial failed to load with error code: NoFill"},
                      RetryCase{"RewardedWithAnUnnamedCode",
                                [](ScriptedAdNetwork& n, AdErrorCode code) {
                                    n.FireRewardedLoadFailed(kRewarded, code);
                                },
                                "LoadRewardedAd rewarded-1", static_cast<AdErrorCode>(-1009),
                                "Rewarded ad failed to load with error code: -1009"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- interstitial and banner

TEST_F(MediationTest, AnInterstitialIsShownOnlyWhenReadyAndReloadsWhenClosedOrFailed) {
    Ready();
    int played = 0;
    // The only place that passes a handler. Nothing is shown now, yet the handler is kept and runs
    // when a later interstitial closes.
    AdsManager::ShowInterstitial(true, Handler<>::Lambda([&] { ++played; }));
    EXPECT_EQ(Calls("ShowInterstitial", kInterstitial), 0u) << "nothing loaded";

    sdk().FireInterstitialLoaded(kInterstitial);
    Step();
    AdsManager::ShowInterstitial(true);
    EXPECT_EQ(Calls("ShowInterstitial", kInterstitial), 1u);
    // Cleared before the event, so the list shows that the failed display led to a reload and
    // nothing else.
    sdk().ClearCalls();
    sdk().FireInterstitialDisplayFailed(kInterstitial, AdErrorCode::AdAlreadyShowing);
    Step();
    EXPECT_THAT(sdk().Calls(), ElementsAre("LoadInterstitial interstitial-1"));
    EXPECT_EQ(played, 0);

    sdk().FireInterstitialLoaded(kInterstitial);
    Step();
    AdsManager::ShowInterstitial(true);
    sdk().ClearCalls();
    sdk().FireInterstitialHidden(kInterstitial);
    Step();
    EXPECT_THAT(sdk().Calls(), ElementsAre("LoadInterstitial interstitial-1"));
    EXPECT_EQ(played, 1) << "a closed interstitial counts as played";
    EXPECT_THAT(ProviderLines(),
                ElementsAre("MAX SDK Initialized", "Interstitial loaded",
                            "Interstitial failed to display with error code: AdAlreadyShowing",
                            "Interstitial loaded", "Interstitial dismissed"));
}

TEST_F(MediationTest, TheBannerShowsWhenLoadedAndHidesOnAFailureWithoutRetry) {
    Ready();
    sdk().FireBannerLoaded(kBanner);
    // Two load events in one step give two log lines but one ShowBanner, since a banner that is
    // already showing is not shown again. The two failures below do the same for HideBanner.
    sdk().FireBannerLoaded(kBanner);
    Step();
    EXPECT_EQ(Calls("ShowBanner", kBanner), 1u) << "already showing";
    sdk().FireBannerLoadFailed(kBanner, static_cast<AdErrorCode>(-1009));
    sdk().FireBannerLoadFailed(kBanner, AdErrorCode::NoFill);
    Step();
    EXPECT_EQ(Calls("HideBanner", kBanner), 1u) << "already hidden";
    // Well past the three seconds after which the other formats retry. The count of 1 is the
    // creation from the set-up.
    RunFor(10.0);
    EXPECT_EQ(Calls("CreateBanner", kBanner), 1u);
    EXPECT_THAT(ProviderLines(), ElementsAre("MAX SDK Initialized", "Banner ad loaded! banner-1",
                                             "Banner ad loaded! banner-1",
                                             "Banner ad failed to load! banner-1|-1009",
                                             "Banner ad failed to load! banner-1|NoFill"));
    AdsManager::ShowBanner();
    // A failed load hides the banner but does not bar it: a request through the facade shows it
    // again.
    EXPECT_EQ(Calls("ShowBanner", kBanner), 2u);
}

// ---------------------------------------------------------------- switches, logging, lifetime

struct FormatOff {
    const char* name;
    Switches switches;
    std::vector<std::string> absentCalls;
    // Adds up the handlers on the format's events. The counts are unsigned, so a sum of 0 means
    // that each event has none.
    std::function<size_t(AdNetwork&)> subscribed;
    friend void PrintTo(const FormatOff& c, std::ostream* os) { *os << c.name; }
};

class FormatOffTest : public MediationTest, public ::testing::WithParamInterface<FormatOff> {};

TEST_P(FormatOffTest, AFormatThatIsOffIsNeitherSubscribedNorLoaded) {
    Ready(GetParam().switches);
    for (const std::string& call : GetParam().absentCalls) {
        EXPECT_EQ(sdk().CallCount(call), 0u) << call;
    }
    EXPECT_EQ(GetParam().subscribed(sdk()), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, FormatOffTest,
    ::testing::Values(
        FormatOff{
            "Banner",
            {.banner = false},
            {"CreateBanner banner-1", "SetBannerBackgroundColour banner-1"},
            [](AdNetwork& n) { return n.OnBannerLoaded.Count() + n.OnBannerLoadFailed.Count(); }},
        FormatOff{"Interstitial",
                  {.interstitial = false},
                  {"LoadInterstitial interstitial-1"},
                  [](AdNetwork& n) {
                      return n.OnInterstitialLoaded.Count() + n.OnInterstitialLoadFailed.Count() +
                             n.OnInterstitialDisplayFailed.Count() + n.OnInterstitialHidden.Count();
                  }},
        FormatOff{"Rewarded",
                  {.rewarded = false},
                  {"LoadRewardedAd rewarded-1"},
                  [](AdNetwork& n) {
                      return n.OnRewardedLoaded.Count() + n.OnRewardedLoadFailed.Count() +
                             n.OnRewardedDisplayFailed.Count() + n.OnRewardedDisplayed.Count() +
                             n.OnRewardedClicked.Count() + n.OnRewardedHidden.Count() +
                             n.OnRewardedRewardReceived.Count();
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MediationTest, WithRewardedVideoOffAvailabilityIsAskedOfTheDefaultAdUnit) {
    // Turns rewarded video off in the facade before the provider starts, so the two events fired
    // next reach no handler and the journal stays empty.
    Ready({.rewarded = false});
    sdk().FireRewardedRewardReceived(kRewarded);
    sdk().FireRewardedHidden(kRewarded);
    Step();
    EXPECT_THAT(journal, IsEmpty());
    sdk().ClearCalls();
    EXPECT_FALSE(AdsManager::IsRewardedAvailable());
    // The unit asked about is the one from the deployment and not rewarded-1, because the provider
    // sets up no rewarded unit of its own.
    EXPECT_EQ(sdk().CallCount("IsRewardedAdReady deploy-rewarded"), 2u)
        << "asked once for the facade's log line and once for the answer";
}

TEST_F(MediationTest, WithoutTheFacadesLoggingNothingIsLogged) {
    auto& provider = Ready({.logging = false});
    sdk().FireBannerLoaded(kBanner);
    sdk().FireInterstitialLoadFailed(kInterstitial, AdErrorCode::NoFill);
    Step();
    ShowVideo(provider);
    sdk().FireRewardedRewardReceived(kRewarded);
    sdk().FireRewardedHidden(kRewarded);
    Step();
    AdsManager::DisableAds();
    Step();
    // Rewards and completions arrive just as with logging on; the switch affects only the lines.
    EXPECT_THAT(journal, ElementsAre("reward", "complete", "complete"));
    EXPECT_THAT(log.Texts(), IsEmpty());
}

TEST_F(MediationTest, ADestroyedProviderHearsNothingMore) {
    auto& provider = Ready();
    // Leaves a reward callback waiting when the provider is destroyed, so the reward fired later
    // would show in the journal if anything still listened.
    ShowVideo(provider);
    runtime().Destroy(provider.Object());
    Step();
    EXPECT_FALSE(AppLovinMediationManager::Instance);
    // Cleared after the destruction has been stepped through, so the checks below see only what
    // comes afterwards.
    log.Clear();
    sdk().ClearCalls();

    sdk().FireInitialized();
    sdk().FireBannerLoaded(kBanner);
    sdk().FireInterstitialLoadFailed(kInterstitial, AdErrorCode::NoFill);
    sdk().FireRewardedRewardReceived(kRewarded);
    sdk().FireRewardedHidden(kRewarded);
    Step();
    // Long enough for a retry of the failed interstitial load to have shown up among the calls.
    RunFor(5.0);
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_THAT(sdk().Calls(), IsEmpty());
    EXPECT_THAT(log.Texts(), IsEmpty());
}

}  // namespace
}  // namespace silkline::testing
