#pragma once

#include <chrono>

namespace silkline {

// The monotonic clock that paces frames, in seconds from an arbitrary origin.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double Seconds() const = 0;
};

// Time moves only when a test or the headless host moves it.
class ManualClock : public Clock {
public:
    double Seconds() const override { return seconds_; }
    void Advance(double seconds) { seconds_ += seconds; }
    void Set(double seconds) { seconds_ = seconds; }

private:
    double seconds_ = 0.0;
};

// The machine's steady clock, for hosts that run in real time.
class SteadyClock : public Clock {
public:
    SteadyClock() : origin_(std::chrono::steady_clock::now()) {}
    double Seconds() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - origin_).count();
    }

private:
    std::chrono::steady_clock::time_point origin_;
};

}  // namespace silkline
