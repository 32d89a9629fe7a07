/*
 * Tests the sources of the current time: a clock moved by hand, the system's clock, and a local
 * clock that owns a wall clock and a zone and combines them. The hand-moved clock makes exact
 * results possible, while the system clock can only be checked against bounds.
 */
#include <gtest/gtest.h>

#include <time.h>

#include <cmath>
#include <cstdint>
#include <memory>

#include "platform/calendar/DateTime.h"
#include "platform/calendar/FixedOffsetTimeZone.h"
#include "platform/calendar/LocalClock.h"
#include "platform/calendar/ManualWallClock.h"
#include "platform/calendar/SystemWallClock.h"

namespace silkline {
namespace {

TEST(ManualWallClockTest, MovesOnlyWhenTold) {
    ManualWallClock clock;
    // This tick count is 2020-01-01 00:00, the start of a default clock.
    EXPECT_EQ(clock.UtcNow().Ticks(), 637'134'336'000'000'000);
    EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);

    clock.Advance(TimeSpan::FromHours(1));
    clock.AdvanceSeconds(1.5);
    // The half second survives: 1.5 seconds are 15,000,000 ticks of 100 ns.
    EXPECT_EQ(clock.UtcNow() - DateTime(2020, 1, 1, 0, 0, 0),
              TimeSpan::FromHours(1) + TimeSpan(15'000'000));
    // Time may go backwards, even past the start: 3601.5 - 7200 = -3598.5 seconds.
    clock.AdvanceSeconds(-7'200);
    EXPECT_DOUBLE_EQ((clock.UtcNow() - DateTime(2020, 1, 1, 0, 0, 0)).TotalSeconds(), -3'598.5);

    // Whatever the kind handed in, the clock reads UTC.
    clock.Set(DateTime(2030, 6, 1, 12, 0, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(clock.UtcNow(), DateTime(2030, 6, 1, 12, 0, 0));
    EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);

    // The step is far beyond what a tick count can hold, so the clock stops at the last valid
    // tick.
    clock.AdvanceSeconds(1e300);
    EXPECT_EQ(clock.UtcNow().Ticks(), DateTime::kMaxTicks);
}

TEST(SystemWallClockTest, ReadsUtcFromTheSystemClock) {
    const auto ticksSince1970 = [] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        return int64_t{now.tv_sec} * TimeSpan::kTicksPerSecond + now.tv_nsec / 100;
    };
    // Readings on both sides bracket the tested one. They are cut to whole ticks as well, so
    // equality is allowed.
    const int64_t before = ticksSince1970();
    const DateTime now = SystemWallClock().UtcNow();
    const int64_t after = ticksSince1970();
    EXPECT_EQ(now.Kind(), DateTimeKind::Utc);
    EXPECT_GE(now.Ticks() - DateTime::kUnixEpochTicks, before);
    EXPECT_LE(now.Ticks() - DateTime::kUnixEpochTicks, after);
}

TEST(LocalClockTest, NowIsTheWallClockInTheZone) {
    auto manual = std::make_unique<ManualWallClock>(DateTime(2020, 1, 1, 22, 0, 0));
    // Taken before the move. The clock then owns the object, and this reference still drives it.
    ManualWallClock& wall = *manual;
    LocalClock clock(std::move(manual),
                     std::make_unique<FixedOffsetTimeZone>(TimeSpan::FromHours(3)));

    // 22:00 plus 3 hours crosses midnight into 2 January.
    EXPECT_EQ(clock.Now(), DateTime(2020, 1, 2, 1, 0, 0));
    EXPECT_EQ(clock.Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(clock.UtcNow(), DateTime(2020, 1, 1, 22, 0, 0));
    EXPECT_EQ(DateTime::Now(clock.Clock(), clock.Zone()), clock.Now());

    wall.AdvanceSeconds(60);
    EXPECT_EQ(clock.Now(), DateTime(2020, 1, 2, 1, 1, 0));

    // The zone changes but the moment stays: 22:01 UTC minus 4 hours is 18:01.
    clock.SetTimeZone(std::make_unique<FixedOffsetTimeZone>(TimeSpan::FromHours(-4)));
    EXPECT_EQ(clock.Now(), DateTime(2020, 1, 1, 18, 1, 0));
    // The local time written as a stamp reads back as the same moment.
    EXPECT_EQ(DateTime::FromBinary(clock.Now().ToBinary(clock.Zone()), clock.Zone()).Ticks(),
              clock.Now().Ticks());
}

TEST(LocalClockTest, MissingPartsFallBackToTheSystem) {
    LocalClock clock(nullptr, nullptr);
    EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(clock.Now().Kind(), DateTimeKind::Local);
    // The host's zone is unknown, so the test only asks for a difference within one day.
    EXPECT_LE(std::abs((clock.Now() - clock.UtcNow()).TotalSeconds()), 86'400);
}

}  // namespace
}  // namespace silkline
