/*
 * Checks how AdsManager passes ad requests to a provider, when callbacks and reward events run,
 * and how the interstitial timer behaves as facades come and go. Build() loads a scene with a
 * facade and a ScriptedAds provider that registers only when a test tells it to. Tests make
 * requests through the static methods, then have the provider act out the played, rewarded or
 * closed video. Results are read from the provider's calls, the journal that handlers write to,
 * and the log. Time moves only through RunFor() and Step(), so the deadlines can be checked to the
 * step.
 */
#include "game/ads/AdsManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/game/ads/ScriptedAds.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Something that listens to the facade's events and notes what it heard.
class Listener : public Component {
public:
    // Must be set before Heard() can run. MakeListener() points it at the fixture's list, so
    // listeners and Note() handlers share one order of events.
    std::vector<std::string>* journal = nullptr;
    std::string name;
    void Heard() { journal->push_back(name); }
};

class AdsManagerTest : public PlatformTest {
protected:
    // The facade and a provider that has not registered yet, in one scene.
    void Build(std::function<void(AdsManager&)> configure = {}) {
        runtime().RegisterScene("ads", [this, configure](Runtime& rt) {
            SceneObject& root = rt.CreateObject("ads");
            auto& facade = root.Add<AdsManager>();
            facade.useLogging = true;
            // Runs after logging is switched on, so a test can switch it off again or change the
            // timer's length.
            if (configure) configure(facade);
            manager = Ref<AdsManager>(facade);
            // A child, so that it goes wherever the facade goes.
            auto& scripted = rt.CreateObject("provider", &root).Add<ScriptedAds>();
            // Registration is left to the test, so that requests made before it can be examined
            // too.
            scripted.registerOnStart = false;
            provider = Ref<ScriptedAds>(scripted);
        });
        runtime().LoadScene("ads");
    }

    // Unlike Note(), this gives a handler bound to a component, so a test can destroy the object
    // behind it or look the same subscription up again.
    Listener& MakeListener(std::string name) {
        auto& listener = runtime().CreateObject(name).Add<Listener>();
        listener.journal = &journal;
        listener.name = std::move(name);
        return listener;
    }
    // The text is captured by value because the handler is kept and called long after this call
    // has returned.
    Handler<> Note(std::string what) {
        return Handler<>::Lambda([this, what] { journal.push_back(what); });
    }
    std::vector<std::string> Lines() { return log.Texts(LogLevel::Info); }

    Ref<AdsManager> manager;
    Ref<ScriptedAds> provider;
    std::vector<std::string> journal;
};

// ---------------------------------------------------------------- registration

TEST_F(AdsManagerTest, BeforeRegistrationRequestsAreIgnoredAndKeepNothing) {
    Build();
    AdsManager::ShowBanner();
    AdsManager::HideBanner();
    AdsManager::ShowInterstitial(false, Note("callback"));
    AdsManager::ShowRewarded();
    EXPECT_FALSE(AdsManager::IsRewardedAvailable());
    EXPECT_THAT(provider->calls, IsEmpty());
    EXPECT_TRUE(AdsManager::CanShowInterstitial()) << "a refused request starts no timer";
    EXPECT_THAT(Lines(), IsEmpty());

    // Registering and playing an interstitial afterwards would run the callback if the refused
    // request had parked it for later.
    provider->Register();
    provider->PlayInterstitial();
    EXPECT_THAT(journal, IsEmpty()) << "the refused request kept no callback";
}

TEST_F(AdsManagerTest, RegistrationOpensTheGateAndAnnouncesItself) {
    Build();
    // Subscribed before Register(), because the event is raised during registration.
    AdsManager::OnAdsInitEvent.Subscribe(Note("init event"));
    provider->Register();
    EXPECT_THAT(journal, ElementsAre("init event"));
    AdsManager::ShowBanner();
    AdsManager::HideBanner();
    EXPECT_THAT(provider->calls, ElementsAre("ShowBanner", "HideBanner"));
    EXPECT_THAT(Lines(), ElementsAre("AdsManager initialized!", "AdsManager ShowBanner!",
                                     "AdsManager HideBanner!"));
}

TEST_F(AdsManagerTest, WithoutLoggingTheFacadeSaysNothing) {
    Build([](AdsManager& facade) { facade.useLogging = false; });
    AdsManager::DisableAds();
    provider->Register();
    AdsManager::ShowBanner();
    AdsManager::ShowInterstitial(true);
    AdsManager::ShowRewarded(Note("reward"));
    EXPECT_TRUE(AdsManager::IsRewardedAvailable());
    // Runs past the 60-second deadline, where the facade would log that an interstitial can be
    // shown again if logging were on.
    RunFor(61.0, 1.0);
    EXPECT_THAT(log.Lines(), IsEmpty());
    EXPECT_EQ(provider->Count("IsRewardedAvailable"), 1u) << "asked once without logging";
}

TEST_F(AdsManagerTest, ANewFacadeStartsUnregistered) {
    Build();
    provider->Register();
    // The second load points `provider` at a new object that has not registered. Its empty call
    // list shows that the earlier registration does not carry over to it.
    Build();
    AdsManager::ShowBanner();
    EXPECT_THAT(provider->calls, IsEmpty());
}

// ---------------------------------------------------------------- interstitials

TEST_F(AdsManagerTest, TimedInterstitialsAreSpacedByTheTimerInScaledTime) {
    Build();
    provider->Register();
    AdsManager::ShowInterstitial(false);
    EXPECT_FALSE(AdsManager::CanShowInterstitial());
    RunFor(10.0, 0.5);
    AdsManager::ShowInterstitial(false);  // refused, and the deadline stays
    EXPECT_EQ(provider->Count("ShowInterstitial"), 1u);

    // A paused game holds the timer.
    runtime().SetTimeScale(0.0f);
    RunFor(100.0, 0.5);
    EXPECT_FALSE(AdsManager::CanShowInterstitial());
    runtime().SetTimeScale(1.0f);
    // The 10 s before the pause and these 49.5 s make 59.5, as the 100 s at scale 0 count for
    // nothing. The half-second step below reaches 60. Had the refused request moved the deadline,
    // it would lie at 70 s and the next check would fail.
    RunFor(49.5, 0.5);
    EXPECT_FALSE(AdsManager::CanShowInterstitial());
    Step(0.5);
    EXPECT_TRUE(AdsManager::CanShowInterstitial()) << "60 s of game time after the first";
    AdsManager::ShowInterstitial(false);
    EXPECT_EQ(provider->Count("ShowInterstitial"), 2u);
    EXPECT_THAT(Lines(),
                ElementsAre("AdsManager initialized!", "AdsManager ShowInterstitial!",
                            "AdsManager Can Show Interstitial!", "AdsManager ShowInterstitial!"));
}

TEST_F(AdsManagerTest, AnInstantInterstitialNeitherTestsNorTouchesTheTimer) {
    Build([](AdsManager& facade) { facade.timeBetweenIntBanner = 20.0f; });
    provider->Register();
    AdsManager::ShowInterstitial(false);
    RunFor(5.0, 1.0);
    // The timer is still closed at 5 s, so a timed request would be refused here; the instant one
    // goes through.
    AdsManager::ShowInterstitial(true, Note("instant"));
    EXPECT_EQ(provider->Count("ShowInterstitial"), 2u);
    provider->PlayInterstitial();
    EXPECT_THAT(journal, ElementsAre("instant"));
    EXPECT_EQ(log.Count("AdsManager ShowInterstitial! Instant!"), 1u);
    // 5 + 15 reaches the first deadline at 20 s. If the instant request had restarted the timer,
    // the gate would stay closed until 25 s.
    RunFor(15.0, 1.0);
    EXPECT_TRUE(AdsManager::CanShowInterstitial()) << "still the first deadline";
}

TEST_F(AdsManagerTest, EachInterstitialCallbackRunsOnceInOrder) {
    Build();
    provider->Register();
    AdsManager::ShowInterstitial(true, Note("first"));
    AdsManager::ShowInterstitial(true, Note("second"));
    // A request without a callback adds nothing to the pending list.
    AdsManager::ShowInterstitial(true);
    // One playback runs every pending callback, even though three interstitials were asked for,
    // and empties the list. The second playback below therefore adds nothing to the journal.
    provider->PlayInterstitial();
    EXPECT_THAT(journal, ElementsAre("first", "second"));
    provider->PlayInterstitial();
    EXPECT_THAT(journal, ElementsAre("first", "second"));
    EXPECT_EQ(provider->OnInterstitialPlayed.Count(), 1u) << "only the provider's own handler";
}

TEST_F(AdsManagerTest, AFailingCallbackEndsTheRunAndKeepsTheList) {
    Build();
    provider->Register();
    int failures = 1;
    AdsManager::ShowInterstitial(true, Handler<>::Lambda([&] {
                                     journal.push_back("shaky");
                                     // Throws on the first call only: the test sees 1 and leaves
                                     // 0, so the next call finds 0 > 0 false and returns normally.
                                     if (failures-- > 0) throw std::runtime_error("no network");
                                 }));
    AdsManager::ShowInterstitial(true, Note("after"));
    // The exception passes through the provider to the caller, and the callback queued behind the
    // failing one is not reached.
    EXPECT_THROW(provider->PlayInterstitial(), std::runtime_error);
    EXPECT_THAT(journal, ElementsAre("shaky"));

    // The list is cleared only after a complete run, so the next playback starts again from the
    // callback that threw, goes on to the one it held up, and ends with this new one.
    AdsManager::ShowInterstitial(true, Note("new"));
    provider->PlayInterstitial();
    EXPECT_THAT(journal, ElementsAre("shaky", "shaky", "after", "new"));
}

TEST_F(AdsManagerTest, ACallbackThatAsksForAnotherInterstitialWaitsForThatOne) {
    Build();
    provider->Register();
    AdsManager::ShowInterstitial(true, Handler<>::Lambda([&] {
                                     journal.push_back("first");
                                     // This adds to the pending callbacks while they are being
                                     // run. The new one must neither run in the same round nor be
                                     // lost when that round is cleared.
                                     AdsManager::ShowInterstitial(true, Note("second"));
                                 }));
    provider->PlayInterstitial();
    EXPECT_THAT(journal, ElementsAre("first"));
    provider->PlayInterstitial();
    EXPECT_THAT(journal, ElementsAre("first", "second"));
}

TEST_F(AdsManagerTest, RestartingTheTimerWorksBeforeRegistrationAndKeepsOnePendingRun) {
    Build([](AdsManager& facade) { facade.timeBetweenIntBanner = 30.0f; });
    // No provider has registered in this test: the timer belongs to the facade and does not wait
    // for one.
    AdsManager::RestartInterstitialTimer();
    RunFor(20.0, 1.0);
    AdsManager::RestartInterstitialTimer();
    // The restart at 20 s moves the deadline from 30 s to 50 s, so the gate is closed at 49 and
    // opens with the next step. A single log line shows that the first run was cancelled and did
    // not also fire at 30 s.
    RunFor(29.0, 1.0);
    EXPECT_FALSE(AdsManager::CanShowInterstitial());
    Step(1.0);
    EXPECT_TRUE(AdsManager::CanShowInterstitial());
    EXPECT_EQ(log.Count("AdsManager Can Show Interstitial!"), 1u);
    EXPECT_EQ(log.Count("AdsManager Restart Interstitial Timer!"), 2u);
}

// ---------------------------------------------------------------- rewarded videos

TEST_F(AdsManagerTest, ARewardedVideoTakesACopyOfTheRewardHandlers) {
    Build();
    provider->Register();
    auto& early = MakeListener("early");
    auto& late = MakeListener("late");
    AdsManager::OnRewardedVideoShown.Subscribe(&early, &Listener::Heard);
    AdsManager::OnRewardedVideoShown_Lock.Subscribe(Note("ended"));
    AdsManager::ShowRewarded();
    // Subscribed after the request, so it is missing from the copy that ShowRewarded() took.
    AdsManager::OnRewardedVideoShown.Subscribe(&late, &Listener::Heard);
    EXPECT_THAT(provider->calls, ElementsAre("ShowRewarded"));
    EXPECT_TRUE(AdsManager::CanShowInterstitial()) << "this form leaves the timer alone";

    provider->GrantReward();
    EXPECT_THAT(journal, ElementsAre("early", "ended"));
    EXPECT_TRUE(AdsManager::OnRewardedVideoShown.IsEmpty()) << "the late one is dropped too";
    // Closing after the reward raises the lock event a second time, so its handlers hear two
    // endings for one video. The reward handler is not called again.
    provider->CloseVideo();
    EXPECT_THAT(journal, ElementsAre("early", "ended", "ended"));
    EXPECT_EQ(log.Count("AdsManager ShowRewarded!"), 1u);
}

TEST_F(AdsManagerTest, TheEndOfAVideoIsAnnouncedBeforeTheRewardHandlersAreDropped) {
    Build();
    provider->Register();
    auto& waiting = MakeListener("waiting");
    AdsManager::OnRewardedVideoShown.Subscribe(&waiting, &Listener::Heard);
    bool stillRegistered = false;
    AdsManager::OnRewardedVideoShown_Lock.Subscribe(Handler<>::Lambda([&] {
        stillRegistered =
            AdsManager::OnRewardedVideoShown.Contains(Handler<>(&waiting, &Listener::Heard));
    }));
    AdsManager::ShowRewarded();
    // Closed without a reward: the waiting handler is not called, yet its subscription is dropped
    // all the same.
    provider->CloseVideo();
    EXPECT_TRUE(stillRegistered) << "the lock event's handlers still see the registrations";
    EXPECT_TRUE(AdsManager::OnRewardedVideoShown.IsEmpty());
}

TEST_F(AdsManagerTest, RegisteringTheSameProviderTwiceEndsEveryVideoTwice) {
    Build();
    provider->Register();
    // The repeat is not folded into the first registration, so a single close raises the lock
    // event twice.
    provider->Register();
    AdsManager::OnRewardedVideoShown_Lock.Subscribe(Note("ended"));
    AdsManager::ShowRewarded();
    provider->CloseVideo();
    EXPECT_THAT(journal, ElementsAre("ended", "ended"));
}

TEST_F(AdsManagerTest, ARewardedRequestWithACallbackRestartsTheTimer) {
    for (bool withCallback : {true, false}) {
        SCOPED_TRACE(withCallback ? "with a callback" : "without argument");
        // The timer and the registration must not reach from one pass into the next, or the second
        // pass would not begin with an open gate.
        Restart();
        Build();
        provider->Register();
        if (withCallback) {
            AdsManager::ShowRewarded(Note("reward"));
        } else {
            AdsManager::ShowRewarded();
        }
        // Half of the 60-second gap: the timed request below is refused only if the rewarded
        // request started the timer.
        RunFor(30.0, 1.0);
        AdsManager::ShowInterstitial(false);
        EXPECT_EQ(provider->Count("ShowInterstitial"), withCallback ? 0u : 1u);
        provider->GrantReward();
        EXPECT_EQ(journal.size(), withCallback ? 1u : 0u);
        // The journal belongs to the fixture, so it is emptied by hand for the next pass to count
        // from zero.
        journal.clear();
    }
}

TEST_F(AdsManagerTest, AutomaticRewardEventsCallTheCallbackAtOnce) {
    Build([](AdsManager& facade) { facade.autoUseRewardEvents = true; });
    // With no provider registered the callback still runs, straight from the request: no video is
    // asked for and the timer is not started.
    AdsManager::ShowRewarded(Note("reward"));
    EXPECT_THAT(journal, ElementsAre("reward"));
    EXPECT_THAT(provider->calls, IsEmpty());
    EXPECT_TRUE(AdsManager::CanShowInterstitial());

    journal.clear();
    provider->Register();
    AdsManager::ShowRewarded(Note("reward"));
    EXPECT_THAT(journal, ElementsAre("reward"));
    // The callback was also kept for the video itself, so after running at once it runs again when
    // the provider grants the reward. Code that gives a reward through it must expect both calls.
    provider->GrantReward();
    EXPECT_THAT(journal, ElementsAre("reward", "reward"));
    provider->GrantReward();
    EXPECT_THAT(journal, ElementsAre("reward", "reward")) << "granted once per video";
}

TEST_F(AdsManagerTest, AHandlerWhoseObjectIsDestroyedIsNeverCalled) {
    Build();
    provider->Register();
    auto& gone = MakeListener("gone");
    auto& stays = MakeListener("stays");
    AdsManager::OnRewardedVideoShown.Subscribe(&gone, &Listener::Heard);
    AdsManager::OnRewardedVideoShown.Subscribe(&stays, &Listener::Heard);
    AdsManager::OnRewardedVideoShown_Lock.Subscribe(&gone, &Listener::Heard);
    AdsManager::ShowRewarded();
    // Destroyed after ShowRewarded() has copied the reward handlers, so the copy has to notice the
    // loss as well as the lock event, which is still holding its own subscription.
    runtime().DestroyNow(gone.Object());
    provider->WatchVideo();
    EXPECT_THAT(journal, ElementsAre("stays"));
}

// ---------------------------------------------------------------- disabling ads

TEST_F(AdsManagerTest, DisableAdsBeforeRegistrationRunsAtRegistrationOncePerCall) {
    Build();
    // Each call made before registration is queued separately; two calls are not merged into one.
    AdsManager::DisableAds();
    AdsManager::DisableAds();
    EXPECT_THAT(provider->calls, IsEmpty());
    provider->Register();
    EXPECT_THAT(provider->calls, ElementsAre("DisableAds", "DisableAds"));
    // The delayed lines stand before "initialized", so the queued calls have run by the time
    // registration is reported as done.
    EXPECT_THAT(Lines(), ElementsAre("AdsManager DisableAds!", "AdsManager DisableAds!",
                                     "AdsManager Delayed DisableAds!",
                                     "AdsManager Delayed DisableAds!", "AdsManager initialized!"));
    EXPECT_TRUE(AdsManager::OnAdsInitEvent.IsEmpty());

    AdsManager::DisableAds();
    // The two delayed calls and this direct one make three.
    EXPECT_EQ(provider->Count("DisableAds"), 3u) << "once registered, at once";
}

TEST_F(AdsManagerTest, IsRewardedAvailableAsksTheProviderAndLogsItsAnswer) {
    Build();
    provider->Register();
    provider->rewardedAvailable = false;
    EXPECT_FALSE(AdsManager::IsRewardedAvailable());
    provider->rewardedAvailable = true;
    EXPECT_TRUE(AdsManager::IsRewardedAvailable());
    // Two questions to the facade reach the provider four times: with logging on, each asks twice,
    // against once with logging off. A provider's answer should therefore not depend on how often
    // it is asked.
    EXPECT_EQ(provider->Count("IsRewardedAvailable"), 4u);
    EXPECT_EQ(log.Count("AdsManager IsRewardedAvailable: False"), 1u);
    EXPECT_EQ(log.Count("AdsManager IsRewardedAvailable: True"), 1u);
}

TEST_F(AdsManagerTest, SetKeysStoresTheFourIdentifiers) {
    Build();
    // Four arguments of the same type can be swapped without a compile error, so each has a value
    // of its own here.
    manager->SetKeys("banner", "interstitial", "rewarded", "key");
    EXPECT_EQ(manager->bannerID, "banner");
    EXPECT_EQ(manager->interstitialID, "interstitial");
    EXPECT_EQ(manager->rewardedID, "rewarded");
    EXPECT_EQ(manager->sdkKey, "key");
}

TEST_F(AdsManagerTest, WithoutAFacadeTheStaticOperationsReturnQuietly) {
    // Build() was not called, so there is no facade at all. The reward callback is dropped rather
    // than run, and the interstitial gate reads as open because no timer was ever started.
    AdsManager::ShowRewarded(Note("reward"));
    AdsManager::DisableAds();
    AdsManager::RestartInterstitialTimer();
    AdsManager::ShowBanner();
    EXPECT_FALSE(AdsManager::IsRewardedAvailable());
    EXPECT_TRUE(AdsManager::CanShowInterstitial());
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST_F(AdsManagerTest, OnceTheFacadeIsGoneNoRequestReachesTheRegisteredProvider) {
    Build();
    // This provider sits on an object of its own and outlives the facade. The one from Build() is
    // the facade's child and would be destroyed with it, which would prove nothing.
    auto& elsewhere = runtime().CreateObject("elsewhere").Add<ScriptedAds>();
    elsewhere.registerOnStart = false;
    elsewhere.Register();
    runtime().DestroyNow(manager->Object());
    // Drops the line logged at registration, so that the final check sees only what the requests
    // below write.
    log.Clear();

    AdsManager::ShowBanner();
    AdsManager::HideBanner();
    // An instant request ignores the timer, so only the missing facade can have stopped it.
    AdsManager::ShowInterstitial(true, Note("played"));
    AdsManager::ShowRewarded();
    AdsManager::ShowRewarded(Note("reward"));
    AdsManager::DisableAds();
    EXPECT_FALSE(AdsManager::IsRewardedAvailable());
    EXPECT_THAT(elsewhere.calls, IsEmpty());
    EXPECT_THAT(log.Lines(), IsEmpty());
}

TEST(IAdsTest, TheInterstitialEventStartsWithAHandlerThatDoesNothing) {
    // Made without a runtime or a facade, so the handler counted here comes from the provider's
    // own construction.
    ScriptedAds provider;
    EXPECT_EQ(provider.OnInterstitialPlayed.Count(), 1u);
    provider.PlayInterstitial();
    EXPECT_TRUE(provider.OnRewardedAdComplete.IsEmpty());
}

// ---------------------------------------------------------------- facades across scenes

class AdsFacadeScenesTest : public AdsManagerTest {
protected:
    // A scene with a facade (optionally under a root of other things) and its own listener.
    void RegisterScene(const std::string& name, bool dontDestroy, bool underRoot = false) {
        runtime().RegisterScene(name, [this, dontDestroy, underRoot](Runtime& rt) {
            SceneObject* parent = underRoot ? &rt.CreateObject("systems") : nullptr;
            SceneObject& object = rt.CreateObject("ads", parent);
            auto& facade = object.Add<AdsManager>();
            facade.useLogging = true;
            facade.dntDestroyOnLoad = dontDestroy;
            facade.timeBetweenIntBanner = 60.0f;
            auto& scripted = rt.CreateObject("provider", &object).Add<ScriptedAds>();
            scripted.registerOnStart = false;
            // Keeps pointing at the first scene's provider while it lives, so calls are counted on
            // the one the test registered and not on the one a later scene brings.
            if (!provider) provider = Ref<ScriptedAds>(scripted);
        });
    }
};

TEST_F(AdsFacadeScenesTest, ASecondFacadeArrivingWithASceneDestroysItselfUnderDontDestroyOnLoad) {
    RegisterScene("first", true);
    RegisterScene("second", true, true);
    RegisterScene("third", false);
    runtime().LoadScene("first");
    const Ref<AdsManager> first = AdsManager::Instance;
    provider->Register();
    AdsManager::ShowInterstitial(false);
    RunFor(20.0, 1.0);

    runtime().LoadScene("second");
    EXPECT_TRUE(AdsManager::Instance == first);
    EXPECT_EQ(runtime().FindAll<AdsManager>().size(), 1u);
    AdsManager::ShowBanner();
    EXPECT_EQ(provider->Count("ShowBanner"), 1u) << "still registered";
    // 20 s passed in the first scene, so this makes 59 and the next step 60. A timer restarted by
    // the scene change would not open until 80 s.
    RunFor(39.0, 1.0);
    EXPECT_FALSE(AdsManager::CanShowInterstitial());
    Step(1.0);
    EXPECT_TRUE(AdsManager::CanShowInterstitial()) << "the first facade kept its timer";

    // The copy that destroyed itself did not keep its surroundings alive.
    ASSERT_NE(runtime().FindObject("systems"), nullptr);
    // Loading another scene removes what is not kept across loads. "systems" would survive if the
    // second facade had marked its root as persistent before it destroyed itself.
    runtime().LoadScene("third");
    EXPECT_EQ(runtime().FindObject("systems"), nullptr);
}

TEST_F(AdsFacadeScenesTest, TheTimerOfAFacadeThatWentWithItsSceneGoesOnInTheNextOne) {
    RegisterScene("first", false);
    RegisterScene("second", false);
    runtime().LoadScene("first");
    provider->Register();
    AdsManager::ShowInterstitial(false);
    RunFor(20.0, 1.0);
    // The first facade is destroyed with its scene here, and the one in the second scene has to
    // take over the 40 s still to run.
    runtime().LoadScene("second");
    RunFor(39.0, 1.0);
    EXPECT_FALSE(AdsManager::CanShowInterstitial());
    Step(1.0);
    EXPECT_TRUE(AdsManager::CanShowInterstitial());
    // One line only, so the deadline was carried over as a single run and not doubled by the new
    // facade.
    EXPECT_EQ(log.Count("AdsManager Can Show Interstitial!"), 1u);
}

TEST_F(AdsFacadeScenesTest, ANewerFacadeBesideTheOldOneTakesOverItsTimer) {
    RegisterScene("first", false);
    runtime().LoadScene("first");
    provider->Register();
    AdsManager::ShowInterstitial(false);
    RunFor(20.0, 1.0);

    // A second facade in the same scene, while the first lives on.
    SceneObject& second = runtime().CreateObject("second ads");
    // Hidden during setup, so that logging is already switched on when Show() makes the facade
    // active.
    second.Hide();
    second.Add<AdsManager>().useLogging = true;
    second.Show();
    RunFor(10.0, 1.0);
    AdsManager::RestartInterstitialTimer();  // 60 s from now, on the newest facade
    // The restart came at 30 s, so the gate is closed at 89 s and opens at 90. A run left on the
    // old facade would have opened it at 60 s, in the middle of this stretch, and logged a second
    // line.
    RunFor(59.0, 1.0);
    EXPECT_FALSE(AdsManager::CanShowInterstitial()) << "no run was left on the old facade";
    Step(1.0);
    EXPECT_TRUE(AdsManager::CanShowInterstitial());
    EXPECT_EQ(log.Count("AdsManager Can Show Interstitial!"), 1u);
}

}  // namespace
}  // namespace silkline::testing
