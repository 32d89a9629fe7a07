#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/ads/AdsManager.h"
#include "game/economy/LockItem.h"
#include "game/economy/RewardedVideoController.h"
#include "platform/ads/AdService.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/calendar/LocalClock.h"
#include "platform/calendar/ManualWallClock.h"
#include "platform/random/Random.h"
#include "scenes/game1/AdsContent.h"
#include "scenes/game1/EconomyContent.h"
#include "tests/support/PlatformTest.h"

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

    void Violation(uint32_t seed, const std::string& what) {
        if (violations.size() < 20) {
            violations.push_back("session " + std::to_string(seed) + ": " + what);
        }
    }
};

// The network, counting the videos that the provider actually puts on show.
class CountingNetwork : public SimulatedAdNetwork {
public:
    using SimulatedAdNetwork::SimulatedAdNetwork;
    uint64_t rewardedShows = 0;

    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement,
                        const std::string& customData) override {
        ++rewardedShows;
        SimulatedAdNetwork::ShowRewardedAd(adUnitId, placement, customData);
    }
};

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
    auto owned = std::make_unique<CountingNetwork>(SessionSettings(random, seed));
    owned->SetFaults(SessionFaults(random, seed));
    AdService::Of(runtime()).SetNetwork(std::move(owned));
    CountingNetwork& network = static_cast<CountingNetwork&>(AdService::Of(runtime()).Network());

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
    runtime().RegisterScene("game 1", [&](Runtime& rt) {
        checkGoneKeys();
        ads = BuildAdsContent(rt);
        economy = BuildEconomyContent(rt);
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
            for (const auto& tile : economy.levelTiles) {
                if (tile.item) tile.item->Lock();
            }
            auto clock = std::make_unique<ManualWallClock>();
            clock->AdvanceSeconds(3600.0 * (1 + frame));
            LocalClock::Current().SetWallClock(std::move(clock));
            keepSentinels();
        }
        keepProbe();
        const float roll = random.Value();
        if (roll < 0.20f) {
            if (!economy.levelTiles.empty()) {
                const auto& tile = economy.levelTiles[static_cast<size_t>(
                    random.Range(0, static_cast<int>(economy.levelTiles.size())))];
                tap(tile.lock);
            }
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
            if (!economy.levelTiles.empty()) {
                const auto& tile = economy.levelTiles[static_cast<size_t>(
                    random.Range(0, static_cast<int>(economy.levelTiles.size())))];
                if (tile.item) {
                    goneKeys[tile.item->StoreKey()] = store().GetInt(tile.item->StoreKey(), -1);
                    runtime().DestroyNow(tile.tile.Get() ? *tile.tile : tile.item->Object());
                }
            }
        } else if (roll < 0.7485f) {
            // The ads go with whatever is under way; the reload that follows brings new ones.
            if (ads.ads) runtime().Destroy(*ads.ads);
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
    RecordProperty("shows", std::to_string(findings.shows));
    RecordProperty("callbacks", std::to_string(findings.callbacks));
    RecordProperty("payments", std::to_string(findings.payments));
    RecordProperty("unlocks", std::to_string(findings.unlocks));
}

}  // namespace
}  // namespace silkline::testing
