/*
 * Drives a timed reward through simulated frames and checks when it can be collected, what it
 * shows and what it writes to the store. A test builds the scene with SetUpItem, moves the wall
 * clock by playing frames, then reads the item's availability, fill, timer text and effect. The
 * stamp string in the store links one run of the game to the next, so a test either lets a
 * collection write it or seeds it before the scene is built. Scenes after the first follow
 * RestartKeepingStore, and sawFirstFrame must be cleared again for the first-frame hook to run.
 */
#include "game/economy/TimeBasedItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "platform/calendar/DstRuleTimeZone.h"
#include "tests/game/economy/EconomyTest.h"

namespace silkline::testing {
namespace {

using ::testing::ElementsAre;

// Runs its check in every frame step, before the components made after it.
class FrameWatcher : public Component {
public:
    std::function<void()> check;

protected:
    void OnFrame() override {
        // Calling an empty std::function throws, and a watcher has no check until SetUpItem
        // assigns one.
        if (check) check();
    }
};

class TimeBasedItemTest : public EconomyTest {
protected:
    // The controller and one reward button; `firstFrame` sees the item after it started and
    // before its first frame step.
    void SetUpItem(RewardSetup setup, std::function<void()> firstFrame = {},
                   bool controller = true) {
        // The order of creation matters: the watcher comes before the reward, so its check runs
        // ahead of the item's own frame step.
        Build([&](Runtime& rt) {
            if (controller) AddController(rt);
            auto& watcher = rt.CreateObject("watcher").Add<FrameWatcher>();
            // firstFrame is copied into the check because the watcher goes on calling it after
            // SetUpItem has returned. What the hook itself captures by reference must live as long
            // as the frames are played.
            watcher.check = [this, firstFrame] {
                if (firstFrame && !sawFirstFrame) firstFrame();
                sawFirstFrame = true;
            };
            item = Ref<TimeBasedItem>(AddReward(rt, "reward", setup));
        });
    }
    // The game closed and opened again, later.
    void Reopen(RewardSetup setup) {
        RestartKeepingStore();
        // The flag belongs to the fixture and outlives the scene; left at true, it would keep a
        // hook in the new scene from ever running.
        sawFirstFrame = false;
        SetUpItem(setup);
    }

    // A stamp as the item writes it: the local moment `ago` seconds before now.
    std::string StampAgo(double seconds) {
        const LocalClock& clock = LocalClock::Current();
        return std::to_string(
            (clock.Now() - TimeSpan::FromSeconds(seconds)).ToBinary(clock.Zone()));
    }

    // The share of the cooldown that has passed, from 0 just after a collection to 1 when it is
    // over.
    float Fill() const { return item->timeIndicator->FillAmount(); }
    SceneObject& Effect() const { return *item->availableEffect; }
    Label& Timer() const { return *item->timerLabel; }

    Ref<TimeBasedItem> item;
    bool sawFirstFrame = false;
};

TEST_F(TimeBasedItemTest, WithoutAStampTheCooldownRunsFromTheStartOfTheGame) {
    const RewardSetup setup{.type = TypeOfReward::Free, .available = false, .cooldown = 3600.0f};
    SetUpItem(setup);
    Step(0.0);  // starts without moving the clock
    // 1800 of 3600 s have passed, so the fill is 0.5 and the 1800 s left read as 30 minutes.
    Play(1800.0, 1.0);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    EXPECT_EQ(Timer().text, "30m:00s");
    EXPECT_FALSE(item->available);
    EXPECT_FALSE(Effect().IsShownSelf());

    // Nothing was collected, so no stamp was stored and the half hour already waited is lost. One
    // second into the new run the fill is 1/3600 and 3599 s are left.
    Reopen(setup);
    Step(0.0);
    Play(1.0, 1.0);
    EXPECT_FLOAT_EQ(Fill(), 1.0f / 3600.0f) << "without a collection the count begins again";
    EXPECT_EQ(Timer().text, "59m:59s");

    // Together with the second played above this makes exactly 3600 s, the first moment at which
    // the cooldown counts as over.
    Play(3599.0, 1.0);
    EXPECT_TRUE(item->available);
    EXPECT_EQ(Timer().text, "FREE!");
    EXPECT_TRUE(Effect().IsShownSelf());
}

TEST_F(TimeBasedItemTest, ADesignerAvailableItemIsCollectableAtOnceAndThenCoolsDownAcrossRestarts) {
    const RewardSetup setup{.type = TypeOfReward::Free, .available = true, .cooldown = 3600.0f};
    SetUpItem(setup);
    // No frame has been stepped yet, so the effect must already match the designer's value when
    // the scene is built.
    EXPECT_TRUE(Effect().IsShownSelf()) << "shown from creation";
    Play(kFrame);
    item->ShowUserDialog();
    // A free reward is paid by the dialog's Yes alone, with no video in between.
    controller().RewardDialogYes();
    EXPECT_EQ(controller().currency, 500);
    EXPECT_FALSE(item->available);
    // The key ends in the item's index; a setup that names none uses 1.
    EXPECT_TRUE(store().HoldsString("timebaseditem_1"));
    EXPECT_EQ(store().SaveCount(), 0u) << "the stamp is set, never saved explicitly";

    Play(600.0, 1.0);
    bool availableAtStart = true;
    float fillAtStart = -1.0f;
    RestartKeepingStore();
    sawFirstFrame = false;
    // The hook records the state between the item's start and its first frame. Start already sees
    // the stamp and empties the indicator, and the true share appears only with the frame: 600 s
    // before the restart and 1 s after it give 601/3600.
    SetUpItem(setup, [&] {
        availableAtStart = item->available;
        fillAtStart = Fill();
    });
    Play(1.0, 1.0);
    EXPECT_FALSE(availableAtStart);
    EXPECT_EQ(fillAtStart, 0.0f);
    EXPECT_FLOAT_EQ(Fill(), 601.0f / 3600.0f);
}

TEST_F(TimeBasedItemTest, AStampHalfACooldownOldStartsEmptyAndFillsFromTheFirstFrame) {
    // The stamp has to be in the store before the scene is built, because the item reads it when
    // it starts.
    store().SetString("timebaseditem_1", StampAgo(1800.0));
    bool availableAtStart = true;
    float fillAtStart = -1.0f;
    SetUpItem({.available = true, .cooldown = 3600.0f}, [&] {
        availableAtStart = item->available;
        fillAtStart = Fill();
    });
    // A step of zero length runs a frame without ageing the stamp, so the fill is exactly
    // 1800/3600.
    Step(0.0);
    EXPECT_FALSE(availableAtStart) << "the stamp overrides the designer value";
    EXPECT_EQ(fillAtStart, 0.0f);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    EXPECT_EQ(Timer().text, "30m:00s");
    EXPECT_TRUE(Timer().Object().IsShownSelf());
}

// Pins the boundary: an age equal to the cooldown is already enough. Start then sets the fill to 1
// by itself, before any frame has run.
TEST_F(TimeBasedItemTest, AStampExactlyOneCooldownOldIsOverAtStart) {
    store().SetString("timebaseditem_1", StampAgo(3600.0));
    bool availableAtStart = false;
    float fillAtStart = -1.0f;
    SetUpItem({.available = false, .cooldown = 3600.0f}, [&] {
        availableAtStart = item->available;
        fillAtStart = Fill();
    });
    Step(0.0);
    EXPECT_TRUE(availableAtStart);
    EXPECT_EQ(fillAtStart, 1.0f);
}

// Start writes the fill only when it has a stamp to judge, 0 while cooling down and 1 when over.
// Without one, the scene's initial 0.25 must come through untouched.
TEST_F(TimeBasedItemTest, WithoutAStampTheStartLeavesTheDesignersFillAlone) {
    float fillAtStart = -1.0f;
    SetUpItem({.available = true, .cooldown = 3600.0f}, [&] { fillAtStart = Fill(); });
    Play(10.0, 1.0);
    EXPECT_EQ(fillAtStart, 0.25f) << "the value the designer left in the indicator";
    EXPECT_EQ(Fill(), 0.25f) << "and no frame touches it while the reward is available";
}

TEST_F(TimeBasedItemTest, TheCollectionIsStampedWithTheLatestFramesReadingOfTheClock) {
    SetUpItem({.available = true, .cooldown = 3600.0f});
    Play(1.0, 1.0);
    const std::string frameReading = StampAgo(0.0);
    // Moves the wall clock without a frame, so the item's last reading is now 100 s old. The stamp
    // must equal that reading and not the time of the call.
    wall->AdvanceSeconds(100.0);  // the clock moves on before the next frame reads it
    item->OnVideoShown();
    EXPECT_EQ(store().GetString("timebaseditem_1"), frameReading);
}

TEST_F(TimeBasedItemTest, AStampOlderThanTheCooldownMakesTheRewardAvailableAtStart) {
    for (TypeOfReward type : {TypeOfReward::Free, TypeOfReward::Video}) {
        SCOPED_TRACE(type == TypeOfReward::Free ? "free" : "video");
        // Each pass needs a fresh scene and its own stamp, since the item looks at the stored
        // value when it starts.
        RestartKeepingStore();
        store().SetString("timebaseditem_1", StampAgo(7200.0));
        float fillAtStart = -1.0f;
        sawFirstFrame = false;
        SetUpItem({.type = type, .available = false, .cooldown = 3600.0f},
                  [&] { fillAtStart = Fill(); });
        Step(0.0);
        EXPECT_TRUE(item->available);
        EXPECT_EQ(fillAtStart, 1.0f);
        EXPECT_TRUE(Effect().IsShownSelf());
        if (type == TypeOfReward::Free) {
            EXPECT_EQ(Timer().text, "FREE!");
            EXPECT_TRUE(Timer().Object().IsShownSelf());
        } else {
            // A ready video reward hides the label and leaves its text alone, so the text the
            // scene was built with is still there. A free one shows the label with its own word.
            EXPECT_EQ(Timer().text, "designer");
            EXPECT_FALSE(Timer().Object().IsShownSelf());
        }
    }
}

TEST_F(TimeBasedItemTest, RightAfterCollectingALongCooldownTheTimerShowsHoursAndMinutes) {
    SetUpItem({.type = TypeOfReward::Video, .available = true, .cooldown = 7200.0f});
    Play(kFrame);
    EXPECT_FALSE(Timer().Object().IsShownSelf());
    item->OnVideoShown();
    EXPECT_TRUE(Timer().Object().IsShownSelf());
    EXPECT_FALSE(Effect().IsShownSelf());
    EXPECT_EQ(controller().currency, 2000);
    Play(kFrame);
    // Just under 7200 s are left after one frame, and the display rounds down, so it reads 1h:59m
    // and not 2h:00m.
    EXPECT_EQ(Timer().text, "1h:59m");
    Play(3600.0, 1.0);
    // Below one hour the format changes to minutes and seconds. Exactly 3600 s still reads as
    // 60m:00s, as the tests of later stamps show.
    EXPECT_EQ(Timer().text, "59m:59s");
}

TEST_F(TimeBasedItemTest, ATapWhileCoolingDownOnlyPlaysTheDenySound) {
    SetUpItem({.available = false});
    Play(kFrame);
    item->ShowUserDialog();
    EXPECT_THAT(Sounds(), ElementsAre("deny"));
    EXPECT_FALSE(rig.rewardDialog->IsShownSelf());
    // The refused tap must not register the item with the controller either, or a later Yes could
    // act on it.
    EXPECT_FALSE(controller().CurrentTimeBasedItem());
}

TEST_F(TimeBasedItemTest, ATapOnAnAvailableRewardOffersItAndWaitsForTheVideo) {
    SetUpItem({.type = TypeOfReward::Video, .available = true});
    Play(kFrame);
    item->ShowUserDialog();
    EXPECT_TRUE(rig.rewardDialog->IsShownSelf());
    EXPECT_TRUE(controller().CurrentTimeBasedItem() == item);
    EXPECT_EQ(controller().CurrentRewardType(), TypeOfReward::Video);
    // A video reward is collected through this event, so the tap has to leave the item's handler
    // subscribed for the moment the video has been shown.
    EXPECT_TRUE(AdsManager::OnRewardedVideoShown.Contains(
        Handler<>(item.Get(), &TimeBasedItem::OnVideoShown)));
}

TEST_F(TimeBasedItemTest, TheStampIsTheUtcMomentWithBit63AndSurvivesAZoneChange) {
    SetZone(TimeSpan::FromHours(3));
    wall->Set(DateTime(2024, 3, 1, 21, 30, 0, 0, DateTimeKind::Utc));
    SetUpItem({.available = true, .cooldown = 3600.0f});
    Play(1.0, 1.0);
    item->OnVideoShown();
    // The clock was set to 21:30:00 and one second was played. The local reading is three hours
    // later, on the next day, but the stamp holds the UTC ticks. Bit 63 makes the number negative
    // when written as a signed integer.
    const uint64_t utcTicks = static_cast<uint64_t>(DateTime(2024, 3, 1, 21, 30, 1).Ticks());
    EXPECT_EQ(store().GetString("timebaseditem_1"),
              std::to_string(static_cast<int64_t>(utcTicks | (uint64_t{1} << 63))));

    // Travelling two zones east does not move the moment of the last collection.
    wall->AdvanceSeconds(1800.0);
    RestartKeepingStore();
    // The zone must be in place before the item starts. 1800 s have really passed, giving 0.5;
    // comparing local readings would add the two hours between the zones and end the cooldown.
    SetZone(TimeSpan::FromHours(5));
    sawFirstFrame = false;
    SetUpItem({.available = true, .cooldown = 3600.0f});
    Step(0.0);
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
}

// Plain ticks are read as they are: a stamp marked UTC is a moment in UTC, one without a mark a
// local reading.
TEST_F(TimeBasedItemTest, AStampWithoutBit63IsReadAsPlainTicksWithoutConversion) {
    SetZone(TimeSpan::FromHours(3));
    const LocalClock& clock = LocalClock::Current();
    const int64_t local = (clock.Now() - TimeSpan::FromMinutes(30)).Ticks();
    // Bit 62 is the UTC mark, and the local value above carries no mark at all. The two numbers
    // lie three hours apart yet mean the same moment, 30 minutes ago, so both must fill half of
    // the hour. Mixing up the two readings would give an age of 3.5 hours or a moment still ahead.
    const int64_t utc = (clock.UtcNow() - TimeSpan::FromMinutes(30)).Ticks() | (int64_t{1} << 62);
    for (int64_t stamp : {local, utc}) {
        SCOPED_TRACE(stamp == utc ? "marked UTC" : "unspecified");
        RestartKeepingStore();
        SetZone(TimeSpan::FromHours(3));
        store().SetString("timebaseditem_1", std::to_string(stamp));
        sawFirstFrame = false;
        SetUpItem({.available = true, .cooldown = 3600.0f});
        Step(0.0);
        EXPECT_FLOAT_EQ(Fill(), 0.5f);
    }
}

TEST_F(TimeBasedItemTest, AStampThatIsNotANumberCountsAsNoneAndIsOverwritten) {
    // Each string fails in its own way: no digits, nothing at all, digits with a tail, a leading
    // space, and a value beyond the range of a 64-bit integer. std::stoll would accept the third
    // and fourth, so the item's parsing has to be stricter.
    const char* stamps[] = {"garbage", "", "12abc", " 123", "99999999999999999999"};
    for (const char* stamp : stamps) {
        SCOPED_TRACE(stamp);
        RestartKeepingStore();
        log.Clear();
        store().SetString("timebaseditem_3", stamp);
        sawFirstFrame = false;
        SetUpItem({.available = true, .index = 3});
        Play(kFrame);
        EXPECT_TRUE(item->available) << "the designer value holds, as without a stamp";
        // ASSERT stops the test here, because the next line indexes the first warning.
        ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
        EXPECT_NE(log.Texts(LogLevel::Warning)[0].find("\"timebaseditem_3\""), std::string::npos);
        item->OnVideoShown();
        EXPECT_NE(store().GetString("timebaseditem_3"), stamp);
        EXPECT_LT(std::stoll(store().GetString("timebaseditem_3")), 0) << "bit 63 set";
    }
    // A number of the wrong type is no stamp either.
    RestartKeepingStore();
    log.Clear();
    store().SetInt("timebaseditem_3", 5);
    SetUpItem({.available = false, .index = 3});
    // Building the scene does not read the stamp yet; the warning comes with the first frame step,
    // when the item starts.
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 0u);
    Play(kFrame);
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
}

TEST_F(TimeBasedItemTest, ACooldownOfZeroOrLessIsAlwaysOver) {
    // NaN is listed because every ordered comparison with it is false, so a plain test for elapsed
    // time reaching the cooldown would never succeed. Zero would also make the fill a division by
    // zero, yet it must come out as 1.
    for (float cooldown : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN()}) {
        SCOPED_TRACE(cooldown);
        RestartKeepingStore();
        store().SetString("timebaseditem_1", StampAgo(10.0));
        sawFirstFrame = false;
        SetUpItem({.available = false, .cooldown = cooldown});
        Play(kFrame);
        EXPECT_TRUE(item->available);
        item->OnVideoShown();
        // Even without a cooldown a collection makes the reward unavailable until the next frame
        // looks at the clock again.
        EXPECT_FALSE(item->available);
        Play(kFrame);
        EXPECT_TRUE(item->available);
        EXPECT_EQ(Fill(), 1.0f);
        EXPECT_EQ(Timer().text, "FREE!");
    }
}

// A stamp ahead of now is kept: the clock was set back after a collection, or it is wrong. The
// reward waits for the clock to pass it by a cooldown, and the time left never reads as more
// than one cooldown meanwhile.
TEST_F(TimeBasedItemTest, AStampLaterThanNowIsKeptAndShowsAtMostTheCooldown) {
    struct Case {
        const char* name;
        // Made when the case runs: the clock moves on from one case to the next.
        std::function<std::string()> stamp;
        bool availableAnHourLater;
    };
    const Case cases[] = {
        {"one second ahead", [this] { return StampAgo(-1.0); }, true},
        {"three years ahead", [this] { return StampAgo(-3 * 365.25 * 86400.0); }, false},
        {"the year 9999",
         [] {
             return std::to_string(DateTime(9999, 12, 31, 0, 0, 0, 0, DateTimeKind::Local)
                                       .ToBinary(LocalClock::Current().Zone()));
         },
         false},
        {"the last tick, unconverted", [] { return std::to_string(DateTime::kMaxTicks); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartKeepingStore();
        log.Clear();
        const std::string stamp = c.stamp();
        store().SetString("timebaseditem_2", stamp);
        bool availableAtStart = true;
        float fillAtStart = -1.0f;
        sawFirstFrame = false;
        SetUpItem({.type = TypeOfReward::Video, .available = true, .cooldown = 3600.0f, .index = 2},
                  [&] {
                      availableAtStart = item->available;
                      fillAtStart = Fill();
                  });
        Step(0.0);
        EXPECT_FALSE(availableAtStart);
        EXPECT_EQ(fillAtStart, 0.0f);
        EXPECT_EQ(Fill(), 0.0f);
        EXPECT_EQ(Timer().text, "60m:00s") << "never more than the cooldown";
        EXPECT_EQ(store().GetString("timebaseditem_2"), stamp) << "kept as it is";
        ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
        EXPECT_NE(log.Texts(LogLevel::Warning)[0].find("\"timebaseditem_2\""), std::string::npos);
        Play(3601.0, 10.0);
        EXPECT_EQ(item->available, c.availableAnHourLater);
        if (!c.availableAnHourLater) {
            EXPECT_EQ(Timer().text, "60m:00s");
        }
        // Still the single warning from the start: the frames played in between must not repeat
        // it.
        EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
        EXPECT_EQ(store().GetString("timebaseditem_2"), stamp);
    }
}

// Set back a day after a collection, and forward again: the reward is one collection, and the
// next comes a cooldown after it, not eleven minutes later.
TEST_F(TimeBasedItemTest, SettingTheClockBackAndForwardAgainPaysNothingTwice) {
    const RewardSetup setup{.type = TypeOfReward::Free, .available = true, .cooldown = 3600.0f};
    SetUpItem(setup);
    Play(kFrame);
    item->ShowUserDialog();
    controller().RewardDialogYes();
    ASSERT_EQ(controller().currency, 500);
    const DateTime collected = wall->UtcNow();

    // The stamp now lies a day ahead, so the time left is capped at one cooldown and reads
    // 60m:00s, both in this run and after a restart.
    wall->AdvanceSeconds(-86400.0);
    Play(60.0, 1.0);
    EXPECT_FALSE(item->available);
    EXPECT_EQ(Timer().text, "60m:00s");
    Reopen(setup);
    Play(60.0, 1.0);
    EXPECT_FALSE(item->available);

    // Eleven minutes after the collection plus the second played below make 661 s. That leaves
    // 2939 s, shown as 48m:59s.
    wall->Set(collected + TimeSpan::FromMinutes(11));
    RestartKeepingStore();
    sawFirstFrame = false;
    SetUpItem(setup);
    Play(1.0, 1.0);
    EXPECT_FALSE(item->available);
    // The tap is refused while cooling down, so the Yes that follows has no reward to pay and the
    // balance stays at 500.
    item->ShowUserDialog();
    controller().RewardDialogYes();
    EXPECT_EQ(controller().currency, 500) << "paid once";
    EXPECT_EQ(Timer().text, "48m:59s");
    // 49 minutes are 2940 s, one more than is left.
    Play(49.0 * 60.0, 10.0);
    EXPECT_TRUE(item->available);
}

// Across a change of daylight saving time the cooldown runs its true length.
TEST_F(TimeBasedItemTest, ACooldownRunsItsTrueLengthAcrossAChangeOfDaylightSavingTime) {
    struct Case {
        const char* name;
        DateTime collectedUtc;
    };
    // Standard time one hour ahead of UTC, daylight time two; the changes at 01:00 UTC.
    const Case cases[] = {
        {"spring: local time jumps from 02:00 to 03:00", DateTime(2024, 3, 31, 0, 50, 0)},
        {"autumn: local time falls back from 03:00 to 02:00", DateTime(2024, 10, 27, 0, 50, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RestartKeepingStore();
        log.Clear();
        LocalClock::Current().SetTimeZone(std::make_unique<DstRuleTimeZone>(
            TimeSpan::FromHours(1), TimeSpan::FromHours(2), DstRuleTimeZone::Transition{3, 31, 1},
            DstRuleTimeZone::Transition{10, 27, 1}));
        // Set back by one frame, so that the frame played next reads exactly the moment named in
        // the case.
        wall->Set(c.collectedUtc - TimeSpan::FromSeconds(kFrame));
        sawFirstFrame = false;
        SetUpItem({.available = true, .cooldown = 1800.0f});
        Play(kFrame);
        item->OnVideoShown();
        Play(20.0 * 60.0, 10.0);
        EXPECT_FALSE(item->available);
        EXPECT_NEAR(Fill(), 2.0f / 3.0f, 1e-4f);
        EXPECT_EQ(Timer().text, "10m:00s");
        // In autumn the local reading falls behind the one at collection, which must not be taken
        // for a stamp ahead of now.
        EXPECT_TRUE(log.Texts(LogLevel::Warning).empty())
            << ::testing::PrintToString(log.Texts(LogLevel::Warning));
        Play(10.0 * 60.0, 10.0);
        EXPECT_TRUE(item->available);
    }
}

TEST_F(TimeBasedItemTest, WithoutAControllerTheErrorIsLoggedAndTheDisplayGoesOn) {
    SetUpItem({.available = false, .cooldown = 100.0f}, {}, false);
    Step(0.0);
    Play(50.0, 1.0);
    // The exact match also proves that the error is logged once and not again in each of the
    // frames.
    EXPECT_THAT(log.Texts(LogLevel::Error), ElementsAre("RewardedVideoController not found!"));
    EXPECT_FLOAT_EQ(Fill(), 0.5f);
    // A tap with no controller must neither crash nor disturb the count: 50 + 50 s still complete
    // the 100 s cooldown.
    item->ShowUserDialog();
    Play(50.0, 1.0);
    EXPECT_TRUE(item->available);
    item->OnVideoShown();
    EXPECT_FALSE(item->available) << "collected, with nobody to pay";
}

TEST_F(TimeBasedItemTest, CollectingWhileCoolingDownPaysAndStoresNothing) {
    SetUpItem({.available = false});
    Play(kFrame);
    // Calls the collection directly, past the tap that would have refused it, so the item's own
    // check of availability has to stop the payment and the stamp.
    item->OnVideoShown();
    EXPECT_EQ(controller().currency, 0);
    EXPECT_FALSE(store().HasKey("timebaseditem_1"));
    EXPECT_FALSE(store().HasKey("shopcurrency"));
}

TEST_F(TimeBasedItemTest, TheAmountPaidIsTheControllersOfThatMoment) {
    SetUpItem({.type = TypeOfReward::Video, .available = true});
    Play(kFrame);
    // Changed after the item has started, so an amount remembered at start would pay 2000 and not
    // 3100.
    controller().videoRewardAmount = 3100;
    item->OnVideoShown();
    EXPECT_EQ(controller().currency, 3100);
}

}  // namespace
}  // namespace silkline::testing
