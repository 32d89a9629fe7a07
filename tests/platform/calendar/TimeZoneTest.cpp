/*
 * Checks the offset that two kinds of time zone give for a moment held as a tick count. One zone
 * is built from a pair of yearly changes, and the tests probe it around those changes, across the
 * new year and with a leap day. The other reads the process's TZ variable, so its tests share a
 * fixture that saves the variable first and restores it last. Such a test has to call UseZone
 * before it asks for an offset.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/calendar/DateTime.h"
#include "platform/calendar/DstRuleTimeZone.h"
#include "platform/calendar/SystemTimeZone.h"

namespace silkline {
namespace {

// The result is a bare calendar count with no kind attached, so it also serves for a local
// reading, as in the OffsetAtLocal check.
int64_t UtcTicks(int year, int month, int day, int hour, int minute = 0) {
    return DateTime(year, month, day, hour, minute, 0).Ticks();
}

TEST(DstRuleTimeZoneTest, OffsetChangesAtTheGivenUtcMoments) {
    // A transition is month, day and hour in UTC. The first one starts daylight time and the
    // second ends it.
    const DstRuleTimeZone zone(TimeSpan::FromHours(1), TimeSpan::FromHours(2), {3, 29, 1},
                               {10, 25, 1});
    struct Case {
        int64_t utcTicks;
        int hours;
    };
    // Each change is probed one tick before and exactly on its moment. The new offset already
    // holds on that tick: 29 March 01:00 gives 2 hours, one tick earlier still gives 1.
    for (const Case& c :
         {Case{UtcTicks(2024, 1, 1, 0), 1}, Case{UtcTicks(2024, 3, 29, 1) - 1, 1},
          Case{UtcTicks(2024, 3, 29, 1), 2}, Case{UtcTicks(2024, 7, 1, 12), 2},
          Case{UtcTicks(2024, 10, 25, 1) - 1, 2}, Case{UtcTicks(2024, 10, 25, 1), 1},
          Case{UtcTicks(2024, 12, 31, 23), 1}}) {
        SCOPED_TRACE(DateTime(c.utcTicks, DateTimeKind::Utc).ToString());
        EXPECT_EQ(zone.OffsetAtUtc(c.utcTicks), TimeSpan::FromHours(c.hours));
    }
}

TEST(DstRuleTimeZoneTest, DaylightPeriodMaySpanTheNewYear) {
    // The start, 5 October, comes later in the year than the end, 6 April, so daylight time covers
    // both ends of a calendar year and standard time the middle.
    const DstRuleTimeZone sydney(TimeSpan::FromHours(10), TimeSpan::FromHours(11), {10, 5, 16},
                                 {4, 6, 16});
    EXPECT_EQ(sydney.OffsetAtUtc(UtcTicks(2024, 1, 15, 0)), TimeSpan::FromHours(11));
    EXPECT_EQ(sydney.OffsetAtUtc(UtcTicks(2024, 7, 15, 0)), TimeSpan::FromHours(10));
    EXPECT_EQ(sydney.OffsetAtUtc(UtcTicks(2024, 12, 15, 0)), TimeSpan::FromHours(11));
}

TEST(DstRuleTimeZoneTest, LeapDayRuleFallsOnTheLastDayOfFebruaryInOtherYears) {
    const DstRuleTimeZone zone(TimeSpan(0), TimeSpan::FromHours(1), {2, 29, 0}, {9, 1, 0});
    // 2023 has no 29 February, so the start moves to 28 February 00:00. In 2024 the day exists,
    // and 28 February 23:00 is still standard time.
    EXPECT_EQ(zone.OffsetAtUtc(UtcTicks(2023, 2, 28, 0)), TimeSpan::FromHours(1));
    EXPECT_EQ(zone.OffsetAtUtc(UtcTicks(2024, 2, 28, 23)), TimeSpan(0));
    EXPECT_EQ(zone.OffsetAtUtc(UtcTicks(2024, 2, 29, 0)), TimeSpan::FromHours(1));
}

TEST(DstRuleTimeZoneTest, TransitionsOutsideTheCalendarAreRejected) {
    using Transition = DstRuleTimeZone::Transition;
    // The values sit just outside each range: months 0 and 13, days 0 and 32, hours 24 and -1.
    for (const Transition& bad :
         {Transition{0, 1, 0}, Transition{13, 1, 0}, Transition{1, 0, 0}, Transition{1, 32, 0},
          Transition{1, 1, 24}, Transition{1, 1, -1}}) {
        EXPECT_THROW(DstRuleTimeZone(TimeSpan(0), TimeSpan::FromHours(1), bad, {9, 1, 0}),
                     std::invalid_argument);
        EXPECT_THROW(DstRuleTimeZone(TimeSpan(0), TimeSpan::FromHours(1), {3, 1, 0}, bad),
                     std::invalid_argument);
    }
}

// Sets TZ for one test and puts the process's zone back afterwards.
class SystemTimeZoneTest : public testing::Test {
protected:
    void SetUp() override {
        // The value is copied because a later setenv may invalidate the pointer getenv returned.
        if (const char* value = std::getenv("TZ")) saved_ = value;
    }
    void TearDown() override {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            // An unset TZ is not the same as an empty one, so it has to be removed again.
            unsetenv("TZ");
        }
        tzset();
    }
    static void UseZone(const char* rule) {
        setenv("TZ", rule, 1);
        // The C library may keep the old rules until tzset makes it read TZ again.
        tzset();
    }

private:
    std::optional<std::string> saved_;
};

TEST_F(SystemTimeZoneTest, FollowsTheProcessZoneIncludingDaylightSaving) {
    // POSIX rules need no zone database: US Eastern, daylight time from the second Sunday of
    // March to the first Sunday of November.
    UseZone("EST5EDT,M3.2.0,M11.1.0");
    const SystemTimeZone zone;
    EXPECT_EQ(zone.OffsetAtUtc(UtcTicks(2024, 1, 15, 12)), TimeSpan::FromHours(-5));
    EXPECT_EQ(zone.OffsetAtUtc(UtcTicks(2024, 7, 15, 12)), TimeSpan::FromHours(-4));
    // 2024-03-10 02:00 EST is 07:00 UTC.
    EXPECT_EQ(zone.OffsetAtUtc(UtcTicks(2024, 3, 10, 7) - 1), TimeSpan::FromHours(-5));
    EXPECT_EQ(zone.OffsetAtUtc(UtcTicks(2024, 3, 10, 7)), TimeSpan::FromHours(-4));
    // 08:00 local is the same moment as the 12:00 UTC checked above.
    EXPECT_EQ(zone.OffsetAtLocal(UtcTicks(2024, 7, 15, 8)), TimeSpan::FromHours(-4));

    // The existing zone object must follow the new rule. POSIX offsets count westwards, so -5:30
    // means 330 minutes ahead of UTC.
    UseZone("<+0530>-5:30");
    EXPECT_EQ(zone.OffsetAtUtc(UtcTicks(2024, 1, 15, 12)), TimeSpan::FromMinutes(330));
}

TEST_F(SystemTimeZoneTest, MomentsFarFromThePresentGetAnOffsetFromTheWindow) {
    UseZone("EST5EDT,M3.2.0,M11.1.0");
    const SystemTimeZone zone;
    EXPECT_EQ(zone.OffsetAtUtc(0), TimeSpan::FromHours(-5));
    // July of year 1 still gets the winter offset, while July of 9999 below gets the summer one.
    EXPECT_EQ(zone.OffsetAtUtc(UtcTicks(1, 7, 1, 0)), TimeSpan::FromHours(-5));
    EXPECT_EQ(zone.OffsetAtUtc(UtcTicks(9999, 7, 1, 0)), TimeSpan::FromHours(-4));
    EXPECT_EQ(zone.OffsetAtUtc(DateTime::kMaxTicks), TimeSpan::FromHours(-5));

    // A stamp from year 1 read in the system zone: converted, clamped, no failure.
    const DateTime read = DateTime::FromBinary(std::numeric_limits<int64_t>::min(), zone);
    // Five hours before tick 0 would be negative, so the result stops at 0.
    EXPECT_EQ(read.Ticks(), 0);
    EXPECT_EQ(read.Kind(), DateTimeKind::Local);
}

}  // namespace
}  // namespace silkline
