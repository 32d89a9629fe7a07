/*
 * Covers the clocks that supply the current time: a manual one moved by the test, one that reads
 * the system, and a local clock that combines a wall clock with a time zone. Times are counted in
 * ticks of 100 ns, and the checks look at both the tick value and the UTC or local kind. Values
 * beyond the calendar's range are expected to stop at its first or last moment.
 */
#include <gtest/gtest.h>

#include <time.h>

#include <cmath>
#include <cstdint>
#include <limits>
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
    // The default start is midnight on 1 January 2020, the date the differences below are taken
    // from.
    EXPECT_EQ(clock.UtcNow().Ticks(), 637'134'336'000'000'000);
    EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);

    clock.Advance(TimeSpan::FromHours(1));
    clock.AdvanceSeconds(1.5);
    EXPECT_EQ(clock.UtcNow() - DateTime(2020, 1, 1, 0, 0, 0),
              TimeSpan::FromHours(1) + TimeSpan(15'000'000));
    clock.AdvanceSeconds(-7'200);
    // 3601.5 s forward and 7200 s back leave the clock 3598.5 s before its start.
    EXPECT_DOUBLE_EQ((clock.UtcNow() - DateTime(2020, 1, 1, 0, 0, 0)).TotalSeconds(), -3'598.5);

    // Whatever the kind handed in, the clock reads UTC.
    clock.Set(DateTime(2030, 6, 1, 12, 0, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(clock.UtcNow(), DateTime(2030, 6, 1, 12, 0, 0));
    EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);

    // Far more seconds than a tick count can hold: the clock stops at the last tick instead of
    // overflowing.
    clock.AdvanceSeconds(1e300);
    EXPECT_EQ(clock.UtcNow().Ticks(), DateTime::kMaxTicks);
}

TEST(SystemWallClockTest, ReadsUtcFromTheSystemClock) {
    const auto ticksSince1970 = [] {
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        // One tick is 100 ns, so dividing tv_nsec by 100 gives whole ticks and drops the rest.
        return int64_t{now.tv_sec} * TimeSpan::kTicksPerSecond + now.tv_nsec / 100;
    };
    // Reading the same clock before and after brackets the tested value, so no tolerance is
    // needed. A step back of the system time in between would break the order.
    const int64_t before = ticksSince1970();
    const DateTime now = SystemWallClock().UtcNow();
    const int64_t after = ticksSince1970();
    EXPECT_EQ(now.Kind(), DateTimeKind::Utc);
    EXPECT_GE(now.Ticks() - DateTime::kUnixEpochTicks, before);
    EXPECT_LE(now.Ticks() - DateTime::kUnixEpochTicks, after);
}

// The system clock's seconds, far past the year 2262 where 64 bits of nanoseconds end.
TEST(SystemWallClockTest, DatesPastTheEndOfNanosecondsStayWhereTheyAre) {
    struct Case {
        int64_t seconds;
        DateTime expected;
    };
    // 9'224'000'000 s lies just past the 9'223'372'036 s that signed 64-bit nanoseconds can hold.
    // 253'402'300'799 is the calendar's last whole second, so the next one already stops at the
    // last tick, as do the extremes of int64_t at either end.
    const Case cases[] = {
        {0, DateTime(1970, 1, 1, 0, 0, 0)},
        {-86400, DateTime(1969, 12, 31, 0, 0, 0)},
        {9'224'000'000, DateTime(2262, 4, 19, 6, 13, 20)},
        {253'370'764'800, DateTime(9999, 1, 1, 0, 0, 0)},
        {253'402'300'799, DateTime(DateTime::kMaxTicks - 9'999'999, DateTimeKind::Utc)},
        // Past the calendar: its last moment, or its first.
        {253'402'300'800, DateTime(DateTime::kMaxTicks, DateTimeKind::Utc)},
        {std::numeric_limits<int64_t>::max(), DateTime(DateTime::kMaxTicks, DateTimeKind::Utc)},
        {std::numeric_limits<int64_t>::min(), DateTime(DateTime::kMinTicks, DateTimeKind::Utc)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const DateTime read = SystemWallClock::FromUnixTime(c.seconds, 0);
        EXPECT_EQ(read, c.expected) << read.ToString();
        EXPECT_EQ(read.Kind(), DateTimeKind::Utc);
    }
    // The last nanosecond of a second becomes 9'999'999 ticks; rounding up would spill into the
    // next second.
    EXPECT_EQ(SystemWallClock::FromUnixTime(253'370'764'800, 999'999'999).Ticks(),
              DateTime(9999, 1, 1, 0, 0, 0).Ticks() + 9'999'999);
}

TEST(LocalClockTest, NowIsTheWallClockInTheZone) {
    auto manual = std::make_unique<ManualWallClock>(DateTime(2020, 1, 1, 22, 0, 0));
    // Keeps a way to move the clock after its ownership passes to LocalClock.
    ManualWallClock& wall = *manual;
    LocalClock clock(std::move(manual),
                     std::make_unique<FixedOffsetTimeZone>(TimeSpan::FromHours(3)));

    // 22:00 UTC plus three hours crosses midnight, so the date changes too.
    EXPECT_EQ(clock.Now(), DateTime(2020, 1, 2, 1, 0, 0));
    EXPECT_EQ(clock.Now().Kind(), DateTimeKind::Local);
    EXPECT_EQ(clock.UtcNow(), DateTime(2020, 1, 1, 22, 0, 0));
    EXPECT_EQ(DateTime::Now(clock.Clock(), clock.Zone()), clock.Now());

    wall.AdvanceSeconds(60);
    EXPECT_EQ(clock.Now(), DateTime(2020, 1, 2, 1, 1, 0));

    clock.SetTimeZone(std::make_unique<FixedOffsetTimeZone>(TimeSpan::FromHours(-4)));
    // The wall clock still stands at 22:01 UTC, and four hours less is 18:01 on the first.
    // Changing the zone leaves the UTC time alone.
    EXPECT_EQ(clock.Now(), DateTime(2020, 1, 1, 18, 1, 0));
    // The local time written as a stamp reads back as the same moment.
    EXPECT_EQ(DateTime::FromBinary(clock.Now().ToBinary(clock.Zone()), clock.Zone()).Ticks(),
              clock.Now().Ticks());
}

TEST(LocalClockTest, MissingPartsFallBackToTheSystem) {
    LocalClock clock(nullptr, nullptr);
    EXPECT_EQ(clock.UtcNow().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(clock.Now().Kind(), DateTimeKind::Local);
    // The machine's zone is unknown here, so the check just bounds the offset to a day.
    EXPECT_LE(std::abs((clock.Now() - clock.UtcNow()).TotalSeconds()), 86'400);
}

}  // namespace
}  // namespace silkline
