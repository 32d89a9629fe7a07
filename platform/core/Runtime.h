#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/CallGuard.h"
#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentPool.h"
#include "platform/core/DelayedCallQueue.h"
#include "platform/core/FrameTime.h"
#include "platform/core/InputDispatcher.h"
#include "platform/core/Ref.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SceneLoad.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StepList.h"
#include "platform/core/Template.h"

namespace silkline {

using SceneBuilder = std::function<void(Runtime&)>;

// The game platform's heart: it owns the scene's objects, runs the frame loop, and holds the
// services that components reach. One runtime is current at a time; the static facades
// (FrameTime, SettingsStore::Current, ...) act on it.
//
// A new runtime comes with a manual clock, and every service installs its own deterministic
// default on first use, which is what tests want; hosts install the real ones before the first
// scene is loaded.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool HasCurrent();

    // ---- services
    Clock& GetClock() const { return *clock_; }
    void SetClock(std::unique_ptr<Clock> clock);
    // The manual clock when one is installed (the default), else nullptr.
    ManualClock* GetManualClock() const;
    // Frames longer than this are cut down to it, so that a stall (a debugger, a slow disk)
    // does not turn into a burst of physics steps. 0 disables the limit.
    void SetMaxFrameDelta(double seconds) { maxFrameDelta_ = seconds; }

    // Further services (audio, the ad network, ...) are kept by type. Each service module
    // offers an accessor that installs its deterministic default on first use. Services live
    // until after the last object has been destroyed.
    template <class T>
    T* FindService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    template <class T>
    T& SetService(std::unique_ptr<T> service) {
        T& installed = *service;
        services_[std::type_index(typeid(T))] = std::shared_ptr<void>(std::move(service));
        return installed;
    }
    template <class T>
    T& Service() {
        return Service<T>([] { return std::make_unique<T>(); });
    }
    // As above, for a service whose default is not its default constructor (an interface with
    // a deterministic backend, say).
    template <class T, class MakeDefault>
    T& Service(MakeDefault&& makeDefault) {
        if (T* found = FindService<T>()) return *found;
        return SetService<T>(makeDefault());
    }

    // ---- objects
    // A new, shown object. During a scene build or a template recipe it is added to the scene
    // when the build ends; otherwise at once.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // Builds a fresh copy of the template; with a parent, the copy keeps its local pose under it.
    Ref<SceneObject> Spawn(const Template& recipe, SceneObject* parent = nullptr);
    // Copies a live object with its children and its components' field values.
    Ref<SceneObject> Copy(const SceneObject& original, SceneObject* parent = nullptr);
    // Destroys the object and its children at the end of this frame, or after `delaySeconds` of
    // scaled time.
    void Destroy(SceneObject& object, double delaySeconds = 0.0);
    // Destroys at once: disable and destroy calls run now, and every reference reads empty on
    // return.
    void DestroyNow(SceneObject& object);
    // A single component, leaving its object and the object's other components in place: at the
    // end of this frame (or after `delaySeconds` of scaled time) its disable and destroy calls
    // run, its routines and delayed calls stop, and references to it read empty.
    void Destroy(Component& component, double delaySeconds = 0.0);
    void DestroyNow(Component& component);

    template <class T>
    std::vector<T*> FindAll() const;
    template <class T>
    T* FindFirst() const;
    SceneObject* FindObject(std::string_view name) const;
    size_t ObjectCount() const;

    // ---- scenes
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Replaces the current scene at once (host start-up and tests).
    void LoadScene(std::string_view name);
    // Starts a load; the scene is replaced at the end of a later frame.
    std::shared_ptr<const SceneLoad> LoadSceneAsync(std::string_view name);
    bool IsLoadingScene() const;
    const std::string& CurrentSceneName() const { return currentScene_; }
    // Scenes built so far, reloads of the same one included: a change of it is a scene change.
    uint64_t ScenesBuilt() const { return scenesBuilt_; }
    // How long an asynchronous load takes at least: a number of frames and real seconds.
    void SetSceneLoadDuration(uint64_t frames, double realSeconds);

    // ---- input and the outside world
    // A touch on the object as a player makes it: press down, press up, click. Delivered in the
    // input step of the next frame.
    void Tap(SceneObject& target) { input_.Tap(target); }
    void Press(SceneObject& target, bool down) { input_.Press(target, down); }
    void Click(SceneObject& target) { input_.Click(target); }
    // A pointer that hovers rather than touches (the gaze of a head-mounted viewer) enters or
    // leaves the object; its active components hear it in the input step of the next frame, in
    // the order these calls were made, whether or not the object catches touches: the pointer
    // has already decided what it points at.
    void PointerEnter(SceneObject& target) { input_.PointerEnter(target); }
    void PointerExit(SceneObject& target) { input_.PointerExit(target); }
    // Runs `task` on the frame thread in the input step of the next frame. Safe from any thread.
    void Post(std::function<void()> task) { input_.Post(std::move(task)); }
    // Called every frame in the input step, before posted tasks run (for services that poll).
    void AddPump(std::function<void()> pump) { input_.AddPump(std::move(pump)); }

    // ---- hooks of later services
    void SetPhysicsWorldStep(std::function<void(float)> step) {
        physicsWorldStep_ = std::move(step);
    }
    void SetDrawStep(std::function<void()> draw) { drawStep_ = std::move(draw); }

    // ---- the loop
    // Runs one frame with the time that the clock moved since the previous one.
    void Frame();
    // Tells every component that the application quits, and asks the host to stop.
    void Quit();
    bool IsQuitRequested() const { return quitRequested_; }

    // ---- time (read through FrameTime)
    float Delta() const { return inPhysicsStep_ ? FrameTime::kPhysicsStep : scaledDelta_; }
    float UnscaledDelta() const { return unscaledDelta_; }
    float TimeScale() const { return timeScale_; }
    void SetTimeScale(float scale);
    double Elapsed() const { return scaledElapsed_; }
    double UnscaledElapsed() const { return unscaledElapsed_; }
    uint64_t FrameCount() const { return frameCount_; }
    // Counts every change of an object's local position, rotation, scale or parent: what mirrors
    // poses (the physics world) can tell at a glance whether anything moved since it last looked.
    uint64_t TransformChanges() const { return transformChanges_; }

    // ---- diagnostics
    // The components that the frame step and the physics step walk: the started, active ones
    // whose class has that step.
    size_t FrameStepCount();
    size_t PhysicsStepCount();
    // The routines and delayed calls that the frame resumes and runs. Components start, stop and
    // cancel their own through their operations (Component::StartRoutine, Invoke, ...); tests
    // look in to count what is left.
    RoutineScheduler& Routines() { return routines_; }
    DelayedCallQueue& DelayedCalls() { return delayedCalls_; }

private:
    friend class SceneObject;
    friend class Component;

    // Calls into components under way. Memory of destroyed objects and components is released
    // only when there are none, so that no call returns into freed memory.
    struct BusyScope {
        explicit BusyScope(Runtime& runtime) : runtime_(runtime) { ++runtime_.busy_; }
        ~BusyScope() { --runtime_.busy_; }
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;
        Runtime& runtime_;
    };
    template <class F>
    void Call(Component& component, const char* what, F&& call) {
        BusyScope busy(*this);
        CallGuard::Run(component, what, std::forward<F>(call));
    }

    // What a destroy request names: an object with its subtree, or a single component.
    struct DestroyTarget {
        Ref<SceneObject> object;
        Ref<Component> component;
    };
    struct TimedDestroy {
        DestroyTarget target;
        double due = 0.0;
    };

    // The frame, step by step, in this order.
    void AdvanceClocks();
    void RunFirstStarts();
    void RunPhysicsSteps();
    void DispatchInput();
    void RunFrameSteps();
    void RunDelayedCalls();
    void ResumeRoutines();
    void Draw();
    void ResumeEndOfFrameRoutines();
    void RunDestruction();
    void FinishSceneLoad();

    // Lifecycle machinery.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();
    void CreateComponent(Component& component);
    void RefreshAwake(Component& component);
    void ActivateSubtree(SceneObject& root);
    void DeactivateSubtree(SceneObject& root);
    void HierarchyChanged(SceneObject& object, bool wasShown);
    void ReplaceScene(const std::string& name);
    void BuildScene(const std::string& name);
    void ReleaseDestroyed();
    void DestroyTargetNow(const DestroyTarget& target);
    SceneObject& CloneTree(const SceneObject& original, SceneObject* parent);
    ComponentPool& PoolFor(const ComponentType& type);
    void ReleaseComponent(Component& component);
    void JoinSteps(Component& component);
    void LeaveSteps(Component& component);
    RoutineScheduler::Now RoutineNow() const {
        return {frameCount_, scaledElapsed_, unscaledElapsed_};
    }

    Runtime* previous_ = nullptr;

    std::unique_ptr<Clock> clock_;
    std::map<std::type_index, std::shared_ptr<void>> services_;
    double lastClockSeconds_ = 0.0;
    double maxFrameDelta_ = 0.0;

    float timeScale_ = 1.0f;
    float scaledDelta_ = 0.0f;
    float unscaledDelta_ = 0.0f;
    double scaledElapsed_ = 0.0;
    double unscaledElapsed_ = 0.0;
    double physicsAccumulator_ = 0.0;
    uint64_t frameCount_ = 0;
    uint64_t transformChanges_ = 0;
    bool inPhysicsStep_ = false;
    bool quitRequested_ = false;

    // One pool per component class, by ComponentType::id; they outlive every object.
    std::vector<std::unique_ptr<ComponentPool>> pools_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> created_;
    uint64_t nextSequence_ = 1;
    // Awake components that have not started yet, in the order they woke up.
    std::vector<Ref<Component>> pendingStarts_;
    StepList frameSteps_{StepList::Step::Frame};
    StepList physicsSteps_{StepList::Step::Physics};
    bool needsRelease_ = false;
    int busy_ = 0;
    int buildDepth_ = 0;
    std::vector<Ref<SceneObject>> unborn_;

    std::vector<DestroyTarget> destroyRequests_;
    // Components destroyed on their own, kept until the memory can be released.
    std::vector<Component*> destroyedComponents_;
    std::vector<TimedDestroy> timedDestroys_;

    RoutineScheduler routines_;
    DelayedCallQueue delayedCalls_;

    std::map<std::string, SceneBuilder, std::less<>> scenes_;
    std::string currentScene_;
    uint64_t scenesBuilt_ = 0;
    std::deque<std::shared_ptr<SceneLoad>> pendingLoads_;
    uint64_t loadFrames_ = 2;
    double loadSeconds_ = 0.0;

    InputDispatcher input_;

    std::function<void(float)> physicsWorldStep_;
    std::function<void()> drawStep_;
};

template <class T>
std::vector<T*> Runtime::FindAll() const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
        if (!object->IsAlive() || !object->born_) continue;
        auto typed = object->FindAll<T>();
        found.insert(found.end(), typed.begin(), typed.end());
    }
    return found;
}

template <class T>
T* Runtime::FindFirst() const {
    for (const auto& object : objects_) {
        if (!object->IsAlive() || !object->born_) continue;
        if (T* found = object->Find<T>()) return found;
    }
    return nullptr;
}

// Shorthands on the current runtime, for component code.
inline SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr) {
    return Runtime::Current().CreateObject(std::move(name), parent);
}
inline Ref<SceneObject> Spawn(const Template& recipe, SceneObject* parent = nullptr) {
    return Runtime::Current().Spawn(recipe, parent);
}
inline void Destroy(SceneObject& object, double delaySeconds = 0.0) {
    Runtime::Current().Destroy(object, delaySeconds);
}
inline void Destroy(Component& component, double delaySeconds = 0.0) {
    Runtime::Current().Destroy(component, delaySeconds);
}

}  // namespace silkline
