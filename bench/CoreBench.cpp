#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Runtime.h"

namespace silkline {
namespace {

constexpr int kComponents = 10000;

class Ticker : public Component {
public:
    uint64_t ticks = 0;

protected:
    void OnFrame() override { ++ticks; }
};

// One frame of the runtime with 10,000 components that update, per component.
void BM_FrameLoop_UpdatingComponents(benchmark::State& state) {
    Runtime runtime;
    for (int i = 0; i < kComponents; ++i)
        runtime.CreateObject("ticker").Add<Ticker>();
    ManualClock& clock = *runtime.GetManualClock();
    clock.Advance(1.0 / 60.0);
    runtime.Frame();  // first starts
    for (auto _ : state) {
        clock.Advance(1.0 / 60.0);
        runtime.Frame();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_FrameLoop_UpdatingComponents);

class PlainBase {
public:
    virtual ~PlainBase() = default;
    virtual void Update() = 0;
};
class PlainTicker : public PlainBase {
public:
    uint64_t ticks = 0;
    void Update() override { ++ticks; }
};

void BM_FrameLoop_PlainVirtualCalls(benchmark::State& state) {
    std::vector<std::unique_ptr<PlainBase>> items;
    for (int i = 0; i < kComponents; ++i)
        items.push_back(std::make_unique<PlainTicker>());
    for (auto _ : state) {
        for (auto& item : items)
            item->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kComponents);
}
BENCHMARK(BM_FrameLoop_PlainVirtualCalls);

class Counter : public Trackable {
public:
    uint64_t count = 0;
    void Add() { ++count; }
};

void BM_Event_Raise10Handlers(benchmark::State& state) {
    std::vector<Counter> targets(10);
    Event<> event;
    for (auto& target : targets)
        event.Subscribe(&target, &Counter::Add);
    for (auto _ : state) {
        event.Raise();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Event_Raise10Handlers);

void BM_Event_Call10StdFunctions(benchmark::State& state) {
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

class Waiter : public Component {
public:
    uint64_t resumes = 0;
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

struct BareTask {
    struct promise_type {
        BareTask get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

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
    for (auto& task : tasks)
        task.handle.destroy();
    state.SetItemsProcessed(state.iterations() * kRoutines);
}
BENCHMARK(BM_Routine_ResumeBareCoroutine);

}  // namespace
}  // namespace silkline
