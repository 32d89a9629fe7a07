#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/Handle.h"
#include "platform/core/Trackable.h"

namespace silkline {

class SceneLoad;

// What a suspended routine waits for. The frame loop resumes it when the wait is over.
enum class RoutineWait {
    None,
    NextFrame,
    ScaledSeconds,
    RealSeconds,
    EndOfFrame,
    SceneLoad,
    Condition,
};

// A C++20 coroutine that runs on the frame loop: `Routine Blink() { co_await WaitSeconds(1); }`.
// Start it on a component with StartRoutine; it then belongs to that component's object.
class Routine {
public:
    // The condition of a WaitUntil, which lives in the awaiter for as long as the routine waits:
    // the promise only points at it, so a wait allocates nothing.
    class Condition {
    public:
        Condition() = default;
        template <class F>
        explicit Condition(F& condition)
            : condition_(&condition), check_([](void* c) { return (*static_cast<F*>(c))(); }) {}
        explicit operator bool() const { return check_ != nullptr; }
        bool operator()() const { return check_(condition_); }

    private:
        void* condition_ = nullptr;
        bool (*check_)(void*) = nullptr;
    };

    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        double until = 0.0;
        uint64_t frame = 0;
        std::shared_ptr<const SceneLoad> load;
        Condition condition;
        std::exception_ptr error;
        // The object whose member function the routine is: it must not run on without it.
        Handle self;

        promise_type() = default;
        template <class First, class... Rest>
        promise_type(First& first, Rest&...) {
            if constexpr (std::is_base_of_v<Trackable, std::remove_cvref_t<First>>) {
                self = first.GetHandle();
            }
        }

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    explicit operator bool() const { return static_cast<bool>(handle_); }
    // Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

namespace detail {
uint64_t CurrentFrameForRoutines();
double ScaledNowForRoutines();
double RealNowForRoutines();
}  // namespace detail

// The awaitables below have constructors on purpose: g++ 12 destroys an aggregate temporary of a
// co_await expression twice, which frees a shared pointer member too early.

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = RoutineWait::NextFrame;
        h.promise().frame = detail::CurrentFrameForRoutines();
    }
    void await_resume() const noexcept {}
};

// Resumes once this many seconds of scaled game time have passed; stands still at time scale 0.
// Durations are doubles all the way to the deadline: a float's 0.1 is a little over 0.1, which
// at 60 frames a second ends the wait a whole frame late.
struct WaitSeconds {
    explicit WaitSeconds(double seconds_) : seconds(seconds_) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = RoutineWait::ScaledSeconds;
        h.promise().frame = detail::CurrentFrameForRoutines();
        h.promise().until = detail::ScaledNowForRoutines() + seconds;
    }
    void await_resume() const noexcept {}
};

// Resumes once this many seconds of unscaled time have passed, whatever the time scale.
struct WaitRealSeconds {
    explicit WaitRealSeconds(double seconds_) : seconds(seconds_) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = RoutineWait::RealSeconds;
        h.promise().frame = detail::CurrentFrameForRoutines();
        h.promise().until = detail::RealNowForRoutines() + seconds;
    }
    void await_resume() const noexcept {}
};

// Resumes at the end of the current frame, after drawing.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = RoutineWait::EndOfFrame;
        h.promise().frame = detail::CurrentFrameForRoutines();
    }
    void await_resume() const noexcept {}
};

// Resumes in the frame after the scene load has finished.
struct WaitForLoad {
    explicit WaitForLoad(std::shared_ptr<const SceneLoad> load_) : load(std::move(load_)) {}
    std::shared_ptr<const SceneLoad> load;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        h.promise().wait = RoutineWait::SceneLoad;
        h.promise().frame = detail::CurrentFrameForRoutines();
        h.promise().load = load;
    }
    void await_resume() const noexcept {}
};

// Resumes in the first later frame in which the condition holds: `co_await WaitUntil([&] {...})`.
// The condition stays in the awaiter, which lives in the routine's frame while it waits; the
// scheduler asks it through a pointer, so a wait copies and allocates nothing. A condition that
// throws ends its routine with an error line.
template <class F>
class WaitUntil {
public:
    explicit WaitUntil(F condition) : condition_(std::move(condition)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) {
        h.promise().wait = RoutineWait::Condition;
        h.promise().frame = detail::CurrentFrameForRoutines();
        h.promise().condition = Routine::Condition(condition_);
    }
    void await_resume() const noexcept {}

private:
    F condition_;
};
template <class F>
WaitUntil(F) -> WaitUntil<F>;

// Names a started routine so that it can be stopped. Empty when the routine could not start.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    uint64_t Id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const RoutineHandle&) const = default;

private:
    uint64_t id_ = 0;
};

}  // namespace silkline
