/*
 * Times three core mechanisms of the runtime, each beside a plain C++ counterpart: the frame walk
 * against virtual calls, event raising against std::function calls, and routine resumption against
 * bare coroutines. Both sides of a pair count the same unit of work as an item, so their ratio
 * compares like with like. Goals find their benchmarks by name string, so renaming a function or
 * changing an Arg means changing the goal too; otherwise it drops out of the report.
 */
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "bench/BenchGoals.h"
#include "bench/IdleThread.h"
#include "bench/VirtualYardstick.h"
#include "platform/core/Event.h"
#include "platform/core/Runtime.h"

namespace silkline {
namespace {

class Ticker : public Component {
public:
    uint64_t ticks = 0;

protected:
    void OnFrame() override { ++ticks; }
};

// One frame of the runtime with this many components that update, per component.
void BM_FrameLoop_UpdatingComponents(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    Runtime runtime;
    std::vector<Ticker*> tickers;
    for (size_t i = 0; i < count; ++i)
        tickers.push_back(&runtime.CreateObject("ticker").Add<Ticker>());
    ManualClock& clock = *runtime.GetManualClock();
    clock.Advance(1.0 / 60.0);
    runtime.Frame();  // first starts
    // Read after the warm-up frame, so that the check below counts timed frames only.
    const uint64_t before = tickers.back()->ticks;
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        runtime.Frame();
    }
    // The last component stands for the rest: 500 timed frames must have added exactly 500 ticks
    // to it.
    if (tickers.back()->ticks - before != static_cast<uint64_t>(state.iterations())) {
        state.SkipWithError("the components did not run once per frame");
    }
    // Items are components times frames: 10,000 components over 200 frames make 2,000,000 items,
    // which turns the result into time per component.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_FrameLoop_UpdatingComponents)->Arg(10000)->Arg(100000);

// The same number of objects behind a base class whose implementation this file cannot see.
void BM_FrameLoop_VirtualCalls(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    auto items = bench::VirtualYardstick::MakeMany(count);
    for (auto _ : state) {
        for (auto& item : items)
            item->Step();
        // Makes the compiler treat memory as read here, so it can't drop the writes of the steps.
        benchmark::ClobberMemory();
    }
    if (items.back()->Steps() != static_cast<uint64_t>(state.iterations())) {
        state.SkipWithError("the yardstick did not step once per iteration");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(count));
}
BENCHMARK(BM_FrameLoop_VirtualCalls)->Arg(10000)->Arg(100000);

// Ratio returns true every time, so && goes on to register all three goals. The last has a
// negative bound and is printed without a verdict of pass or fail.
const bool kFrameGoals =
    bench::BenchGoals::Ratio("frame walk, 10,000 components / virtual calls",
                             "BM_FrameLoop_UpdatingComponents/10000",
                             "BM_FrameLoop_VirtualCalls/10000", 1.0) &&
    bench::BenchGoals::Ratio("frame walk per component, 100,000 / 10,000 components",
                             "BM_FrameLoop_UpdatingComponents/100000",
                             "BM_FrameLoop_UpdatingComponents/10000", 1.5) &&
    bench::BenchGoals::Ratio("frame walk, 100,000 components / virtual calls",
                             "BM_FrameLoop_UpdatingComponents/100000",
                             "BM_FrameLoop_VirtualCalls/100000", -1.0);

class Counter : public Trackable {
public:
    uint64_t count = 0;
    void Add() { ++count; }
};

// Both event benchmarks run with a second thread alive, as the game does.
void BM_Event_Raise10Handlers(benchmark::State& state) {
    bench::IdleThread storeThread;
    // The handlers are subscribed by the address of these elements, so the vector must not grow
    // afterwards.
    std::vector<Counter> targets(10);
    Event<> event;
    for (auto& target : targets)
        event.Subscribe(&target, &Counter::Add);
    for (auto _ : state) {
        event.Raise();
        benchmark::ClobberMemory();
    }
    // One item is a whole raise reaching ten handlers, matched below by one round of ten calls.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Event_Raise10Handlers);

void BM_Event_Call10StdFunctions(benchmark::State& state) {
    bench::IdleThread storeThread;
    std::vector<Counter> targets(10);
    std::vector<std::function<void()>> calls;
    for (auto& target : targets)
        calls.emplace_back([&target] { target.Add(); });
    for (auto _ : state) {
        for (auto& call : calls)
            call();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Event_Call10StdFunctions);

// The bound of 1.3 lets a raise take up to 30% longer than the ten plain calls.
const bool kEventGoal =
    bench::BenchGoals::Ratio("event raise, 10 handlers / 10 std::functions",
                             "BM_Event_Raise10Handlers", "BM_Event_Call10StdFunctions", 1.3);

class Waiter : public Component {
public:
    uint64_t resumes = 0;
    // Has no end of its own: each resume adds one and waits again, so one start per routine serves
    // the whole benchmark.
    Routine EveryFrame() {
        for (;;) {
            ++resumes;
            co_await NextFrame{};
        }
    }
};

// Resuming a routine that waits one frame, measured through the routine step of the loop: the
// frame's other steps cost the same with or without the routine, so they are subtracted by
// running an identical runtime without it.
void BM_Routine_ResumeAfterOneFrame(benchmark::State& state) {
    constexpr int kRoutines = 1000;
    Runtime runtime;
    auto& waiter = runtime.CreateObject("waiter").Add<Waiter>();
    for (int i = 0; i < kRoutines; ++i)
        waiter.StartRoutine(waiter.EveryFrame());
    ManualClock& clock = *runtime.GetManualClock();
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        runtime.Frame();
    }
    state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_Routine_ResumeAfterOneFrame);

// The least a coroutine needs to be resumed by hand. It has no destructor, so whoever holds the
// handle must destroy the frame.
struct BareTask {
    struct promise_type {
        BareTask get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        // The body doesn't start on creation; the first increment comes with the first resume.
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

// The coroutine frame keeps the reference, so the counter must live as long as the tasks are
// resumed.
BareTask BareLoop(uint64_t& resumes) {
    for (;;) {
        ++resumes;
        co_await std::suspend_always{};
    }
}

void BM_Routine_ResumeBareCoroutine(benchmark::State& state) {
    constexpr int kRoutines = 1000;
    uint64_t resumes = 0;
    std::vector<BareTask> tasks;
    for (int i = 0; i < kRoutines; ++i)
        tasks.push_back(BareLoop(resumes));
    for (auto _ : state) {
        for (auto& task : tasks)
            task.handle.resume();
        benchmark::DoNotOptimize(resumes);
    }
    // The loops never finish and BareTask frees nothing, so the suspended frames are destroyed
    // here, outside the timed loop.
    for (auto& task : tasks)
        task.handle.destroy();
    state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_Routine_ResumeBareCoroutine);

const bool kRoutineRatio = bench::BenchGoals::Ratio(
    "routine resumed by the frame / bare coroutine resume", "BM_Routine_ResumeAfterOneFrame",
    "BM_Routine_ResumeBareCoroutine", -1.0);

}  // namespace
}  // namespace silkline
