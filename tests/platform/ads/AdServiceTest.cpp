/*
 * Checks the frame side of the ad service: a network queues events at any moment, and the service
 * delivers them in the next frame, on the frame's thread and in order. Most tests swap in a
 * network with SetNetwork(), subscribe handlers that write to a journal, fire events and advance
 * with Step(). The journal entries carry the frame number, which shows when a delivery took place.
 * Failing handlers and a failing network clock must leave the other events untouched.
 */
#include "platform/ads/AdService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>

#include "platform/ads/ScriptedAdNetwork.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Notes its frame steps, to place the delivery within the frame.
class FrameNoter : public Component {
public:
    // Must be set before the first frame, since OnFrame() uses it without a check.
    std::vector<std::string>* journal = nullptr;

protected:
    void OnFrame() override {
        journal->push_back("frame step " + std::to_string(FrameTime::FrameCount()));
    }
};

class AdServiceTest : public PlatformTest {
protected:
    // The handler keeps the bare pointer, so pass a string literal or something else that outlives
    // the subscription. An entry reads like "loaded a 2": event, ad unit, frame.
    AdNetwork::AdInfoEvent::HandlerType Note(const char* what) {
        return AdNetwork::AdInfoEvent::HandlerType::Lambda(
            [this, what](const std::string& unit, const AdInfo&) {
                journal.push_back(std::string(what) + " " + unit + " " +
                                  std::to_string(FrameTime::FrameCount()));
            });
    }

    std::vector<std::string> journal;
};

TEST_F(AdServiceTest, TheGameStartsOnASimulatedNetworkInTestMode) {
    AdService& service = AdService::Of(runtime());
    ASSERT_NE(service.Simulated(), nullptr);
    EXPECT_TRUE(service.Deployment().IsTestMode());
    EXPECT_EQ(&AdService::Current(), &service);
}

TEST_F(AdServiceTest, EventsArriveInTheNextFramesInputStepInTheOrderQueued) {
    AdService& service = AdService::Of(runtime());
    // The service takes ownership of the network, so the reference fetched below is good only
    // until the network is replaced.
    service.SetNetwork(std::make_unique<ScriptedAdNetwork>());
    ScriptedAdNetwork& sdk = *service.Scripted();
    sdk.OnRewardedLoaded.Subscribe(Note("loaded"));
    sdk.OnRewardedHidden.Subscribe(Note("hidden"));
    runtime().CreateObject("noter").Add<FrameNoter>().journal = &journal;

    Step();
    // Drops the entry of frame 1, so that the next comparison holds frame 2 alone.
    journal.clear();
    sdk.FireRewardedLoaded("a");
    sdk.FireRewardedHidden("a");
    sdk.FireRewardedLoaded("b");
    EXPECT_THAT(journal, IsEmpty()) << "never inside the call";
    Step();
    // The events stand before "frame step 2", so handlers have run by the time components take
    // their frame step.
    EXPECT_THAT(journal, ElementsAre("loaded a 2", "hidden a 2", "loaded b 2", "frame step 2"));
    Step();
    EXPECT_EQ(journal.back(), "frame step 3") << "delivered once";
}

TEST_F(AdServiceTest, EventsQueuedOnOtherThreadsAreDeliveredOnTheFrameThread) {
    AdService& service = AdService::Of(runtime());
    service.SetNetwork(std::make_unique<ScriptedAdNetwork>());
    AdNetwork& sdk = service.Network();
    std::vector<std::thread::id> threads;
    std::vector<std::string> units;
    // The handler fills both vectors without a lock. That is sound only because delivery happens
    // inside Step() on this thread, which the ids checked at the end confirm.
    sdk.OnInterstitialLoaded.Subscribe(
        AdNetwork::AdInfoEvent::HandlerType::Lambda([&](const std::string& unit, const AdInfo&) {
            threads.push_back(std::this_thread::get_id());
            units.push_back(unit);
        }));
    std::thread networkThread([&] {
        for (int i = 0; i < 200; ++i) {
            AdEvent event;
            event.kind = AdEventKind::InterstitialLoaded;
            event.adUnitId = std::to_string(i);
            sdk.Queue(std::move(event));
        }
    });
    // Joining first makes sure that all 200 events are queued before the frame that has to deliver
    // them in one go.
    networkThread.join();
    EXPECT_THAT(units, IsEmpty());
    Step();
    ASSERT_EQ(units.size(), 200u);
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(units[static_cast<size_t>(i)], std::to_string(i));
    for (std::thread::id id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
}

// One way to throw: raise is a plain function pointer, which a lambda without captures converts
// to, and reason is the text expected at the end of the log line.
struct ThrowCase {
    const char* name;
    void (*raise)();
    const char* reason;
};

const ThrowCase kThrowCases[] = {
    {"std::exception", [] { throw std::runtime_error("broken handler"); }, "broken handler"},
    {"an int", [] { throw 42; }, "unknown error"},
    {"a string literal", [] { throw "broken"; }, "unknown error"},
};

TEST_F(AdServiceTest, AHandlerThatThrowsAnythingCostsOnlyItsOwnEvent) {
    for (const ThrowCase& c : kThrowCases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh runtime: the frame count starts again, which is why "hidden a 1"
        // fits every round. The service has to be fetched anew afterwards.
        Restart();
        log.Clear();
        journal.clear();
        AdService& service = AdService::Of(runtime());
        service.SetNetwork(std::make_unique<ScriptedAdNetwork>());
        ScriptedAdNetwork& sdk = *service.Scripted();
        sdk.OnRewardedLoaded.Subscribe(AdNetwork::AdInfoEvent::HandlerType::Lambda(
            [raise = c.raise](const std::string&, const AdInfo&) { raise(); }));
        sdk.OnRewardedHidden.Subscribe(Note("hidden"));
        sdk.FireRewardedLoaded("a");
        sdk.FireRewardedHidden("a");
        sdk.FireRewardedLoaded("b");
        Step();
        EXPECT_THAT(journal, ElementsAre("hidden a 1")) << "the rest of the batch is delivered";
        // The throwing handler hears two events, "a" and "b", so the same line is expected twice.
        // Only a std::exception has a text to offer; an int or a literal gives "unknown error".
        const std::string line =
            std::string("A handler of the ad network's rewarded loaded event failed: ") + c.reason;
        EXPECT_THAT(log.Texts(LogLevel::Error), ElementsAre(line, line));
        EXPECT_EQ(sdk.QueuedCount(), 0u);
    }
}

// A network whose clock fails on every advance: its queued answers still arrive.
class FailingClockNetwork : public ScriptedAdNetwork {
public:
    // An int is no std::exception, so the log can only say "unknown error".
    void Advance(double) override { throw 7; }
};

TEST_F(AdServiceTest, ANetworkWhoseClockThrowsStillDeliversWhatItQueued) {
    AdService& service = AdService::Of(runtime());
    service.SetNetwork(std::make_unique<FailingClockNetwork>());
    AdNetwork& sdk = service.Network();
    sdk.OnRewardedHidden.Subscribe(Note("hidden"));
    static_cast<ScriptedAdNetwork&>(sdk).FireRewardedHidden("a");
    Step();
    EXPECT_THAT(journal, ElementsAre("hidden a 1"));
    EXPECT_THAT(log.Texts(LogLevel::Error),
                ElementsAre("The ad network's clock failed: unknown error"));
}

TEST_F(AdServiceTest, TheSimulatedNetworkKeepsRealTimeWhileTheGameIsPaused) {
    AdService& service = AdService::Of(runtime());
    SimulatedAdNetwork::Settings settings;
    settings.initialisationSeconds = 1.0;
    service.SetNetwork(std::make_unique<SimulatedAdNetwork>(settings));
    int initialised = 0;
    service.Network().OnInitialized.Subscribe(
        Event<const AdNetworkConfiguration&>::HandlerType::Lambda(
            [&](const AdNetworkConfiguration& configuration) {
                EXPECT_TRUE(configuration.testMode);
                ++initialised;
            }));
    // Scaled time stands still from here on. The initialisation takes 1.0 second: nothing may
    // arrive after 0.9, and the answer must be there after 1.1.
    runtime().SetTimeScale(0.0f);
    Step();
    service.Network().Initialize();
    RunFor(0.9);
    EXPECT_EQ(initialised, 0);
    RunFor(0.2);
    EXPECT_EQ(initialised, 1);
}

}  // namespace
}  // namespace silkline::testing
