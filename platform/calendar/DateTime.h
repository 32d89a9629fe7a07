#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/calendar/TimeSpan.h"

namespace silkline {

class TimeZone;
class WallClock;

enum class DateTimeKind { Unspecified, Utc, Local };

// A moment on the proleptic Gregorian calendar: ticks of 100 ns since 0001-01-01 00:00:00 and a
// kind telling whether the reading is UTC, local wall-clock time or unspecified.
//
// Every value stays within 0001-01-01 00:00:00 .. 9999-12-31 23:59:59.9999999: constructing from
// ticks, adding spans and reading binary stamps clamp to that range rather than wrap, so a
// corrupted stamp or an absurd span yields an extreme date, never undefined behaviour.
//
// Equality and ordering compare ticks only, whatever the kind.
class DateTime {
public:
    static constexpr int64_t kMinTicks = 0;
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;
    // 1970-01-01 00:00:00, the origin of the system clock.
    static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

    DateTime() = default;
    // Ticks outside the range are clamped.
    DateTime(int64_t ticks, DateTimeKind kind);
    // Throws std::out_of_range when a field lies outside the calendar (month 13, February 30,
    // year 10000, hour 24 and the like).
    DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;

    // Local time now: the wall clock's UTC reading converted by the zone.
    static DateTime Now(const WallClock& clock, const TimeZone& zone);

    // A Utc or Unspecified value is read as UTC and converted; a Local value is returned as is.
    DateTime ToLocalTime(const TimeZone& zone) const;
    // A Local or Unspecified value is read as local time and converted; a Utc value is returned
    // as is.
    DateTime ToUniversalTime(const TimeZone& zone) const;

    // The signed 64-bit stamp. Local: bit 63 set, bits 0-61 the moment in UTC (wrapped by 2^62
    // when it falls before year 1); Utc: bit 62 set over the plain ticks; Unspecified: the plain
    // ticks. The zone is consulted only for a Local value whose offset is not already known.
    int64_t ToBinary(const TimeZone& zone) const;
    // Bit 63 set: the UTC moment is converted to local time by the zone's rules at that moment
    // and the result is Local. Bit 63 clear: plain ticks without conversion, Utc when bit 62 is
    // set. Every 64-bit value decodes to an in-range date.
    static DateTime FromBinary(int64_t stamp, const TimeZone& zone);

    // "2020-01-01T00:00:00.0000000" plus "Z" for UTC, or the offset when a local value knows it.
    std::string ToString() const;

    bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    std::strong_ordering operator<=>(const DateTime& other) const {
        return ticks_ <=> other.ticks_;
    }

    // Saturates at the ends of the range.
    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const;
    TimeSpan operator-(const DateTime& other) const;

private:
    // A local value made from a UTC moment remembers the offset used, so that writing it back
    // out gives the same moment even in the hour that repeats when daylight saving time ends,
    // where the local reading alone is ambiguous.
    static DateTime LocalWithOffset(int64_t utcTicks, TimeSpan offset);
    TimeSpan OffsetForLocal(const TimeZone& zone) const;

    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
    std::optional<TimeSpan> knownOffset_;
};

}  // namespace silkline
