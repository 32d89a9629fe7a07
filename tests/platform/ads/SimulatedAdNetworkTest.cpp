/*
 * Checks the simulated ad network on a clock the tests move by hand. Install() hands a network to
 * the ad service and subscribes handlers that note what is delivered; the tests then load, show
 * and close ads, let time run with RunFor() and compare the list of events. Calls on the network
 * only queue their answers, so a frame must pass before a list is complete. Parameterised suites
 * run one scenario over many load outcomes and injected faults, and the last test checks that
 * equal seeds replay equal runs.
 */
#include "platform/ads/SimulatedAdNetwork.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ads/AdService.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Settings without randomness in the timing, so that the tests can name the moments.
SimulatedAdNetwork::Settings Exact() {
    SimulatedAdNetwork::Settings settings;
    settings.initialisationSeconds = 0.25;
    settings.loadLatencySeconds = 0.5;
    // No jitter: a load takes exactly 0.5 seconds, so the usual RunFor(0.6, 0.1) after a load is
    // enough to see its answer.
    settings.loadLatencyJitterSeconds = 0.0;
    settings.videoSeconds = 15.0;
    settings.interstitialSeconds = 5.0;
    settings.closeDelaySeconds = 0.5;
    settings.bannerRefreshSeconds = 0.0;
    return settings;
}

class SimulatedAdNetworkTest : public PlatformTest {
protected:
    // Installs a network and writes down every event it delivers as "<kind> <unit>[ <code>]".
    SimulatedAdNetwork& Install(SimulatedAdNetwork::Settings settings = Exact(),
                                const std::string& key = {}, bool initialise = true) {
        // The service owns the network. The reference returned at the end stays good until another
        // network is installed or the runtime is restarted.
        AdService& service = AdService::Of(runtime());
        service.SetNetwork(std::make_unique<SimulatedAdNetwork>(settings));
        SimulatedAdNetwork& network = *service.Simulated();
        // These three helpers make a handler for one kind of event each. They capture the kind as
        // a bare pointer, so it has to be a literal.
        auto info = [this](const char* kind) {
            return AdNetwork::AdInfoEvent::HandlerType::Lambda(
                [this, kind](const std::string& unit, const AdInfo&) { Note(kind, unit); });
        };
        auto error = [this](const char* kind) {
            return AdNetwork::AdErrorEvent::HandlerType::Lambda(
                [this, kind](const std::string& unit, const AdError& e) {
                    Note(kind, unit + " " + AdErrorCodeText(e.code));
                });
        };
        auto displayError = [this](const char* kind) {
            return AdNetwork::DisplayErrorEvent::HandlerType::Lambda(
                [this, kind](const std::string& unit, const AdError& e, const AdInfo&) {
                    Note(kind, unit + " " + AdErrorCodeText(e.code));
                });
        };
        network.OnInitialized.Subscribe(Event<const AdNetworkConfiguration&>::HandlerType::Lambda(
            [this](const AdNetworkConfiguration& c) {
                Note("initialized", c.testMode ? "test" : "live");
            }));
        network.OnBannerLoaded.Subscribe(info("banner loaded"));
        network.OnBannerLoadFailed.Subscribe(error("banner failed"));
        // For interstitials only loading, its failure, a failed display and hiding are noted, so
        // their lists show no entry for the display itself.
        network.OnInterstitialLoaded.Subscribe(info("interstitial loaded"));
        network.OnInterstitialLoadFailed.Subscribe(error("interstitial failed"));
        network.OnInterstitialDisplayFailed.Subscribe(displayError("interstitial display failed"));
        network.OnInterstitialHidden.Subscribe(info("interstitial hidden"));
        network.OnRewardedLoaded.Subscribe(info("loaded"));
        network.OnRewardedLoadFailed.Subscribe(error("load failed"));
        network.OnRewardedDisplayFailed.Subscribe(displayError("display failed"));
        network.OnRewardedDisplayed.Subscribe(info("displayed"));
        network.OnRewardedClicked.Subscribe(info("clicked"));
        network.OnRewardedHidden.Subscribe(info("hidden"));
        network.OnRewardedRewardReceived.Subscribe(AdNetwork::RewardEvent::HandlerType::Lambda(
            [this](const std::string& unit, const AdReward& reward, const AdInfo&) {
                Note("reward", unit + " " + std::to_string(reward.amount));
            }));
        // The key goes in before Initialize(), after all subscriptions, so that the first answer
        // is noted and already tells test mode from live.
        network.SetSdkKey(key);
        if (initialise) network.Initialize();
        return network;
    }
    // Returns a network that is ready to load. The 0.3 seconds cover the 0.25 that Exact() sets
    // for the initialisation, and both lists are emptied so that a test starts without the
    // "initialized" entry.
    SimulatedAdNetwork& Initialised(SimulatedAdNetwork::Settings settings = Exact(),
                                    const std::string& key = {}) {
        SimulatedAdNetwork& network = Install(settings, key);
        RunFor(0.3, 0.1);
        events.clear();
        times.clear();
        return network;
    }
    // Fills both lists in step, so times[i] belongs to events[i]. This holds only while they are
    // cleared together: a test that clears events alone must not read times afterwards. The time
    // is unscaled and so moves on in a paused game.
    void Note(const char* kind, const std::string& detail) {
        events.push_back(std::string(kind) + " " + detail);
        times.push_back(runtime().UnscaledElapsed());
    }

    std::vector<std::string> events;
    std::vector<double> times;
};

TEST_F(SimulatedAdNetworkTest, AVideoIsDisplayedPaysAtItsEndAndClosesItselfOnRealTime) {
    SimulatedAdNetwork& network = Initialised();
    network.LoadRewardedAd("video");
    EXPECT_FALSE(network.IsRewardedAdReady("video"));
    RunFor(0.6, 0.1);
    ASSERT_TRUE(network.IsRewardedAdReady("video"));

    // The player pauses the game: the video plays on.
    runtime().SetTimeScale(0.0f);
    // Taken before the call, so the offsets below count from the moment the ad was asked for.
    const double shownAt = runtime().UnscaledElapsed();
    network.ShowRewardedAd("video", {}, {});
    EXPECT_FALSE(network.IsRewardedAdReady("video")) << "used up";
    ASSERT_TRUE(network.Showing());
    EXPECT_EQ(network.Showing()->format, SimulatedAdNetwork::Format::Rewarded);
    RunFor(17.0, 0.1);
    EXPECT_THAT(events,
                ElementsAre("loaded video", "displayed video", "reward video 1", "hidden video"));
    // The reward is due at 15.0 seconds, and the ad closes 0.5 later, at 15.5. The tolerance is a
    // little over one step of 0.1, because an event can only be seen at a frame.
    EXPECT_NEAR(times[2] - shownAt, 15.0, 0.11);
    EXPECT_NEAR(times[3] - shownAt, 15.5, 0.11);
    EXPECT_FALSE(network.Showing());
    EXPECT_FALSE(network.IsRewardedAdReady("video")) << "the next needs a load";
}

TEST_F(SimulatedAdNetworkTest, AClosedInterstitialReportsHidden) {
    SimulatedAdNetwork& network = Initialised();
    network.LoadInterstitial("inter");
    RunFor(0.6, 0.1);
    network.ShowInterstitial("inter", {}, {});
    // Five seconds are the interstitial's full length; it closes itself 0.5 later. It is therefore
    // still showing at 5.0 and gone at 6.0.
    RunFor(5.0, 0.1);
    EXPECT_TRUE(network.Showing()) << "the close button has only just appeared";
    RunFor(1.0, 0.1);
    EXPECT_THAT(events, ElementsAre("interstitial loaded inter", "interstitial hidden inter"));
}

TEST_F(SimulatedAdNetworkTest, WithAPlayerAtTheScreenTheAdStaysUntilClosed) {
    SimulatedAdNetwork::Settings settings = Exact();
    settings.closesByItself = false;
    SimulatedAdNetwork& network = Initialised(settings);

    network.LoadRewardedAd("video");
    RunFor(0.6, 0.1);
    network.ShowRewardedAd("video", {}, {});
    // Four times the length of the video, to show that without closesByItself the end alone does
    // not close it. The reward is earned at the end, before the click and the close.
    RunFor(60.0, 0.5);
    ASSERT_TRUE(network.Showing());
    EXPECT_TRUE(network.Showing()->ended);
    network.Click();
    network.Close();
    // Click() and Close() only queue their events; this frame delivers them.
    Step();
    EXPECT_THAT(events, ElementsAre("loaded video", "displayed video", "reward video 1",
                                    "clicked video", "hidden video"));

    // Closed half way: no reward, now or later.
    events.clear();
    network.LoadRewardedAd("video");
    RunFor(0.6, 0.1);
    network.ShowRewardedAd("video", {}, {});
    // Seven of 15 seconds are watched. The 30 seconds after the close run well past the moment at
    // which the reward would have been due, so a late one would show in the list.
    RunFor(7.0, 0.1);
    network.Close();
    RunFor(30.0, 0.5);
    EXPECT_THAT(events, ElementsAre("loaded video", "displayed video", "hidden video"));

    // Skipped to the end: the reward as if watched.
    events.clear();
    network.LoadRewardedAd("video");
    RunFor(0.6, 0.1);
    network.ShowRewardedAd("video", {}, {});
    // Must come before Close(): it is what earns the reward, and closing first would give none, as
    // in the case above.
    network.SkipToEnd();
    network.Close();
    Step();
    EXPECT_THAT(events,
                ElementsAre("loaded video", "displayed video", "reward video 1", "hidden video"));
}

TEST_F(SimulatedAdNetworkTest, ShowingWhatIsNotThereFailsToDisplay) {
    SimulatedAdNetwork& network = Initialised();
    // Nothing is loaded yet, so this show fails with AdNotReady. Its event is queued before the
    // answers to the loads and leads the list.
    network.ShowRewardedAd("video", {}, {});
    network.LoadRewardedAd("video");
    network.LoadInterstitial("inter");
    RunFor(0.6, 0.1);
    network.ShowInterstitial("inter", {}, {});
    EXPECT_FALSE(network.IsRewardedAdReady("video")) << "not while another ad is on screen";
    // The video is loaded by now but the interstitial has the screen, so the code differs:
    // AdAlreadyShowing. The failure must not use up the loaded ad.
    network.ShowRewardedAd("video", {}, {});
    Step();
    EXPECT_THAT(events,
                ElementsAre("display failed video AdNotReady", "loaded video",
                            "interstitial loaded inter", "display failed video AdAlreadyShowing"));
    // Long enough for the interstitial to close itself at 5.5 seconds, after which the video
    // counts as ready again without another load.
    RunFor(6.0, 0.1);
    EXPECT_TRUE(network.IsRewardedAdReady("video")) << "the refused ad is still loaded";
}

struct LoadCase {
    // Also becomes the name of the generated test, so it must be unique in the suite and free of
    // spaces.
    const char* name;
    // Applied on top of Exact(). It is called without a check, so a case that changes nothing
    // still needs an empty lambda.
    std::function<void(SimulatedAdNetwork::Settings&)> tweak;
    std::string key;
    std::string unit;
    bool initialise;
    std::vector<std::string> expected;
    // Found by GoogleTest through the argument type; it prints the name of a failing case in place
    // of its raw bytes.
    friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }
};

class SimulatedLoadTest : public SimulatedAdNetworkTest,
                          public ::testing::WithParamInterface<LoadCase> {};

TEST_P(SimulatedLoadTest, EveryLoadIsAnswered) {
    const LoadCase& c = GetParam();
    SimulatedAdNetwork::Settings settings = Exact();
    c.tweak(settings);
    if (c.initialise) {
        SimulatedAdNetwork& network = Initialised(settings, c.key);
        network.LoadRewardedAd(c.unit);
        network.LoadRewardedAd(c.unit);  // while one is under way, answered by it
    } else {
        // No Initialize() here, and a single load: it must be answered with an error and not wait
        // for an initialisation that may never come.
        Install(settings, c.key, false).LoadRewardedAd(c.unit);
    }
    RunFor(2.0, 0.1);
    EXPECT_EQ(events, c.expected);
}

// An empty ad unit leaves its gap in the text: "loaded" and a space, or two spaces before
// InvalidAdUnitId. That last case expects two entries, since a load refused outright is never
// under way and the second call cannot share its answer. In "Filled" both calls share one.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, SimulatedLoadTest,
    ::testing::Values(LoadCase{"Filled", [](auto&) {}, "", "video", true, {"loaded video"}},
                      LoadCase{"NoFill",
                               [](auto& s) { s.fillRate = 0.0f; },
                               "",
                               "video",
                               true,
                               {"load failed video NoFill"}},
                      LoadCase{"ConnectionTrouble",
                               [](auto& s) {
                                   s.loadErrorRate = 1.0f;
                                   s.loadErrorCodes = {AdErrorCode::NetworkTimeout};
                               },
                               "",
                               "video",
                               true,
                               {"load failed video NetworkTimeout"}},
                      LoadCase{"BeforeInitialisation",
                               [](auto&) {},
                               "",
                               "video",
                               false,
                               {"load failed video NotInitialized"}},
                      LoadCase{"TestModeServesAnyUnit", [](auto&) {}, "", "", true, {"loaded "}},
                      LoadCase{"ALiveKeyNeedsAnAdUnit",
                               [](auto&) {},
                               "live_key",
                               "",
                               true,
                               {"load failed  InvalidAdUnitId", "load failed  InvalidAdUnitId"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedAdNetworkTest, TheBannerLoadsByItselfAndRefreshes) {
    SimulatedAdNetwork::Settings settings = Exact();
    settings.bannerRefreshSeconds = 30.0;
    SimulatedAdNetwork& network = Initialised(settings, "live_key");
    // No load is asked for. Creating the banner is enough to have it filled, here 0.5 seconds
    // later.
    network.CreateBanner("strip", BannerPosition::BottomCentre);
    network.SetBannerBackgroundColour("strip", Colour::Transparent());
    network.ShowBanner("strip");
    RunFor(0.6, 0.1);
    ASSERT_TRUE(network.Banner("strip"));
    EXPECT_TRUE(network.Banner("strip")->loaded);
    EXPECT_TRUE(network.Banner("strip")->shown);
    EXPECT_EQ(network.Banner("strip")->background, Colour::Transparent());
    EXPECT_EQ(network.Banner("strip")->position, BannerPosition::BottomCentre);
    // The first fill comes at 0.5 seconds and the refreshes at about 30.5 and 60.5. The two runs
    // add up to 60.6, which leaves room for exactly three events.
    RunFor(60.0, 0.5);
    EXPECT_THAT(events,
                ElementsAre("banner loaded strip", "banner loaded strip", "banner loaded strip"));
    network.HideBanner("strip");
    EXPECT_FALSE(network.Banner("strip")->shown);
    EXPECT_FALSE(network.Banner("other"));
}

TEST_F(SimulatedAdNetworkTest, AnAskedForInitialisationAnswersOncePerRequestAfterItIsDone) {
    // Install() has already called Initialize() once, so the call below is the second while the
    // first is under way. Both share one answer, and the third call, made after 0.25 seconds have
    // passed, gets one of its own.
    SimulatedAdNetwork& network = Install(Exact(), "live_key");
    network.Initialize();  // while under way: the same answer
    RunFor(0.3, 0.1);
    network.Initialize();
    Step();
    EXPECT_THAT(events, ElementsAre("initialized live", "initialized live"));
    EXPECT_TRUE(network.IsInitialized());
    EXPECT_FALSE(network.IsTestMode());
}

// ---------------------------------------------------------------- faults

struct FaultCase {
    const char* name;
    // Changes the faults on top of the failure code set by the test. As in LoadCase, it must never
    // be empty.
    std::function<void(SimulatedAdNetwork::Faults&)> set;
    std::vector<std::string> expected;
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class SimulatedFaultTest : public SimulatedAdNetworkTest,
                           public ::testing::WithParamInterface<FaultCase> {};

TEST_P(SimulatedFaultTest, AWatchedVideoUnderOneFault) {
    SimulatedAdNetwork& network = Initialised();
    SimulatedAdNetwork::Faults faults;
    // A number cast into the enum, to show that a code without a name of its own passes through
    // and is noted as the number, "-1009".
    faults.failureCodes = {static_cast<AdErrorCode>(-1009)};
    GetParam().set(faults);
    // Set only after Initialised(), so the faults bear on the load and the show and not on getting
    // the network ready.
    network.SetFaults(faults);
    network.LoadRewardedAd("video");
    RunFor(0.6, 0.1);
    network.ShowRewardedAd("video", {}, {});
    // Covers the 15.5 seconds to the closing, with room for what a fault adds or moves.
    RunFor(17.0, 0.5);
    EXPECT_EQ(events, GetParam().expected);
}

// A rate of 1.0 makes its fault certain, so each list is exact. In "LoadFails" the test still
// shows the ad, hence the second entry, AdNotReady. "Reordered" swaps only the reward and the
// closing, and "RewardDropped" leaves the closing in place.
INSTANTIATE_TEST_SUITE_P(
    Faults, SimulatedFaultTest,
    ::testing::Values(
        FaultCase{"None",
                  [](auto&) {},
                  {"loaded video", "displayed video", "reward video 1", "hidden video"}},
        FaultCase{"Duplicated",
                  [](auto& f) { f.duplicateEvent = 1.0f; },
                  {"loaded video", "loaded video", "displayed video", "displayed video",
                   "reward video 1", "reward video 1", "hidden video", "hidden video"}},
        FaultCase{"Reordered",
                  [](auto& f) { f.reorderRewardAndHidden = 1.0f; },
                  {"loaded video", "displayed video", "hidden video", "reward video 1"}},
        FaultCase{"RewardDropped",
                  [](auto& f) { f.dropReward = 1.0f; },
                  {"loaded video", "displayed video", "hidden video"}},
        FaultCase{"LoadFails",
                  [](auto& f) { f.failLoad = 1.0f; },
                  {"load failed video -1009", "display failed video AdNotReady"}},
        FaultCase{"DisplayFails",
                  [](auto& f) { f.failDisplay = 1.0f; },
                  {"loaded video", "display failed video -1009"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SimulatedAdNetworkTest, StrayEventsComeForAdUnitsNobodyAskedFor) {
    SimulatedAdNetwork& network = Initialised();
    SimulatedAdNetwork::Faults faults;
    faults.unknownAdUnitEvent = 1.0f;
    network.SetFaults(faults);
    network.LoadRewardedAd("video");
    RunFor(0.6, 0.1);
    network.ShowRewardedAd("video", {}, {});
    RunFor(17.0, 0.5);
    std::vector<std::string> own;
    size_t stray = 0;
    // Stray events are told apart by the prefix of their ad unit. What remains must be the
    // undisturbed run of a watched video, and its four events have one stray each.
    for (const std::string& event : events) {
        if (event.find("unknown-unit-") != std::string::npos) {
            ++stray;
        } else {
            own.push_back(event);
        }
    }
    EXPECT_THAT(own,
                ElementsAre("loaded video", "displayed video", "reward video 1", "hidden video"));
    EXPECT_EQ(stray, 4u) << "one beside each event";
}

TEST_F(SimulatedAdNetworkTest, TheSameSeedsReplayTheSameRun) {
    auto run = [this](uint32_t seed) {
        // A new runtime and an empty list for every run, so that nothing but the seed can differ
        // between two of them.
        Restart();
        events.clear();
        SimulatedAdNetwork::Settings settings;
        settings.seed = seed;
        settings.fillRate = 0.7f;
        settings.videoSeconds = 2.0;
        SimulatedAdNetwork& network = Initialised(settings);
        SimulatedAdNetwork::Faults faults;
        // The settings and the faults have a seed each; both must be set for a run to repeat.
        faults.seed = seed;
        // Rates between 0 and 1 leave each outcome to the random numbers, unlike the certain
        // faults above, so the runs really depend on the seed.
        faults.duplicateEvent = faults.reorderRewardAndHidden = faults.dropReward = 0.3f;
        faults.failLoad = faults.failDisplay = faults.unknownAdUnitEvent = 0.2f;
        network.SetFaults(faults);
        for (int round = 0; round < 20; ++round) {
            network.LoadRewardedAd("video");
            RunFor(1.0, 0.1);
            network.ShowRewardedAd("video", {}, {});
            RunFor(3.0, 0.1);
        }
        // Returns a copy, so first keeps its content when the next run clears the list.
        return events;
    };
    const std::vector<std::string> first = run(7);
    // More than one event a round on average, so that the comparisons below are not between nearly
    // empty lists.
    EXPECT_GT(first.size(), 20u);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

}  // namespace
}  // namespace silkline::testing
