/*
 * Checks DateTime as a count of ticks from 0001-01-01, its calendar fields, and the 64-bit stamp
 * it is stored as. The first group covers fields, arithmetic, clamping and text. The binary group
 * writes stamps with ToBinary and reads them with FromBinary under fixed and daylight saving
 * zones, where a local time is stored as its UTC moment and converted back on reading. Comparison
 * ignores the kind, so tests that care about it check Kind separately.
 */
#include "platform/calendar/DateTime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/calendar/DstRuleTimeZone.h"
#include "platform/calendar/FixedOffsetTimeZone.h"

namespace silkline {
namespace {

// Stamp layout: bit 63 marks a local time, bit 62 a UTC time, neither an unspecified one. The low
// 62 bits hold the ticks, and the calendar's roughly 3.16e18 ticks fit below 2^62, about 4.61e18.
constexpr uint64_t kLocalBit = uint64_t{1} << 63;
constexpr uint64_t kUtcBit = uint64_t{1} << 62;
constexpr uint64_t kLow62 = kUtcBit - 1;
constexpr int64_t kHour = TimeSpan::kTicksPerHour;

// Masks are applied to the unsigned form, since a local stamp has its sign bit set and is negative
// as int64_t.
uint64_t Bits(int64_t stamp) {
    return static_cast<uint64_t>(stamp);
}

DateTime Utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return DateTime(year, month, day, hour, minute, second, 0, DateTimeKind::Utc);
}

// Central European rules with fixed dates: +1, and +2 from 29 March to 25 October, changing at
// 01:00 UTC.
DstRuleTimeZone EuropeLike() {
    // The changes are given as month, day and UTC hour. Locally the clock jumps from 02:00 to
    // 03:00 in March and falls back from 03:00 to 02:00 in October.
    return DstRuleTimeZone(TimeSpan::FromHours(1), TimeSpan::FromHours(2), {3, 29, 1}, {10, 25, 1});
}

TEST(DateTimeTest, KnownTickCounts) {
    EXPECT_EQ(DateTime(1, 1, 1, 0, 0, 0).Ticks(), 0);
    EXPECT_EQ(DateTime(1970, 1, 1, 0, 0, 0).Ticks(), DateTime::kUnixEpochTicks);
    EXPECT_EQ(Utc(2020, 1, 1).Ticks(), 637'134'336'000'000'000);
    // A millisecond is 10,000 ticks, so the first tick of the last millisecond lies 9,999 before
    // the maximum.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).Ticks(), DateTime::kMaxTicks - 9'999);
}

// Walks every day of the calendar with a counter of its own and compares it with the tick
// arithmetic in both directions.
TEST(DateTimeTest, CivilFieldsAgreeWithADayByDayWalkOfTheCalendar) {
    int year = 1;
    int month = 1;
    int day = 1;
    // Day 0 is 0001-01-01. The loop has no condition of its own; it ends below, once the walk
    // steps past 9999-12-31.
    for (int64_t dayNumber = 0;; ++dayNumber) {
        const DateTime fromTicks(dayNumber * TimeSpan::kTicksPerDay, DateTimeKind::Utc);
        // ASSERT rather than EXPECT, so that one wrong day ends the walk instead of failing on
        // every later day.
        ASSERT_EQ(fromTicks.Year(), year) << dayNumber;
        ASSERT_EQ(fromTicks.Month(), month) << dayNumber;
        ASSERT_EQ(fromTicks.Day(), day) << dayNumber;
        ASSERT_EQ(DateTime(year, month, day, 0, 0, 0).Ticks(), fromTicks.Ticks()) << dayNumber;

        // Worked out here without IsLeapYear, so that the walk stays independent of the code under
        // test.
        const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
        const int lengths[] = {31, leap ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        if (++day > lengths[month - 1]) {
            day = 1;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
        if (year > 9999) break;
    }
}

TEST(DateTimeTest, TimeOfDayFields) {
    const DateTime moment(2024, 2, 29, 23, 58, 59, 123);
    EXPECT_EQ(moment.Year(), 2024);
    EXPECT_EQ(moment.Month(), 2);
    EXPECT_EQ(moment.Day(), 29);
    EXPECT_EQ(moment.Hour(), 23);
    EXPECT_EQ(moment.Minute(), 58);
    EXPECT_EQ(moment.Second(), 59);
    EXPECT_EQ(moment.Millisecond(), 123);
    // From 23:58:59.123 on leap day to midnight is 60.877 s: one minute and 877 ms.
    EXPECT_EQ((DateTime(2024, 3, 1, 0, 0, 0) - moment).Ticks(),
              TimeSpan::kTicksPerMinute + 877 * TimeSpan::kTicksPerMillisecond);
}

TEST(DateTimeTest, LeapYears) {
    struct Case {
        int year;
        bool leap;
    };
    // 1900 and 2100 divide by 100 but not by 400, so they are common years; 2000 and 2400 divide
    // by 400 and are leap years.
    for (const Case& c : {Case{1900, false}, Case{2000, true}, Case{2023, false}, Case{2024, true},
                          Case{2100, false}, Case{2400, true}}) {
        SCOPED_TRACE(c.year);
        EXPECT_EQ(DateTime::IsLeapYear(c.year), c.leap);
        // Measures February through the tick arithmetic, independently of IsLeapYear. Both
        // durations are whole seconds, so the quotient is exactly 28 or 29.
        const double februaryDays =
            (DateTime(c.year, 3, 1, 0, 0, 0) - DateTime(c.year, 2, 1, 0, 0, 0)).TotalSeconds() /
            86'400;
        EXPECT_EQ(februaryDays, c.leap ? 29 : 28);
        if (c.leap) {
            EXPECT_EQ(DateTime(c.year, 2, 29, 0, 0, 0).Day(), 29);
        } else {
            EXPECT_THROW(DateTime(c.year, 2, 29, 0, 0, 0), std::out_of_range);
        }
    }
}

TEST(DateTimeTest, FieldsOutsideTheCalendarAreRejected) {
    struct Case {
        int year, month, day, hour, minute, second, millisecond;
    };
    // Each case spoils a single field, mostly by one step past its range. Second 60 is refused
    // too, so leap seconds cannot be expressed. Bad fields throw, unlike tick counts out of range,
    // which are clamped.
    for (const Case& c :
         {Case{0, 1, 1, 0, 0, 0, 0}, Case{10000, 1, 1, 0, 0, 0, 0}, Case{2020, 0, 1, 0, 0, 0, 0},
          Case{2020, 13, 1, 0, 0, 0, 0}, Case{2020, 4, 31, 0, 0, 0, 0},
          Case{2020, 1, 0, 0, 0, 0, 0}, Case{2020, 1, 1, 24, 0, 0, 0},
          Case{2020, 1, 1, 0, 60, 0, 0}, Case{2020, 1, 1, 0, 0, 60, 0},
          Case{2020, 1, 1, 0, 0, 0, 1000}, Case{2020, 1, 1, -1, 0, 0, 0}}) {
        EXPECT_THROW(DateTime(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond),
                     std::out_of_range)
            << c.year << "-" << c.month << "-" << c.day << " " << c.hour << ":" << c.minute << ":"
            << c.second << "." << c.millisecond;
    }
}

TEST(DateTimeTest, DifferenceIsSignedAndReadsInSeconds) {
    const DateTime earlier = Utc(2020, 1, 1);
    const DateTime later = DateTime(2020, 1, 2, 0, 0, 1, 500, DateTimeKind::Utc);
    EXPECT_DOUBLE_EQ((later - earlier).TotalSeconds(), 86'401.5);
    EXPECT_DOUBLE_EQ((earlier - later).TotalSeconds(), -86'401.5);
    EXPECT_EQ(earlier + (later - earlier), later);
    EXPECT_EQ(later - (later - earlier), earlier);
}

// No conversion takes place between kinds: equal ticks compare equal even when they name different
// moments, so callers must bring both sides to one kind first.
TEST(DateTimeTest, ComparisonLooksAtTicksOnly) {
    const DateTime utc(1'000, DateTimeKind::Utc);
    const DateTime local(1'000, DateTimeKind::Local);
    EXPECT_EQ(utc, local);
    EXPECT_LT(DateTime(999, DateTimeKind::Local), utc);
    EXPECT_GT(DateTime(1'001, DateTimeKind::Unspecified), local);
}

TEST(DateTimeTest, ValuesStayWithinTheCalendar) {
    const int64_t int64Max = std::numeric_limits<int64_t>::max();
    const int64_t int64Min = std::numeric_limits<int64_t>::min();
    // The tick constructor clamps to 0..kMaxTicks instead of throwing.
    EXPECT_EQ(DateTime(-1, DateTimeKind::Utc).Ticks(), 0);
    EXPECT_EQ(DateTime(int64Min, DateTimeKind::Utc).Ticks(), 0);
    EXPECT_EQ(DateTime(int64Max, DateTimeKind::Utc).Ticks(), DateTime::kMaxTicks);

    const DateTime last(DateTime::kMaxTicks, DateTimeKind::Local);
    const DateTime first(0, DateTimeKind::Local);
    EXPECT_EQ((last + TimeSpan(1)).Ticks(), DateTime::kMaxTicks);
    // The plain sum would overflow int64_t, so the limit has to be applied before or during the
    // addition, not to its result.
    EXPECT_EQ((last + TimeSpan(int64Max)).Ticks(), DateTime::kMaxTicks);
    EXPECT_EQ((first - TimeSpan(1)).Ticks(), 0);
    EXPECT_EQ((first + TimeSpan(int64Min)).Ticks(), 0);
    // int64Min has no positive counterpart, so subtraction cannot be done by negating the span and
    // adding it.
    EXPECT_EQ((first - TimeSpan(int64Min)).Ticks(), DateTime::kMaxTicks);
    EXPECT_EQ((last + TimeSpan(int64Max)).Kind(), DateTimeKind::Local);
    EXPECT_EQ((last - first).Ticks(), DateTime::kMaxTicks);
}

TEST(DateTimeTest, ToStringForLogs) {
    // The fraction has seven digits, one per tick, so 89 ms prints as 0890000. UTC ends in Z, an
    // unspecified time has no suffix and a local time shows its offset.
    EXPECT_EQ(DateTime(2020, 3, 4, 5, 6, 7, 89, DateTimeKind::Utc).ToString(),
              "2020-03-04T05:06:07.0890000Z");
    EXPECT_EQ(DateTime(1, 1, 1, 0, 0, 0).ToString(), "0001-01-01T00:00:00.0000000");
    const FixedOffsetTimeZone india(TimeSpan::FromMinutes(330));
    const FixedOffsetTimeZone newfoundland(TimeSpan::FromMinutes(-210));
    // ToString gets no zone, so the value must carry the offset it was converted with.
    EXPECT_EQ(Utc(2020, 1, 1).ToLocalTime(india).ToString(), "2020-01-01T05:30:00.0000000+05:30");
    // 210 minutes behind UTC is -03:30, which also moves the date into the previous year.
    EXPECT_EQ(Utc(2020, 1, 1).ToLocalTime(newfoundland).ToString(),
              "2019-12-31T20:30:00.0000000-03:30");
}

// The local times the game writes, in zones on both sides of UTC and across a daylight saving
// change: the stamp carries the UTC moment under bit 63 and reads back to the same local time.
TEST(DateTimeBinaryTest, LocalStampsRoundTripInEveryZone) {
    const FixedOffsetTimeZone utc(TimeSpan(0));
    const FixedOffsetTimeZone tokyo(TimeSpan::FromHours(9));
    const FixedOffsetTimeZone india(TimeSpan::FromMinutes(330));
    const FixedOffsetTimeZone kiribati(TimeSpan::FromHours(14));
    const FixedOffsetTimeZone losAngeles(TimeSpan::FromHours(-8));
    const FixedOffsetTimeZone bakerIsland(TimeSpan::FromHours(-12));
    const DstRuleTimeZone europe = EuropeLike();
    const TimeZone* zones[] = {&utc, &tokyo, &india, &kiribati, &losAngeles, &bakerIsland, &europe};
    // Two moments lie on either side of the March change. The two October ones, 00:30 and 01:30
    // UTC, both read 02:30 local under the daylight saving zone, so only a remembered offset can
    // tell them apart.
    const DateTime moments[] = {Utc(2020, 1, 1),         Utc(2021, 7, 15, 12, 34, 56),
                                Utc(2000, 2, 29, 23),    Utc(2024, 3, 29, 0, 59, 59),
                                Utc(2024, 3, 29, 1),     Utc(2024, 10, 25, 0, 30),
                                Utc(2024, 10, 25, 1, 30)};
    for (const TimeZone* zone : zones) {
        for (const DateTime& moment : moments) {
            SCOPED_TRACE(moment.ToString());
            const DateTime local = moment.ToLocalTime(*zone);
            ASSERT_EQ(local.Kind(), DateTimeKind::Local);
            // Subtraction ignores the kind, so local minus UTC is exactly the zone's offset at
            // that moment.
            ASSERT_EQ((local - moment).Ticks(), zone->OffsetAtUtc(moment.Ticks()).Ticks());

            const int64_t stamp = local.ToBinary(*zone);
            EXPECT_NE(Bits(stamp) & kLocalBit, 0u);
            EXPECT_EQ(static_cast<int64_t>(Bits(stamp) & kLow62), moment.Ticks());

            const DateTime read = DateTime::FromBinary(stamp, *zone);
            EXPECT_EQ(read.Kind(), DateTimeKind::Local);
            EXPECT_EQ(read.Ticks(), local.Ticks());
            // Holds even in the repeated October hour, because the value read back keeps the
            // offset used to convert it.
            EXPECT_EQ(read.ToUniversalTime(*zone).Ticks(), moment.Ticks());
        }
    }
}

TEST(DateTimeBinaryTest, KnownStampText) {
    const FixedOffsetTimeZone paris(TimeSpan::FromHours(1));
    const DateTime local(2020, 1, 1, 1, 0, 0, 0, DateTimeKind::Local);
    // 637134336000000000 with bit 63 set, as the signed decimal the settings store keeps.
    EXPECT_EQ(std::to_string(local.ToBinary(paris)), "-8586237700854775808");
    EXPECT_EQ(DateTime::FromBinary(-8'586'237'700'854'775'807 - 1, paris).Ticks(), local.Ticks());
}

TEST(DateTimeBinaryTest, PlainStampsReadWithoutConversion) {
    const FixedOffsetTimeZone tokyo(TimeSpan::FromHours(9));
    const int64_t ticks = Utc(2021, 6, 1, 8).Ticks();

    // The zone is passed but must have no effect: with both flag bits clear, the stamp is the tick
    // count itself.
    const int64_t unspecified = DateTime(ticks, DateTimeKind::Unspecified).ToBinary(tokyo);
    EXPECT_EQ(unspecified, ticks);
    const DateTime readUnspecified = DateTime::FromBinary(unspecified, tokyo);
    EXPECT_EQ(readUnspecified.Ticks(), ticks);
    EXPECT_EQ(readUnspecified.Kind(), DateTimeKind::Unspecified);

    // Only bit 62 is added, so this stamp stays positive and the Tokyo offset plays no part.
    const int64_t utc = DateTime(ticks, DateTimeKind::Utc).ToBinary(tokyo);
    EXPECT_EQ(Bits(utc), Bits(ticks) | kUtcBit);
    EXPECT_EQ(Bits(utc) & kLocalBit, 0u);
    const DateTime readUtc = DateTime::FromBinary(utc, tokyo);
    EXPECT_EQ(readUtc.Ticks(), ticks);
    EXPECT_EQ(readUtc.Kind(), DateTimeKind::Utc);
}

TEST(DateTimeBinaryTest, StampWrittenInOneZoneReadsAsTheSameMomentInAnother) {
    const FixedOffsetTimeZone tokyo(TimeSpan::FromHours(9));
    const FixedOffsetTimeZone newYork(TimeSpan::FromHours(-5));
    const DateTime writtenInTokyo(2022, 5, 10, 8, 0, 0, 0, DateTimeKind::Local);

    const DateTime readInNewYork = DateTime::FromBinary(writtenInTokyo.ToBinary(tokyo), newYork);
    EXPECT_EQ(readInNewYork.Kind(), DateTimeKind::Local);
    EXPECT_EQ(readInNewYork.ToUniversalTime(newYork), writtenInTokyo.ToUniversalTime(tokyo));
    // 08:00 in Tokyo is 23:00 UTC on the day before, which is 18:00 in New York.
    EXPECT_EQ(readInNewYork, DateTime(2022, 5, 9, 18, 0, 0));
}

// A stamp is converted by the rule in force at its own moment, not by today's offset.
TEST(DateTimeBinaryTest, ReadingConvertsByTheRuleAtTheStampsMoment) {
    const DstRuleTimeZone europe = EuropeLike();
    // Sets the local flag by hand instead of calling ToBinary, so that only the reading side is
    // under test.
    const auto stampOf = [](const DateTime& utc) {
        return static_cast<int64_t>(Bits(utc.Ticks()) | kLocalBit);
    };
    // Noon UTC reads as 13:00 in January at +1 and as 14:00 in July at +2.
    EXPECT_EQ(DateTime::FromBinary(stampOf(Utc(2023, 1, 10, 12)), europe),
              DateTime(2023, 1, 10, 13, 0, 0));
    EXPECT_EQ(DateTime::FromBinary(stampOf(Utc(2023, 7, 10, 12)), europe),
              DateTime(2023, 7, 10, 14, 0, 0));
}

// Without a remembered offset, a local reading is turned into UTC by the zone: the repeated hour
// in October counts as standard time, the skipped hour in March as if the clock had not moved yet.
TEST(DateTimeBinaryTest, LocalReadingsAroundDaylightSavingChanges) {
    const DstRuleTimeZone europe = EuropeLike();
    // Masking off the flags leaves plain UTC ticks, which works here because these moments lie
    // well inside the calendar.
    const auto utcTicksOf = [&](const DateTime& local) {
        return static_cast<int64_t>(Bits(local.ToBinary(europe)) & kLow62);
    };
    // 02:30 occurs twice that night. Standard time, +1, gives 01:30 UTC; daylight time would have
    // given 00:30.
    EXPECT_EQ(utcTicksOf(DateTime(2024, 10, 25, 2, 30, 0, 0, DateTimeKind::Local)),
              Utc(2024, 10, 25, 1, 30).Ticks());
    // 02:30 does not exist that night; taking the offset from before the change, +1, gives 01:30
    // UTC.
    EXPECT_EQ(utcTicksOf(DateTime(2024, 3, 29, 2, 30, 0, 0, DateTimeKind::Local)),
              Utc(2024, 3, 29, 1, 30).Ticks());
    EXPECT_EQ(utcTicksOf(DateTime(2024, 7, 1, 12, 0, 0, 0, DateTimeKind::Local)),
              Utc(2024, 7, 1, 10).Ticks());
}

// Just after 0001-01-01 in a zone ahead of UTC the moment in UTC falls before year 1; just
// before the end of 9999 behind UTC it falls after the calendar. Both still round trip.
TEST(DateTimeBinaryTest, LocalTimesAtTheEdgesOfTheCalendarRoundTrip) {
    const FixedOffsetTimeZone ahead(TimeSpan::FromHours(5));
    const FixedOffsetTimeZone behind(TimeSpan::FromHours(-5));

    const DateTime early(1, 1, 1, 3, 0, 0, 0, DateTimeKind::Local);
    const int64_t earlyStamp = early.ToBinary(ahead);
    // 03:00 minus five hours is two hours below zero. It is stored modulo 2^62, as 2^62 - 2 h,
    // which leaves bit 62 clear beside the local flag.
    EXPECT_EQ(Bits(earlyStamp), kLocalBit | (kUtcBit - 2 * kHour));
    EXPECT_EQ(DateTime::FromBinary(earlyStamp, ahead).Ticks(), early.Ticks());

    const DateTime late(9999, 12, 31, 22, 0, 0, 0, DateTimeKind::Local);
    const int64_t lateStamp = late.ToBinary(behind);
    // 22:00 plus five hours ends three hours past the calendar. The 62 bits have room for that, so
    // it is stored as it is, not clamped.
    EXPECT_EQ(static_cast<int64_t>(Bits(lateStamp) & kLow62), late.Ticks() + 5 * kHour);
    EXPECT_EQ(DateTime::FromBinary(lateStamp, behind).Ticks(), late.Ticks());
}

// Damaged or foreign stamps decode to the nearest end of the calendar; nothing overflows.
TEST(DateTimeBinaryTest, OutOfRangeStampsAreClamped) {
    const FixedOffsetTimeZone ahead(TimeSpan::FromHours(3));
    const FixedOffsetTimeZone utc(TimeSpan(0));
    const int64_t int64Max = std::numeric_limits<int64_t>::max();
    const int64_t int64Min = std::numeric_limits<int64_t>::min();
    struct Case {
        int64_t stamp;
        const TimeZone* zone;
        int64_t ticks;
        DateTimeKind kind;
    };
    const Case cases[] = {
        // Plain ticks past the end of 9999.
        {DateTime::kMaxTicks + 1, &utc, DateTime::kMaxTicks, DateTimeKind::Unspecified},
        {static_cast<int64_t>(kLow62), &utc, DateTime::kMaxTicks, DateTimeKind::Unspecified},
        // Bit 62 with every tick bit set.
        {int64Max, &utc, DateTime::kMaxTicks, DateTimeKind::Utc},
        // Bit 63 alone: UTC year 1, three hours later locally.
        {int64Min, &ahead, 3 * kHour, DateTimeKind::Local},
        // All bits: one tick before year 1 in UTC, still before it locally at +0.
        {-1, &utc, 0, DateTimeKind::Local},
        {-1, &ahead, 3 * kHour - 1, DateTimeKind::Local},
        // A local stamp whose UTC moment lies between the calendar's end and the wrapped band.
        {static_cast<int64_t>(kLocalBit | (uint64_t{1} << 61) | (uint64_t{1} << 60)), &ahead,
         DateTime::kMaxTicks, DateTimeKind::Local},
    };
    // Local stamps get the offset before the clamp: all low bits set mean -1 tick, which becomes 3
    // h - 1 in the zone at +3 but is cut to 0 at +0. The kind must survive clamping in every case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stamp);
        const DateTime read = DateTime::FromBinary(c.stamp, *c.zone);
        EXPECT_EQ(read.Ticks(), c.ticks);
        EXPECT_EQ(read.Kind(), c.kind);
    }
}

}  // namespace
}  // namespace silkline
