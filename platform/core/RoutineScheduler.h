#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace silkline {

class Component;
class SceneObject;

// The routines of one runtime: it starts them on their component, resumes them when their wait
// is over and stops them by handle, by name, with their component or with their object. A
// routine that stops itself (or destroys its own object) is torn down once it suspends.
class RoutineScheduler {
public:
    // The moment the waits are measured against.
    struct Now {
        uint64_t frame = 0;
        double scaled = 0.0;
        double real = 0.0;
    };

    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine up to its first wait. A component whose object is hidden, or that is
    // destroyed, cannot start one: the request is refused with a warning and the handle is empty.
    RoutineHandle Start(Component& owner, std::string name, Routine routine);
    void Stop(const Component& owner, const RoutineHandle& handle);
    void StopNamed(const Component& owner, std::string_view name);
    void StopAll(const Component& owner);
    // Every routine that belongs to a component of the object (and those whose owner is gone).
    void StopObject(const SceneObject& object);
    bool IsRunning(const RoutineHandle& handle) const;
    size_t Count() const;

    // Resumes, in the order they were started, the routines whose wait is over: waits for a
    // frame, seconds, a condition or a scene load, or (`endOfFrame`) the waits for the end of
    // the frame. A routine never resumes in the frame in which it began to wait; routines
    // started during the pass have already run to their first wait and are left alone.
    void ResumeReady(const Now& now, bool endOfFrame);

    // Destroys every routine at once, without resuming any (the runtime's last word).
    void Clear();

private:
    struct Slot {
        uint64_t id = 0;
        Routine::Handle handle;
        Ref<Component> owner;
        std::string name;
        bool running = false;
        bool stopped = false;
    };

    bool IsReady(Slot& slot, const Now& now, bool endOfFrame);
    void Resume(Slot& slot);
    void Finish(Slot& slot);
    void LogFailure(const Slot& slot, const std::exception_ptr& error) const;
    void Compact();

    std::vector<std::unique_ptr<Slot>> slots_;
    uint64_t nextId_ = 1;
    bool needsCompaction_ = false;
};

}  // namespace silkline
