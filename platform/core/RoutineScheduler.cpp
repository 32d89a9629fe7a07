/*
 * Keeps coroutines as slots in the order they were started and drives each from one suspension to
 * the next. Starting a routine resumes it at once; later passes ask IsReady about the wait
 * recorded in its promise and hand those that qualify to Resume. Stopping, failing and running to
 * the end all go through Finish, which marks the slot as stopped, while the slot itself stays in
 * the vector until Compact runs at the end of a pass.
 */
#include "platform/core/RoutineScheduler.h"

#include <algorithm>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/ExceptionText.h"
#include "platform/core/FrameTime.h"
#include "platform/core/Log.h"
#include "platform/core/SceneLoad.h"
#include "platform/core/SceneObject.h"

namespace silkline {

namespace {

std::string Called(const std::string& name) {
    return name.empty() ? std::string() : " '" + name + "'";
}

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    for (auto& slot : slots_) {
        // The slot's handle is emptied before the coroutine is destroyed, so a destructor inside
        // it that calls back into Finish finds nothing left to destroy.
        if (slot->handle) std::exchange(slot->handle, {}).destroy();
    }
    slots_.clear();
    needsCompaction_ = false;
}

RoutineHandle RoutineScheduler::Start(Component& owner, std::string name, Routine routine) {
    if (!routine) return {};
    if (!owner.object_->IsShown() || owner.destroyed_) {
        Log::Warning("Routine" + Called(name) + " couldn't be started: its object '" +
                     owner.object_->Name() + "' is hidden");
        return {};
    }
    auto slot = std::make_unique<Slot>();
    slot->id = nextId_++;
    slot->handle = routine.Release();
    slot->owner = Ref<Component>(owner);
    slot->name = std::move(name);
    // The slot lives on the heap, so this reference stays valid when the routine starts others
    // during its first run and the vector grows.
    Slot& started = *slot;
    slots_.push_back(std::move(slot));
    RoutineHandle handle(started.id);
    Resume(started);
    return handle;
}

void RoutineScheduler::ResumeReady(const Now& now, bool endOfFrame) {
    const size_t count = slots_.size();
    for (size_t i = 0; i < count; ++i) {
        Slot& slot = *slots_[i];
        // The stopped test has to come first: a finished slot may have no coroutine left, and
        // IsReady reads its promise.
        if (!slot.stopped && IsReady(slot, now, endOfFrame)) Resume(slot);
    }
    Compact();
}

bool RoutineScheduler::IsReady(Slot& slot, const Now& now, bool endOfFrame) {
    const auto& promise = slot.handle.promise();
    constexpr double tolerance = FrameTime::kDeadlineTolerance;
    // Here the recorded frame may equal the current one: a wait noted in frame 7 is ready at the
    // end of frame 7, while the other kinds of wait need frame 8.
    if (endOfFrame) return promise.wait == RoutineWait::EndOfFrame && promise.frame <= now.frame;
    if (promise.frame >= now.frame) return false;
    switch (promise.wait) {
        case RoutineWait::None:
        case RoutineWait::NextFrame:
            return true;
        case RoutineWait::ScaledSeconds:
            return now.scaled + tolerance >= promise.until;
        case RoutineWait::RealSeconds:
            return now.real + tolerance >= promise.until;
        case RoutineWait::EndOfFrame:
            return false;
        case RoutineWait::SceneLoad:
            return !promise.load || promise.load->IsDone();
        case RoutineWait::Condition:
            try {
                return !promise.condition || promise.condition();
            } catch (...) {
                // A condition that throws ends its routine; the false result then keeps
                // ResumeReady from resuming a coroutine that Finish has just destroyed.
                LogFailure(slot, std::current_exception());
                Finish(slot);
                return false;
            }
    }
    return false;
}

void RoutineScheduler::Resume(Slot& slot) {
    auto& promise = slot.handle.promise();
    bool selfGone = promise.self.IsSet() && !promise.self.IsLive();
    if (!slot.owner || selfGone) {
        Finish(slot);
        return;
    }
    // The old wait is cleared before resuming, because the coroutine records its next one while it
    // runs.
    promise.wait = RoutineWait::None;
    promise.condition = {};
    if (promise.load) promise.load.reset();
    slot.running = true;
    slot.handle.resume();
    slot.running = false;
    if (promise.error) {
        // Logged before Finish, since the exception is held by the promise and the promise goes
        // with the coroutine.
        LogFailure(slot, promise.error);
        Finish(slot);
        return;
    }
    // A stop asked for during the resume was only marked; now that the slot no longer runs, this
    // call destroys the coroutine.
    if (slot.stopped || slot.handle.done()) Finish(slot);
}

void RoutineScheduler::LogFailure(const Slot& slot, const std::exception_ptr& error) const {
    Log::Error("Routine" + Called(slot.name) + " failed: " + ExceptionText(error));
}

void RoutineScheduler::Finish(Slot& slot) {
    slot.stopped = true;
    needsCompaction_ = true;
    // A routine that stops itself is still on the stack: it is torn down once it suspends.
    if (slot.running || !slot.handle) return;
    std::exchange(slot.handle, {}).destroy();
}

void RoutineScheduler::Compact() {
    if (!needsCompaction_) return;
    needsCompaction_ = false;
    std::erase_if(slots_, [](const std::unique_ptr<Slot>& slot) {
        return slot->stopped && !slot->running && !slot->handle;
    });
}

void RoutineScheduler::Stop(const Component& owner, const RoutineHandle& handle) {
    for (auto& slot : slots_) {
        // The id and the owner must both match, so another component's handle stops nothing.
        if (slot->id == handle.Id() && slot->owner == &owner && !slot->stopped) Finish(*slot);
    }
}

void RoutineScheduler::StopNamed(const Component& owner, std::string_view name) {
    for (auto& slot : slots_) {
        // The walk goes on after a match, so routines of this owner that share the name all stop.
        if (!slot->stopped && slot->name == name && slot->owner == &owner) Finish(*slot);
    }
}

void RoutineScheduler::StopAll(const Component& owner) {
    for (auto& slot : slots_) {
        if (!slot->stopped && slot->owner == &owner) Finish(*slot);
    }
}

void RoutineScheduler::StopObject(const SceneObject& object) {
    for (auto& slot : slots_) {
        if (slot->stopped) continue;
        Component* owner = slot->owner.Get();
        if (!owner || owner->object_ == &object) Finish(*slot);
    }
}

bool RoutineScheduler::IsRunning(const RoutineHandle& handle) const {
    return std::any_of(slots_.begin(), slots_.end(),
                       [&](const auto& slot) { return slot->id == handle.Id() && !slot->stopped; });
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(std::count_if(slots_.begin(), slots_.end(),
                                             [](const auto& slot) { return !slot->stopped; }));
}

}  // namespace silkline
