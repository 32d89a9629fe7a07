#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "game/ads/AdsManager.h"
#include "game/economy/LockItem.h"
#include "game/economy/RewardedVideoController.h"
#include "platform/ads/AdService.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/calendar/LocalClock.h"
#include "platform/calendar/ManualWallClock.h"
#include "platform/core/Log.h"
#include "platform/random/Random.h"
#include "scenes/ads/AdsContent.h"
#include "scenes/economy/EconomyContent.h"
#include "scenes/hub/LevelSelectionContent.h"
#include "scenes/minigames/webshooter/WebShooterContent.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

// Sequences of the economy's video flows on a network that misbehaves in its own seeded way:
// events duplicated, the close before the reward, rewards lost, loads and displays failing,
// stray events for unknown ad units; meanwhile the player taps at random, closes and skips ads,
// switches ads off, the scene reloads and objects go away mid-video. A session builds the scene
// once and plays several sequences in a row, each with a fresh mix of faults, since building the
// scene costs more than playing it.
constexpr uint32_t kSessions = 1000;
constexpr int kSequencesPerSession = 10;
constexpr int kFramesPerSequence = 36;
constexpr uint32_t kSequences = kSessions * kSequencesPerSession;

// What every session must keep to.
struct Findings {
    std::vector<std::string> violations;
    uint64_t shows = 0;
    uint64_t callbacks = 0;
    uint64_t payments = 0;
    uint64_t unlocks = 0;
    uint64_t retries = 0;
    uint64_t completions = 0;
    uint64_t repeatedInitialisations = 0;

    void Violation(uint32_t seed, const std::string& what) {
        if (violations.size() < 20) {
            violations.push_back("session " + std::to_string(seed) + ": " + what);
        }
    }
};

// Marks in the session's log, between the provider's own lines, from which CheckReactions reads
// back what the provider did with each event the network delivered.
constexpr std::string_view kFrameMark = "replay: frame ";
constexpr std::string_view kPumpedMark = "replay: pumped";
constexpr std::string_view kDeliveredMark = "replay: delivered ";
constexpr std::string_view kCompletionMark = "replay: completion";
constexpr std::string_view kLoadRewardedMark = "replay: load rewarded";
constexpr std::string_view kLoadInterstitialMark = "replay: load interstitial";
constexpr std::string_view kAdsGoMark = "replay: ads go";

void Mark(std::string_view mark, const std::string& detail = {}) {
    Log::Info(std::string(mark) + detail);
}

// The network, counting the videos that the provider actually puts on show and marking every
// load it is asked for.
class CountingNetwork : public SimulatedAdNetwork {
public:
    using SimulatedAdNetwork::SimulatedAdNetwork;
    uint64_t rewardedShows = 0;

    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement,
                        const std::string& customData) override {
        ++rewardedShows;
        SimulatedAdNetwork::ShowRewardedAd(adUnitId, placement, customData);
    }
    void LoadRewardedAd(const std::string& adUnitId) override {
        Mark(kLoadRewardedMark);
        SimulatedAdNetwork::LoadRewardedAd(adUnitId);
    }
    void LoadInterstitial(const std::string& adUnitId) override {
        Mark(kLoadInterstitialMark);
        SimulatedAdNetwork::LoadInterstitial(adUnitId);
    }

    // Marks each delivery of the events that the checks follow. Subscribed before anyone else,
    // so that the mark comes before whatever the provider does with the event.
    void MarkDeliveries() {
        OnInitialized.Subscribe(Handler<const AdNetworkConfiguration&>::Lambda(
            [](const AdNetworkConfiguration&) { Mark(kDeliveredMark, "initialized"); }));
        OnRewardedLoadFailed.Subscribe(ErrorMark("rewarded load failed"));
        OnInterstitialLoadFailed.Subscribe(ErrorMark("interstitial load failed"));
        OnRewardedHidden.Subscribe(Handler<const std::string&, const AdInfo&>::Lambda(
            [](const std::string&, const AdInfo&) { Mark(kDeliveredMark, "rewarded hidden"); }));
        OnRewardedRewardReceived.Subscribe(
            Handler<const std::string&, const AdReward&, const AdInfo&>::Lambda(
                [](const std::string&, const AdReward&, const AdInfo&) {
                    Mark(kDeliveredMark, "rewarded reward");
                }));
    }

private:
    static Handler<const std::string&, const AdError&> ErrorMark(const char* kind) {
        return Handler<const std::string&, const AdError&>::Lambda(
            [kind](const std::string&, const AdError&) { Mark(kDeliveredMark, kind); });
    }
};

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Reads the session's log back and checks what the provider did with each delivered event: it
// sets itself up once, however often the network reports itself ready; each failed load it hears
// of is retried exactly once, in the first frame at least 3 s of game time later (unless the
// provider has gone by then); and each end of a video (reward or close) raises exactly one
// completion. An event handled twice (handlers subscribed twice) shows as a violation too.
void CheckReactions(uint32_t seed, const std::vector<LogLine>& lines,
                    const std::vector<double>& frameTimes, Findings& findings) {
    constexpr double kSlack = 1e-6;
    struct Delivery {
        std::string kind;
        int handled = 0;
        int completions = 0;
    };
    struct Retry {
        bool rewarded = false;
        double due = 0.0;
    };
    std::optional<Delivery> delivery;
    std::vector<Retry> pending;
    size_t frame = 0;
    bool started = false;
    bool inPump = false;
    int setUps = 0;
    int dropCountdown = 0;
    auto violation = [&](const std::string& what) {
        findings.Violation(seed, what + (started ? " (frame " + std::to_string(frame) + ")" : ""));
    };
    auto finishDelivery = [&] {
        if (!delivery) return;
        const Delivery& d = *delivery;
        if (d.handled > 1) {
            violation("one " + d.kind + " event was handled " + std::to_string(d.handled) +
                      " times");
        }
        if (d.kind == "rewarded hidden" || d.kind == "rewarded reward") {
            if (d.completions != d.handled) {
                violation("one " + d.kind + " event raised " + std::to_string(d.completions) +
                          " completions");
            }
            findings.completions += static_cast<uint64_t>(d.completions);
        }
        if (d.handled == 1 && d.kind.find("load failed") != std::string::npos) {
            pending.push_back({d.kind == "rewarded load failed", frameTimes[frame] + 3.0});
        }
        delivery.reset();
    };
    auto checkOverdue = [&](double upTo) {
        std::erase_if(pending, [&](const Retry& retry) {
            if (retry.due > upTo - kSlack) return false;
            violation(std::string("a failed ") + (retry.rewarded ? "rewarded" : "interstitial") +
                      " load was not retried");
            return true;
        });
    };
    auto handledBy = [&](const char* kind) {
        if (delivery && delivery->kind == kind) {
            ++delivery->handled;
        } else {
            violation(std::string("the provider handled a ") + kind + " nobody delivered");
        }
    };

    for (const LogLine& line : lines) {
        const std::string_view text = line.text;
        if (StartsWith(text, kFrameMark)) {
            finishDelivery();
            if (started) checkOverdue(frameTimes[frame]);
            // The provider went at the end of the frame after the mark: what it had pending went
            // with it, and the next provider sets itself up afresh.
            if (dropCountdown > 0 && --dropCountdown == 0) {
                pending.clear();
                setUps = 0;
            }
            frame = std::stoul(std::string(text.substr(kFrameMark.size())));
            started = true;
            inPump = true;
        } else if (StartsWith(text, kPumpedMark)) {
            finishDelivery();
            inPump = false;
        } else if (StartsWith(text, kDeliveredMark)) {
            finishDelivery();
            delivery = Delivery{std::string(text.substr(kDeliveredMark.size()))};
            if (delivery->kind == "initialized" && setUps > 0) ++findings.repeatedInitialisations;
        } else if (StartsWith(text, kCompletionMark)) {
            if (delivery) {
                ++delivery->completions;
            } else {
                violation("a completion without the end of a video");
            }
        } else if (StartsWith(text, kLoadRewardedMark) || StartsWith(text, kLoadInterstitialMark)) {
            // Loads during the delivery answer the event at once (set-up, close, failed
            // display); the others come from the delayed retries.
            if (inPump) continue;
            const bool rewarded = StartsWith(text, kLoadRewardedMark);
            auto match = pending.end();
            for (auto it = pending.begin(); it != pending.end(); ++it) {
                if (it->rewarded == rewarded && (match == pending.end() || it->due < match->due))
                    match = it;
            }
            const bool due = match != pending.end() && match->due <= frameTimes[frame] + kSlack &&
                             (frame == 0 || match->due > frameTimes[frame - 1] - kSlack);
            if (!due) {
                violation(std::string(rewarded ? "a rewarded" : "an interstitial") +
                          " load was retried without a failure due");
            } else {
                pending.erase(match);
                ++findings.retries;
            }
        } else if (StartsWith(text, kAdsGoMark)) {
            dropCountdown = 2;
        } else if (StartsWith(text, "Rewarded ad failed to load with error code: ")) {
            handledBy("rewarded load failed");
        } else if (StartsWith(text, "Interstitial failed to load with error code: ")) {
            handledBy("interstitial load failed");
        } else if (text == "Rewarded ad dismissed") {
            handledBy("rewarded hidden");
        } else if (text == "Rewarded ad received reward") {
            handledBy("rewarded reward");
        } else if (text == "MAX SDK Initialized") {
            handledBy("initialized");
            if (++setUps > 1)
                violation("the provider set itself up " + std::to_string(setUps) + " times");
        }
    }
    finishDelivery();
    if (started) checkOverdue(frameTimes[frame]);
}

// Listens to the ad network and to the facade, and tells whether it was ever
// called after its own destruction.
class Sentinel : public Component {
public:
    std::shared_ptr<int> lateCalls = std::make_shared<int>(0);

    void Listen(AdNetwork& network) {
        network.OnRewardedRewardReceived.Subscribe(this, &Sentinel::OnReward);
        network.OnRewardedHidden.Subscribe(this, &Sentinel::OnInfo);
        network.OnRewardedDisplayed.Subscribe(this, &Sentinel::OnInfo);
        network.OnRewardedLoaded.Subscribe(this, &Sentinel::OnInfo);
        network.OnInterstitialHidden.Subscribe(this, &Sentinel::OnInfo);
        network.OnBannerLoaded.Subscribe(this, &Sentinel::OnInfo);
        network.OnRewardedLoadFailed.Subscribe(this, &Sentinel::OnError);
        AdsManager::OnRewardedVideoShown_Lock.Subscribe(this, &Sentinel::OnPlain);
    }

protected:
    void OnDestroyed() override { gone_ = true; }

private:
    void Check() {
        if (gone_ || !IsAlive()) ++*lateCalls;
    }
    void OnInfo(const std::string&, const AdInfo&) { Check(); }
    void OnError(const std::string&, const AdError&) { Check(); }
    void OnReward(const std::string&, const AdReward&, const AdInfo&) { Check(); }
    void OnPlain() { Check(); }

    bool gone_ = false;
};

class AdsFaultReplayTest : public PlatformTest {
protected:
    void RunSession(uint32_t seed);

    Findings findings;
};

SimulatedAdNetwork::Settings SessionSettings(Random& random, uint32_t seed) {
    SimulatedAdNetwork::Settings settings;
    settings.seed = seed;
    settings.initialisationSeconds = random.Range(0.0f, 0.3f);
    settings.fillRate = random.Range(0.3f, 1.0f);
    settings.loadErrorRate = random.Range(0.0f, 0.3f);
    settings.loadLatencySeconds = random.Range(0.0f, 0.3f);
    settings.loadLatencyJitterSeconds = random.Range(0.0f, 0.3f);
    settings.displayFailureRate = random.Range(0.0f, 0.2f);
    settings.videoSeconds = random.Range(0.2f, 2.0f);
    settings.interstitialSeconds = random.Range(0.1f, 1.0f);
    settings.closesByItself = random.Value() < 0.7f;
    settings.closeDelaySeconds = random.Range(0.0f, 0.3f);
    settings.bannerRefreshSeconds = random.Range(0.5f, 3.0f);
    return settings;
}

SimulatedAdNetwork::Faults SessionFaults(Random& random, uint32_t seed) {
    SimulatedAdNetwork::Faults faults;
    faults.seed = seed * 2654435761u + 1u;
    faults.duplicateEvent = random.Range(0.0f, 0.4f);
    faults.reorderRewardAndHidden = random.Range(0.0f, 0.5f);
    faults.dropReward = random.Range(0.0f, 0.3f);
    faults.failLoad = random.Range(0.0f, 0.3f);
    faults.failDisplay = random.Range(0.0f, 0.2f);
    faults.unknownAdUnitEvent = random.Range(0.0f, 0.3f);
    return faults;
}

void AdsFaultReplayTest::RunSession(uint32_t seed) {
    Restart();
    log.Clear();
    Random random(seed);
    // The ad service's pump delivers the network's events between these two marks.
    std::vector<double> frameTimes;
    runtime().AddPump([this, &frameTimes] {
        frameTimes.push_back(runtime().Elapsed());
        Mark(kFrameMark, std::to_string(frameTimes.size() - 1));
    });
    auto owned = std::make_unique<CountingNetwork>(SessionSettings(random, seed));
    owned->SetFaults(SessionFaults(random, seed));
    owned->MarkDeliveries();
    AdService::Of(runtime()).SetNetwork(std::move(owned));
    CountingNetwork& network = static_cast<CountingNetwork&>(AdService::Of(runtime()).Network());
    runtime().AddPump([] { Mark(kPumpedMark); });
    AdsManager::OnRewardedVideoShown_Lock.Subscribe(
        Handler<>::Lambda([] { Mark(kCompletionMark); }));

    // The keys of destroyed items, with their values then: nothing may change them until a new
    // scene brings items of its own under the same keys.
    std::map<std::string, int32_t> goneKeys;
    auto checkGoneKeys = [&] {
        for (const auto& [key, value] : goneKeys) {
            if (store().GetInt(key, -1) != value) {
                findings.Violation(seed, "a destroyed item changed its key " + key);
            }
        }
        goneKeys.clear();
    };

    AdsContent ads;
    EconomyContent economy;
    LevelSelectionContent hub;
    runtime().RegisterScene("game 1", [&](Runtime& rt) {
        checkGoneKeys();
        ads = BuildAdsContent(rt);
        economy = BuildEconomyContent(rt);
        hub =
            BuildLevelSelectionContent(rt, BuildWebShooterContent(rt).ui, economy.controller.Get());
    });
    runtime().LoadScene("game 1");

    // Sentinels that went (destroyed, or with a scene) are replaced at every new sequence, so
    // that each sequence has listeners to lose along the way.
    std::vector<Ref<Sentinel>> sentinels(3);
    std::vector<std::shared_ptr<int>> lateCalls;
    auto keepSentinels = [&] {
        for (Ref<Sentinel>& slot : sentinels) {
            if (slot) continue;
            Sentinel& sentinel = runtime().CreateObject("Sentinel").Add<Sentinel>();
            sentinel.Listen(network);
            slot = Ref<Sentinel>(sentinel);
            lateCalls.push_back(sentinel.lateCalls);
        }
    };
    keepSentinels();

    // One tagged handler waits on the facade's reward event at all times; a video's callback is a
    // copy of that list, so a tag that runs twice is a callback that ran twice.
    std::map<int, int> tagRuns;
    int nextTag = 0;
    Handler<> probe;
    auto keepProbe = [&] {
        if (probe.IsSet() && AdsManager::OnRewardedVideoShown.Contains(probe)) return;
        const int tag = nextTag++;
        probe = Handler<>::Lambda([&tagRuns, tag] { ++tagRuns[tag]; });
        AdsManager::OnRewardedVideoShown.Subscribe(probe);
    };

    Ref<RewardedVideoController> watched;
    int32_t balance = 0;
    int unlocks = 0;
    LockItem::OnLockItemUnlock.Subscribe(Handler<>::Lambda([&unlocks] { ++unlocks; }));

    // The balance moves only by whole video rewards, and what is stored is what is shown.
    auto checkBalance = [&] {
        RewardedVideoController* controller = RewardedVideoController::Instance.Get();
        if (controller != watched.Get()) {
            watched = Ref<RewardedVideoController>(controller);
            balance = controller ? controller->currency : 0;
            return;
        }
        if (!controller) return;
        const int32_t delta = controller->currency - balance;
        if (delta != 0) {
            if (delta != controller->videoRewardAmount) {
                findings.Violation(seed, "the balance moved by " + std::to_string(delta));
            }
            ++findings.payments;
        }
        balance = controller->currency;
        if (store().GetInt("shopcurrency", -1) != controller->currency) {
            findings.Violation(seed, "the stored balance differs from the shown one");
        }
    };
    auto tap = [&](const Ref<SceneObject>& control) {
        if (control && control->IsShown()) runtime().Tap(*control);
    };

    for (int frame = 0; frame < kSequencesPerSession * kFramesPerSequence; ++frame) {
        if (frame % kFramesPerSequence == 0 && frame > 0) {
            // A new sequence: a new mix of faults, and something to pay for again. The levels
            // lock again and an hour goes by, so the video reward is off its cooldown.
            network.SetFaults(SessionFaults(random, seed + 7919u * static_cast<uint32_t>(frame)));
            for (const auto& level : hub.levels) {
                if (level.item) level.item->Lock();
            }
            auto clock = std::make_unique<ManualWallClock>();
            clock->AdvanceSeconds(3600.0 * (1 + frame));
            LocalClock::Current().SetWallClock(std::move(clock));
            keepSentinels();
        }
        keepProbe();
        const float roll = random.Value();
        if (roll < 0.20f) {
            // The carousel shows one level at a time: a switch, then a tap on its padlock or on
            // "Play", which asks for the video of a locked level too.
            const float pick = random.Value();
            tap(pick < 0.3f ? hub.rightButton : pick < 0.6f ? hub.playButton : hub.backButton);
            for (const auto& level : hub.levels)
                tap(level.lock);
        } else if (roll < 0.38f) {
            tap(economy.simpleLockYes);
        } else if (roll < 0.46f) {
            tap(economy.videoReward.control);
        } else if (roll < 0.58f) {
            tap(economy.rewardYes);
        } else if (roll < 0.62f) {
            tap(random.Value() < 0.5f ? economy.simpleLockClose : economy.rewardClose);
        } else if (roll < 0.66f) {
            if (AdsManager::Instance) AdsManager::ShowInterstitial(random.Value() < 0.5f);
        } else if (roll < 0.72f) {
            const float host = random.Value();
            if (host < 0.4f) {
                network.Close();
            } else if (host < 0.8f) {
                network.SkipToEnd();
            } else {
                network.Click();
            }
        } else if (roll < 0.73f) {
            tap(ads.noAdsButton);
        } else if (roll < 0.745f) {
            size_t pick = static_cast<size_t>(random.Range(0, static_cast<int>(sentinels.size())));
            if (sentinels[pick]) runtime().Destroy(sentinels[pick]->Object());
        } else if (roll < 0.748f) {
            if (!hub.levels.empty()) {
                const auto& level = hub.levels[static_cast<size_t>(
                    random.Range(0, static_cast<int>(hub.levels.size())))];
                if (level.item) {
                    goneKeys[level.item->StoreKey()] = store().GetInt(level.item->StoreKey(), -1);
                    runtime().DestroyNow(level.item->Object());
                }
            }
        } else if (roll < 0.7485f) {
            // The ads go with whatever is under way; the reload that follows brings new ones.
            if (ads.ads) {
                runtime().Destroy(*ads.ads);
                Mark(kAdsGoMark);
            }
            if (!runtime().IsLoadingScene()) runtime().LoadSceneAsync("game 1");
        } else if (roll < 0.749f) {
            if (!runtime().IsLoadingScene()) runtime().LoadSceneAsync("game 1");
        }

        Step(random.Range(0.02f, 0.3f));
        checkBalance();
    }
    // Let every video on show end and every answer arrive.
    network.SkipToEnd();
    network.Close();
    for (int frame = 0; frame < 20; ++frame) {
        Step(0.25);
        checkBalance();
    }

    uint64_t callbacks = 0;
    for (const auto& [tag, runs] : tagRuns) {
        if (runs > 1) {
            findings.Violation(seed, "a reward callback ran " + std::to_string(runs) + " times");
        }
        callbacks += static_cast<uint64_t>(runs);
    }
    if (callbacks > network.rewardedShows) {
        findings.Violation(seed, "more reward callbacks than videos shown");
    }
    findings.callbacks += callbacks;
    findings.shows += network.rewardedShows;
    for (const auto& count : lateCalls) {
        if (*count != 0) findings.Violation(seed, "a handler ran on a destroyed sentinel");
    }
    checkGoneKeys();
    findings.unlocks += static_cast<uint64_t>(unlocks);
    CheckReactions(seed, log.Lines(), frameTimes, findings);
    // The world goes while the locals its handlers refer to are still there, and what fails on
    // the way out counts too.
    Restart();
    for (const LogLine& line : log.Lines()) {
        if (line.level == LogLevel::Error) findings.Violation(seed, "error: " + line.text);
    }
}

TEST_F(AdsFaultReplayTest, TenThousandFaultySequencesKeepTheRules) {
    for (uint32_t seed = 1; seed <= kSessions; ++seed) {
        RunSession(seed);
    }
    std::ostringstream all;
    for (const std::string& violation : findings.violations)
        all << violation << "\n";
    EXPECT_TRUE(findings.violations.empty()) << all.str();
    // The sequences must have exercised what they check (a run gives about twice these).
    EXPECT_GT(findings.shows, kSequences / 2);
    EXPECT_GT(findings.callbacks, kSequences / 5);
    EXPECT_GT(findings.payments, kSequences / 20);
    EXPECT_GT(findings.unlocks, kSequences / 8);
    EXPECT_GT(findings.retries, kSequences / 10);
    EXPECT_GT(findings.completions, kSequences / 2);
    EXPECT_GT(findings.repeatedInitialisations, kSessions / 20)
        << "the network must repeat its initialised event now and then";
    RecordProperty("shows", std::to_string(findings.shows));
    RecordProperty("callbacks", std::to_string(findings.callbacks));
    RecordProperty("payments", std::to_string(findings.payments));
    RecordProperty("unlocks", std::to_string(findings.unlocks));
    RecordProperty("retries", std::to_string(findings.retries));
    RecordProperty("completions", std::to_string(findings.completions));
    RecordProperty("repeatedInitialisations", std::to_string(findings.repeatedInitialisations));
}

}  // namespace
}  // namespace silkline::testing
