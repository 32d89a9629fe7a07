#pragma once

#include <compare>
#include <cstdint>

namespace silkline {

// A signed duration in ticks of 100 ns. Arithmetic saturates at the ends of the 64-bit range
// instead of wrapping, so a difference of extreme dates never turns into its opposite.
class TimeSpan {
public:
    static constexpr int64_t kTicksPerMillisecond = 10'000;
    static constexpr int64_t kTicksPerSecond = 1'000 * kTicksPerMillisecond;
    static constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
    static constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
    static constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t ticks) : ticks_(ticks) {}

    static constexpr TimeSpan FromTicks(int64_t ticks) { return TimeSpan(ticks); }
    static TimeSpan FromDays(int64_t days);
    static TimeSpan FromHours(int64_t hours);
    static TimeSpan FromMinutes(int64_t minutes);
    // Rounded to the nearest tick; NaN reads as zero and huge values saturate.
    static TimeSpan FromSeconds(double seconds);

    constexpr int64_t Ticks() const { return ticks_; }
    double TotalSeconds() const { return static_cast<double>(ticks_) / kTicksPerSecond; }

    TimeSpan operator+(TimeSpan other) const;
    TimeSpan operator-(TimeSpan other) const;
    TimeSpan operator-() const;

    constexpr bool operator==(const TimeSpan&) const = default;
    constexpr auto operator<=>(const TimeSpan&) const = default;

private:
    int64_t ticks_ = 0;
};

}  // namespace silkline
