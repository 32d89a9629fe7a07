#include "platform/calendar/DateTime.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/calendar/TimeZone.h"
#include "platform/calendar/WallClock.h"

namespace silkline {

namespace {

constexpr uint64_t kLocalBit = uint64_t{1} << 63;
constexpr uint64_t kUtcBit = uint64_t{1} << 62;
constexpr uint64_t kTickMask = kUtcBit - 1;
// A local moment shortly after 0001-01-01 in a zone ahead of UTC lies before year 1 in UTC; the
// stamp keeps it by wrapping it into the top of the 62-bit field.
constexpr int64_t kWrap = int64_t{1} << 62;

// Days between 1970-01-01 and 0001-01-01.
constexpr int64_t kDaysBeforeUnixEpoch = 719'162;

struct CivilDate {
    int year;
    int month;
    int day;
};

// Day number counted from 1970-01-01 on the proleptic Gregorian calendar. The year is shifted to
// start in March so that the leap day falls at its end, which makes month lengths a linear
// formula.
int64_t DaysFromCivil(int64_t year, int64_t month, int64_t day) {
    year -= month <= 2 ? 1 : 0;
    const int64_t era = (year >= 0 ? year : year - 399) / 400;
    const int64_t yearOfEra = year - era * 400;
    const int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146'097 + dayOfEra - 719'468;
}

CivilDate CivilFromDays(int64_t days) {
    days += 719'468;
    const int64_t era = (days >= 0 ? days : days - 146'096) / 146'097;
    const int64_t dayOfEra = days - era * 146'097;
    const int64_t yearOfEra =
        (dayOfEra - dayOfEra / 1'460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t shiftedMonth = (5 * dayOfYear + 2) / 153;
    const int64_t day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const int64_t month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    const int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

CivilDate CivilFromTicks(int64_t ticks) {
    return CivilFromDays(ticks / TimeSpan::kTicksPerDay - kDaysBeforeUnixEpoch);
}

int64_t ClampTicks(int64_t ticks) {
    return std::clamp(ticks, DateTime::kMinTicks, DateTime::kMaxTicks);
}

// Real zones stay within -12 h .. +14 h. Holding whatever a zone reports to a day keeps every sum
// of ticks and offset far from the 64-bit limits.
TimeSpan ClampOffset(TimeSpan offset) {
    return TimeSpan(std::clamp(offset.Ticks(), -TimeSpan::kTicksPerDay, TimeSpan::kTicksPerDay));
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(ClampTicks(ticks)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond,
                   DateTimeKind kind)
    : kind_(kind) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
        second < 0 || second > 59 || millisecond < 0 || millisecond > 999) {
        throw std::out_of_range("date or time field out of range");
    }
    const int64_t days = DaysFromCivil(year, month, day) + kDaysBeforeUnixEpoch;
    ticks_ = days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
             minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
             millisecond * TimeSpan::kTicksPerMillisecond;
}

bool DateTime::IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return (month == 2 && IsLeapYear(year)) ? 29 : kDays[month - 1];
}

int DateTime::Year() const {
    return CivilFromTicks(ticks_).year;
}
int DateTime::Month() const {
    return CivilFromTicks(ticks_).month;
}
int DateTime::Day() const {
    return CivilFromTicks(ticks_).day;
}

int DateTime::Hour() const {
    return static_cast<int>(ticks_ / TimeSpan::kTicksPerHour % 24);
}

int DateTime::Minute() const {
    return static_cast<int>(ticks_ / TimeSpan::kTicksPerMinute % 60);
}

int DateTime::Second() const {
    return static_cast<int>(ticks_ / TimeSpan::kTicksPerSecond % 60);
}

int DateTime::Millisecond() const {
    return static_cast<int>(ticks_ / TimeSpan::kTicksPerMillisecond % 1000);
}

DateTime DateTime::Now(const WallClock& clock, const TimeZone& zone) {
    return DateTime(clock.UtcNow().Ticks(), DateTimeKind::Utc).ToLocalTime(zone);
}

DateTime DateTime::LocalWithOffset(int64_t utcTicks, TimeSpan offset) {
    const int64_t localTicks = utcTicks + offset.Ticks();
    DateTime local(localTicks, DateTimeKind::Local);
    // A clamped reading no longer corresponds to utcTicks + offset.
    if (local.ticks_ == localTicks) local.knownOffset_ = offset;
    return local;
}

TimeSpan DateTime::OffsetForLocal(const TimeZone& zone) const {
    return knownOffset_ ? *knownOffset_ : ClampOffset(zone.OffsetAtLocal(ticks_));
}

DateTime DateTime::ToLocalTime(const TimeZone& zone) const {
    if (kind_ == DateTimeKind::Local) return *this;
    return LocalWithOffset(ticks_, ClampOffset(zone.OffsetAtUtc(ticks_)));
}

DateTime DateTime::ToUniversalTime(const TimeZone& zone) const {
    if (kind_ == DateTimeKind::Utc) return *this;
    return DateTime(ticks_ - OffsetForLocal(zone).Ticks(), DateTimeKind::Utc);
}

int64_t DateTime::ToBinary(const TimeZone& zone) const {
    switch (kind_) {
        case DateTimeKind::Local: {
            int64_t utcTicks = ticks_ - OffsetForLocal(zone).Ticks();
            if (utcTicks < 0) utcTicks += kWrap;
            return static_cast<int64_t>(static_cast<uint64_t>(utcTicks) | kLocalBit);
        }
        case DateTimeKind::Utc:
            return static_cast<int64_t>(static_cast<uint64_t>(ticks_) | kUtcBit);
        case DateTimeKind::Unspecified:
            break;
    }
    return ticks_;
}

DateTime DateTime::FromBinary(int64_t stamp, const TimeZone& zone) {
    const auto bits = static_cast<uint64_t>(stamp);
    auto ticks = static_cast<int64_t>(bits & kTickMask);
    if ((bits & kLocalBit) == 0) {
        return DateTime(ticks, (bits & kUtcBit) ? DateTimeKind::Utc : DateTimeKind::Unspecified);
    }
    // Undo the wrap of moments just before year 1; anything between the end of the calendar and
    // the wrapped band cannot have been written by ToBinary and ends up clamped.
    if (ticks > kWrap - TimeSpan::kTicksPerDay) ticks -= kWrap;
    const TimeSpan offset = ClampOffset(zone.OffsetAtUtc(ClampTicks(ticks)));
    return LocalWithOffset(ticks, offset);
}

std::string DateTime::ToString() const {
    const CivilDate date = CivilFromTicks(ticks_);
    char text[48];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", date.year, date.month,
                  date.day, Hour(), Minute(), Second(),
                  static_cast<long long>(ticks_ % TimeSpan::kTicksPerSecond));
    std::string result(text);
    if (kind_ == DateTimeKind::Utc) {
        result += 'Z';
    } else if (kind_ == DateTimeKind::Local && knownOffset_) {
        const int64_t minutes = knownOffset_->Ticks() / TimeSpan::kTicksPerMinute;
        std::snprintf(text, sizeof text, "%c%02lld:%02lld", minutes < 0 ? '-' : '+',
                      static_cast<long long>(std::llabs(minutes) / 60),
                      static_cast<long long>(std::llabs(minutes) % 60));
        result += text;
    }
    return result;
}

DateTime DateTime::operator+(TimeSpan span) const {
    // Saturate before adding: ticks_ lies within the calendar, so neither bound can overflow.
    int64_t ticks = 0;
    if (span.Ticks() > kMaxTicks - ticks_) {
        ticks = kMaxTicks;
    } else if (span.Ticks() < kMinTicks - ticks_) {
        ticks = kMinTicks;
    } else {
        ticks = ticks_ + span.Ticks();
    }
    // The result may lie across a daylight saving change, so a remembered offset is not carried.
    return DateTime(ticks, kind_);
}

DateTime DateTime::operator-(TimeSpan span) const {
    return *this + (-span);
}

TimeSpan DateTime::operator-(const DateTime& other) const {
    return TimeSpan(ticks_ - other.ticks_);
}

}  // namespace silkline
