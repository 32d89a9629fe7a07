/*
 * Advances time, runs component callbacks in a fixed order each frame, and takes objects and
 * components from creation through waking to destruction. Work asked for by callbacks mostly lands
 * in lists that a later step drains, such as pendingStarts_ and destroyRequests_. RefreshAwake
 * turns a component on or off to match its state, and the create, show, hide and destroy paths
 * lead to it. Before callbacks run over a subtree, its members are copied into Ref vectors,
 * because a callback may change the originals. Memory of destroyed components waits for
 * ReleaseDestroyed, which does nothing while busy_ is above zero.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <exception>

#include "platform/core/CallGuard.h"
#include "platform/core/ComponentPool.h"
#include "platform/core/ComponentType.h"
#include "platform/core/ExceptionText.h"
#include "platform/core/HeapTrim.h"
#include "platform/core/Log.h"
#include "platform/core/TypeName.h"

namespace silkline {

namespace {

// Summed frame deltas carry rounding errors; without this slack a deadline missed by a tiny
// fraction would slip a whole frame.
constexpr double kTimeTolerance = FrameTime::kDeadlineTolerance;

// Handed out by reference so that the constructor and destructor of Runtime can replace the
// pointer.
Runtime*& CurrentRuntime() {
    static Runtime* current = nullptr;
    return current;
}

// Objects of a subtree, parents before children.
void CollectPreOrder(SceneObject& root, std::vector<Ref<SceneObject>>& out) {
    out.emplace_back(root);
    for (size_t i = 0; i < root.ChildCount(); ++i)
        CollectPreOrder(root.Child(i), out);
}

// Objects of a subtree, children before parents.
void CollectPostOrder(SceneObject& root, std::vector<Ref<SceneObject>>& out) {
    for (size_t i = 0; i < root.ChildCount(); ++i)
        CollectPostOrder(root.Child(i), out);
    out.emplace_back(root);
}

// A snapshot for loops that call into components: callbacks may add or remove components
// meanwhile. Callers test each Ref before use, since its component may be gone by then.
std::vector<Ref<Component>> ComponentsOf(const SceneObject& object) {
    std::vector<Ref<Component>> components;
    components.reserve(object.ComponentCount());
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        components.emplace_back(object.ComponentAt(i));
    }
    return components;
}

}  // namespace

namespace detail {
uint64_t CurrentFrameForRoutines() {
    return Runtime::Current().FrameCount();
}
double ScaledNowForRoutines() {
    return Runtime::Current().Elapsed();
}
double RealNowForRoutines() {
    return Runtime::Current().UnscaledElapsed();
}
}  // namespace detail

// Runtimes nest: each remembers the one it displaced and puts it back when destroyed. They must
// therefore be destroyed in reverse order of construction, or a runtime that is already gone could
// become current again.
Runtime::Runtime() : previous_(CurrentRuntime()), clock_(std::make_unique<ManualClock>()) {
    CurrentRuntime() = this;
    lastClockSeconds_ = clock_->Seconds();
}

Runtime::~Runtime() {
    // Everything still in the scene is disabled and destroyed while the services exist, so that
    // components can still save and log on their way out.
    std::vector<Ref<SceneObject>> roots;
    // Roots are enough, since DestroyNow takes each one's subtree along. They are gathered first
    // because callbacks may change objects_ during the destruction.
    for (const auto& object : objects_) {
        if (object->IsAlive() && !object->parent_) roots.emplace_back(*object);
    }
    for (auto& root : roots) {
        if (root) DestroyNow(*root);
    }
    routines_.Clear();
    delayedCalls_.Clear();
    ReleaseDestroyed();
    objects_.clear();
    services_.clear();
    // Restored last, so that destroy callbacks and the destructors of services still find this
    // runtime through Current().
    CurrentRuntime() = previous_;
}

Runtime& Runtime::Current() {
    Runtime* current = CurrentRuntime();
    if (!current) throw std::logic_error("no runtime is current");
    return *current;
}

bool Runtime::HasCurrent() {
    return CurrentRuntime() != nullptr;
}

// The clock must not be null. The baseline is read anew because two clocks need not share an
// origin: going from one at 100 s to one at 5000 s would otherwise make the next frame 4900 s
// long.
void Runtime::SetClock(std::unique_ptr<Clock> clock) {
    clock_ = std::move(clock);
    lastClockSeconds_ = clock_->Seconds();
}

ManualClock* Runtime::GetManualClock() const {
    return dynamic_cast<ManualClock*>(clock_.get());
}

void Runtime::SetTimeScale(float scale) {
    // Written as a negation so that NaN is refused too, as any comparison with it is false. Zero
    // is accepted and stops scaled time, while unscaled time goes on.
    if (!(scale >= 0.0f)) {
        Log::Warning("Time scale " + std::to_string(scale) + " refused: it must be 0 or more");
        return;
    }
    timeScale_ = scale;
}

// ---------------------------------------------------------------- the frame

void Runtime::Frame() {
    AdvanceClocks();
    {
        // Components run all through these steps: nothing destroyed meanwhile is released
        // before the end of the frame, even by a scene loaded at once from one of them.
        BusyScope busy(*this);
        // Starts precede the steps, and a component joins the step lists only once started, so
        // OnStarted is called before its first step.
        RunFirstStarts();
        RunPhysicsSteps();
        DispatchInput();
        RunFrameSteps();
        RunDelayedCalls();
        ResumeRoutines();
        Draw();
        ResumeEndOfFrameRoutines();
    }
    // Outside the busy scope, since ReleaseDestroyed would return early inside it. The scene load
    // comes last for the same reason: the old scene's memory can then be released before the new
    // one is built.
    RunDestruction();
    FinishSceneLoad();
}

// With a limit of 0.1 s, a time scale of 0.5 and a stall of 2 s, unscaled time moves by 0.1 and
// scaled time by 0.05. The other 1.9 s are dropped rather than caught up later, because the
// baseline moves to the full clock reading.
void Runtime::AdvanceClocks() {
    double now = clock_->Seconds();
    // A clock that went backwards counts as no time passed, so elapsed times never decrease.
    double delta = std::max(0.0, now - lastClockSeconds_);
    lastClockSeconds_ = now;
    if (maxFrameDelta_ > 0.0) delta = std::min(delta, maxFrameDelta_);
    ++frameCount_;
    unscaledDelta_ = static_cast<float>(delta);
    scaledDelta_ = static_cast<float>(delta * timeScale_);
    unscaledElapsed_ += delta;
    scaledElapsed_ += delta * timeScale_;
    physicsAccumulator_ += delta * timeScale_;
}

void Runtime::RunFirstStarts() {
    // Components that become ready during a start call start in the next frame.
    std::vector<Ref<Component>> ready;
    ready.swap(pendingStarts_);
    for (const Ref<Component>& ref : ready) {
        Component* component = ref.Get();
        // A component switched off and on again before its start is queued twice; started_ makes
        // the second entry harmless.
        if (!component || component->destroyed_ || component->started_) continue;
        if (!component->awake_) continue;  // queued again when it wakes up
        // Set before the call, so that a component switched off and on inside OnStarted goes
        // straight back to its steps instead of being queued for another start.
        component->started_ = true;
        // Joined before the call, so that a disable inside OnStarted reaches LeaveSteps with the
        // component already in its lists.
        JoinSteps(*component);
        Call(*component, "OnStarted", [component] { component->OnStarted(); });
    }
}

// Runs as many fixed steps as the accumulated scaled time holds and carries the rest over. Were
// the step 0.02 s, 0.05 s would give two steps and leave 0.01 s for the next frame; a short frame
// may run none.
void Runtime::RunPhysicsSteps() {
    constexpr float step = FrameTime::kPhysicsStep;
    while (physicsAccumulator_ + kTimeTolerance >= step) {
        physicsAccumulator_ -= step;
        // While this is set, Delta() returns the fixed step instead of the frame's delta.
        inPhysicsStep_ = true;
        physicsSteps_.Walk();
        if (physicsWorldStep_) physicsWorldStep_(step);
        inPhysicsStep_ = false;
    }
    // The tolerance may let a step run slightly early, which leaves a tiny negative rest.
    if (physicsAccumulator_ < 0.0) physicsAccumulator_ = 0.0;
}

void Runtime::DispatchInput() {
    input_.Dispatch();
}

void Runtime::RunFrameSteps() {
    frameSteps_.Walk();
}

void Runtime::RunDelayedCalls() {
    // Due times are compared with scaled time, which stands still at time scale 0.
    delayedCalls_.RunDue(scaledElapsed_);
}

void Runtime::ResumeRoutines() {
    // The flag separates this pass from the one after drawing, which passes true.
    routines_.ResumeReady(RoutineNow(), false);
}

void Runtime::Draw() {
    if (drawStep_) drawStep_();
}

void Runtime::ResumeEndOfFrameRoutines() {
    routines_.ResumeReady(RoutineNow(), true);
}

void Runtime::RunDestruction() {
    std::vector<DestroyTarget> due;
    // Moves entries that have come due into the batch and drops those whose target was destroyed
    // in the meantime. A delay of 1.5 s asked for at 10.0 s ends in the first frame whose scaled
    // time reaches 11.5 s, within the tolerance.
    std::erase_if(timedDestroys_, [&](const TimedDestroy& entry) {
        if (!entry.target.object && !entry.target.component) return true;
        if (entry.due > scaledElapsed_ + kTimeTolerance) return false;
        due.push_back(entry.target);
        return true;
    });
    // Destroy calls may ask for more destruction; a few rounds settle it, the rest waits.
    for (int round = 0; round < 8 && (!due.empty() || !destroyRequests_.empty()); ++round) {
        due.insert(due.end(), destroyRequests_.begin(), destroyRequests_.end());
        // Emptied before any callback runs, so that requests made by this round's destroy calls
        // collect here for the next round.
        destroyRequests_.clear();
        for (const DestroyTarget& target : due)
            DestroyTargetNow(target);
        due.clear();
    }
    ReleaseDestroyed();
}

// A target names either an object or a component. If it was destroyed earlier in the same round,
// both references are empty and nothing happens.
void Runtime::DestroyTargetNow(const DestroyTarget& target) {
    if (SceneObject* object = target.object.Get()) {
        DestroyNow(*object);
    } else if (Component* component = target.component.Get()) {
        DestroyNow(*component);
    }
}

// Finishes at most one load per frame, in the order they were asked for. With loadFrames_ at 2, a
// load started in frame 10 is ready at the end of frame 12, provided loadSeconds_ of real time
// have passed as well.
void Runtime::FinishSceneLoad() {
    if (pendingLoads_.empty()) return;
    std::shared_ptr<SceneLoad> load = pendingLoads_.front();
    bool ready = frameCount_ >= load->startFrame_ + loadFrames_ &&
                 unscaledElapsed_ + kTimeTolerance >= load->startRealTime_ + loadSeconds_;
    if (!ready) return;
    // Removed before the scene is built, so that IsLoadingScene no longer counts this load while
    // the builder and the new components run.
    pendingLoads_.pop_front();
    ReplaceScene(load->sceneName_);
    // Set only after the build, so that whoever waits for the load finds the new scene in place.
    load->done_ = true;
}

// ---------------------------------------------------------------- objects

SceneObject& Runtime::CreateObject(std::string name, SceneObject* parent) {
    auto object = std::unique_ptr<SceneObject>(new SceneObject(*this, std::move(name)));
    SceneObject& created = *object;
    objects_.push_back(std::move(object));
    if (parent) created.SetParent(parent, false);
    // Until born_ is set, FindObject, FindAll and FindFirst pass over the object, and its
    // components cannot wake.
    if (buildDepth_ > 0) {
        unborn_.emplace_back(created);
    } else {
        created.born_ = true;
    }
    return created;
}

// Only the outermost build brings objects to life; inner ones just lower the depth. A template
// spawned inside a scene builder thus waits for the whole scene.
void Runtime::EndBuild() {
    if (--buildDepth_ > 0) return;
    std::vector<Ref<SceneObject>> births;
    // Swapped out because creation calls may spawn templates, whose own builds fill and drain
    // unborn_ again.
    births.swap(unborn_);
    // All are born before the first OnCreated, so that any of these calls can already find the
    // others.
    for (auto& object : births) {
        if (object) object->born_ = true;
    }
    // Creation in builder order; an object hidden by an earlier creation call waits.
    for (auto& ref : births) {
        SceneObject* object = ref.Get();
        if (!object || !object->IsShown()) continue;
        for (auto& component : ComponentsOf(*object)) {
            if (!object->IsShown()) break;
            // An earlier creation call may have shown this object and so created its components
            // through ActivateSubtree. Components of a hidden object are created the same way,
            // once it is first shown.
            if (component && !component->created_) CreateComponent(*component);
        }
    }
}

Ref<SceneObject> Runtime::Spawn(const Template& recipe, SceneObject* parent) {
    if (!recipe) {
        Log::Error("Can't copy a template that has no recipe");
        return {};
    }
    BeginBuild();
    SceneObject& root = CreateObject(recipe.Name(), parent);
    // Held as a Ref because creation calls in EndBuild may destroy the new object; the caller then
    // receives an empty reference.
    Ref<SceneObject> result(root);
    try {
        (*recipe.recipe_)(root);
    } catch (...) {
        Log::Error("Template '" + recipe.Name() +
                   "' failed to build: " + ExceptionText(std::current_exception()));
    }
    // Reached after a failed recipe too: otherwise buildDepth_ would stay above zero and later
    // objects would never be born. What the recipe made before it threw is kept and returned.
    EndBuild();
    return result;
}

Ref<SceneObject> Runtime::Copy(const SceneObject& original, SceneObject* parent) {
    if (!original.IsAlive()) return {};
    BeginBuild();
    Ref<SceneObject> result(CloneTree(original, parent));
    EndBuild();
    return result;
}

// Copies one object and then recurses into its children. Runs inside the build opened by Copy, so
// no copied component is created before the whole tree exists. A component that can't be copied is
// logged and left out, and the rest goes on.
SceneObject& Runtime::CloneTree(const SceneObject& original, SceneObject* parent) {
    SceneObject& copy = CreateObject(original.name_, parent);
    copy.tag_ = original.tag_;
    copy.shownSelf_ = original.shownSelf_;
    copy.localPosition_ = original.localPosition_;
    copy.localRotation_ = original.localRotation_;
    copy.localScale_ = original.localScale_;
    // shownSelf_ was written directly, so the derived state must be brought up to date before
    // children are created beneath the copy.
    copy.UpdateShownInHierarchy();
    for (const Component* component : original.components_) {
        const ComponentType& type = *component->type_;
        if (!type.copyInto) {
            Log::Error("A " + type.Name() + " on '" + original.name_ + "' can't be copied");
            continue;
        }
        ComponentPool& pool = PoolFor(type);
        void* memory = pool.Allocate();
        Component* copied = nullptr;
        try {
            copied = type.copyInto(memory, *component);
        } catch (...) {
            // The copy threw, so no component exists in this block and it goes back without a
            // destructor call.
            pool.Free(memory);
            Log::Error("A " + type.Name() + " on '" + original.name_ +
                       "' failed to copy: " + ExceptionText(std::current_exception()));
            continue;
        }
        copy.Attach(*copied, type);
    }
    for (SceneObject* child : original.children_)
        CloneTree(*child, &copy);
    return copy;
}

void Runtime::Destroy(SceneObject& object, double delaySeconds) {
    if (object.destroyed_) return;
    if (delaySeconds > 0.0) {
        // destroyRequested_ stays unset here, so a request without delay can still overtake the
        // timed one, whose entry is dropped once its target is gone.
        timedDestroys_.push_back({{Ref<SceneObject>(object), {}}, scaledElapsed_ + delaySeconds});
        return;
    }
    if (object.destroyRequested_) return;
    // Keeps repeated requests within a frame from queuing the object more than once.
    object.destroyRequested_ = true;
    destroyRequests_.push_back({Ref<SceneObject>(object), {}});
}

void Runtime::Destroy(Component& component, double delaySeconds) {
    if (component.destroyed_) return;
    if (delaySeconds > 0.0) {
        timedDestroys_.push_back({{{}, Ref<Component>(component)}, scaledElapsed_ + delaySeconds});
        return;
    }
    if (component.destroyRequested_) return;
    component.destroyRequested_ = true;
    destroyRequests_.push_back({{}, Ref<Component>(component)});
}

void Runtime::DestroyNow(Component& component) {
    if (component.destroyed_) return;
    SceneObject& object = *component.object_;
    if (object.destroyed_) return;  // going with its object already
    // Disabled first, while it is still whole; then destroyed, as objects are.
    component.destroyed_ = true;
    // With destroyed_ set, the component no longer counts as awake, so this calls OnDisabled if it
    // was awake until now.
    RefreshAwake(component);
    delayedCalls_.CancelAll(component);
    routines_.StopAll(component);
    // A component whose object was never shown got no OnCreated, so it gets no OnDestroyed either.
    if (component.created_) {
        Component* target = &component;
        Call(component, "OnDestroyed", [target] { target->OnDestroyed(); });
    }
    component.EndLife();
    // Out of its object at once, so that lookups no longer find it; the memory waits for the
    // end of the frame, since the call that destroyed it may be one of its own.
    auto owned = std::find(object.components_.begin(), object.components_.end(), &component);
    if (owned != object.components_.end()) {
        destroyedComponents_.push_back(*owned);
        object.components_.erase(owned);
    }
    needsRelease_ = true;
}

// Works in three passes over the subtree, children first: disable all, call OnDestroyed on all,
// then unlink. Every member is marked destroyed beforehand, so a callback that asks to destroy one
// of them, or one of their components, returns at once.
void Runtime::DestroyNow(SceneObject& object) {
    if (object.destroyed_) return;
    std::vector<Ref<SceneObject>> subtree;
    CollectPostOrder(object, subtree);
    for (auto& ref : subtree)
        ref->destroyed_ = true;

    // Disable everything first (children first), then destroy.
    for (auto& ref : subtree) {
        SceneObject& member = *ref;
        routines_.StopObject(member);
        for (auto& component : ComponentsOf(member)) {
            if (component) RefreshAwake(*component);
        }
    }
    for (auto& ref : subtree) {
        for (auto& component : ComponentsOf(*ref)) {
            // Already marked when this component's own DestroyNow is still under way and one of
            // its callbacks destroyed the object.
            if (!component || component->destroyed_) continue;
            component->destroyed_ = true;
            delayedCalls_.CancelAll(*component);
            routines_.StopAll(*component);
            if (component->created_) {
                Component* target = component.Get();
                Call(*target, "OnDestroyed", [target] { target->OnDestroyed(); });
            }
        }
    }
    for (auto& ref : subtree) {
        SceneObject* member = ref.Get();
        if (!member) continue;
        for (Component* component : member->components_)
            component->EndLife();
        if (member->parent_) std::erase(member->parent_->children_, member);
        member->parent_ = nullptr;
        member->EndLife();
    }
    needsRelease_ = true;
}

// When called during a callback it leaves needsRelease_ set, so the call at the end of the frame
// does the work.
void Runtime::ReleaseDestroyed() {
    if (!needsRelease_ || busy_ > 0) return;
    needsRelease_ = false;
    // Every list that holds plain pointers lets go of the destroyed first.
    frameSteps_.Settle();
    physicsSteps_.Settle();
    // Reads destroyed_ through plain pointers, so it must come before the components are freed.
    std::erase_if(created_, [](Component* component) { return component->destroyed_; });
    for (Component* component : destroyedComponents_)
        ReleaseComponent(*component);
    destroyedComponents_.clear();
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return o->destroyed_; });
}

// Creates a class's pool on first use. With three slots and id 5 the table grows to six, and slots
// 3 and 4 stay null until needed. Pools are held by pointer, so a returned reference survives
// later growth.
ComponentPool& Runtime::PoolFor(const ComponentType& type) {
    if (type.id >= pools_.size()) pools_.resize(type.id + 1);
    auto& pool = pools_[type.id];
    if (!pool) pool = std::make_unique<ComponentPool>(type.size, type.alignment);
    return *pool;
}

void Runtime::ReleaseComponent(Component& component) {
    ComponentPool& pool = PoolFor(*component.type_);
    // Yields the start of the complete object, which can differ from the address of its Component
    // part when a class has several bases. It has to be taken before the destructor ends the
    // object's life.
    void* memory = dynamic_cast<void*>(&component);
    component.~Component();
    pool.Free(memory);
}

// A component joins a list only if its class has the step and its own steps_ bit is set as well.
// Callers make sure it is awake and started.
void Runtime::JoinSteps(Component& component) {
    const ComponentType& type = *component.type_;
    if (type.hasFrameStep && (component.steps_ & Component::kHasFrameStep)) {
        frameSteps_.Join(component);
    }
    if (type.hasPhysicsStep && (component.steps_ & Component::kHasPhysicsStep)) {
        physicsSteps_.Join(component);
    }
}

// Only marks the lists, because a disable can come from a step call while the list is being
// walked.
void Runtime::LeaveSteps(Component& component) {
    if (component.steps_ & Component::kInFrameSteps) frameSteps_.MarkDirty();
    if (component.steps_ & Component::kInPhysicsSteps) physicsSteps_.MarkDirty();
}

size_t Runtime::FrameStepCount() {
    return frameSteps_.Count();
}

size_t Runtime::PhysicsStepCount() {
    return physicsSteps_.Count();
}

// Returns the first match in creation order when several objects share the name. Objects of an
// unfinished build are skipped, although ObjectCount includes them.
SceneObject* Runtime::FindObject(std::string_view name) const {
    for (const auto& object : objects_) {
        if (object->IsAlive() && object->born_ && object->name_ == name) return object.get();
    }
    return nullptr;
}

size_t Runtime::ObjectCount() const {
    return static_cast<size_t>(std::count_if(objects_.begin(), objects_.end(),
                                             [](const auto& o) { return o->IsAlive(); }));
}

// ---------------------------------------------------------------- lifecycle

void Runtime::CreateComponent(Component& component) {
    if (component.created_ || component.destroyed_) return;
    // Set before the call, so that showing the object again from inside OnCreated can't create the
    // component twice.
    component.created_ = true;
    component.sequence_ = nextSequence_++;
    created_.push_back(&component);
    Component* target = &component;
    Call(component, "OnCreated", [target] { target->OnCreated(); });
    RefreshAwake(component);
}

// Works out from the current state whether the component should be awake and acts only on a
// change, so calling it again is harmless. Anything that alters one of these conditions has to
// call it afterwards.
void Runtime::RefreshAwake(Component& component) {
    const SceneObject& object = *component.object_;
    bool awake = component.created_ && !component.destroyed_ && component.enabled_ &&
                 object.born_ && object.shownInHierarchy_ && !object.destroyed_;
    if (awake == component.awake_) return;
    // Stored before the callbacks, so that a nested change compares with the new state: if
    // OnEnabled switches the component off, the inner call sees awake_ true and runs OnDisabled.
    component.awake_ = awake;
    Component* target = &component;
    if (awake && !component.started_) pendingStarts_.emplace_back(component);
    if (awake) {
        // One that has not started yet joins in RunFirstStarts instead.
        if (component.started_) JoinSteps(component);
        Call(component, "OnEnabled", [target] { target->OnEnabled(); });
    } else {
        LeaveSteps(component);
        Call(component, "OnDisabled", [target] { target->OnDisabled(); });
    }
}

void Runtime::ActivateSubtree(SceneObject& root) {
    std::vector<Ref<SceneObject>> subtree;
    CollectPreOrder(root, subtree);
    for (auto& ref : subtree) {
        SceneObject* object = ref.Get();
        // Checked again for each object, since a callback earlier in the walk may have hidden or
        // destroyed it.
        if (!object || !object->IsShown() || object->destroyed_) continue;
        for (auto& component : ComponentsOf(*object)) {
            if (!object->IsShown()) break;
            if (!component) continue;
            if (component->created_) {
                RefreshAwake(*component);
            } else {
                CreateComponent(*component);
            }
        }
    }
}

void Runtime::DeactivateSubtree(SceneObject& root) {
    std::vector<Ref<SceneObject>> subtree;
    CollectPostOrder(root, subtree);
    for (auto& ref : subtree) {
        SceneObject* object = ref.Get();
        if (!object || object->IsShown()) continue;
        // Hiding ends the object's routines for good; ActivateSubtree does not restart them.
        routines_.StopObject(*object);
        for (auto& component : ComponentsOf(*object)) {
            if (component) RefreshAwake(*component);
        }
    }
}

// The caller passes the visibility from before its change, and callbacks run only if it differs
// now. For an unborn object just the flag is updated, as EndBuild handles its creation.
void Runtime::HierarchyChanged(SceneObject& object, bool wasShown) {
    object.UpdateShownInHierarchy();
    if (!object.born_ || object.destroyed_ || wasShown == object.IsShown()) return;
    if (object.IsShown()) {
        ActivateSubtree(object);
    } else {
        DeactivateSubtree(object);
    }
}

void Runtime::Quit() {
    // Components created by an OnQuit call are not told. Indexing stays valid while such calls
    // grow the vector, and it can't shrink meanwhile because ReleaseDestroyed does nothing during
    // a Call.
    const size_t count = created_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* component = created_[i];
        if (component->destroyed_) continue;
        Call(*component, "OnQuit", [component] { component->OnQuit(); });
    }
    quitRequested_ = true;
}

// ---------------------------------------------------------------- scenes

void Runtime::RegisterScene(std::string name, SceneBuilder builder) {
    // Registering a name again replaces its builder.
    scenes_[std::move(name)] = std::move(builder);
}

bool Runtime::HasScene(std::string_view name) const {
    return scenes_.find(name) != scenes_.end();
}

void Runtime::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        Log::Error("Scene '" + std::string(name) + "' is not registered");
        return;
    }
    // Copied into a string because the view may point at text owned by the scene about to be
    // destroyed.
    ReplaceScene(std::string(name));
}

std::shared_ptr<const SceneLoad> Runtime::LoadSceneAsync(std::string_view name) {
    auto load = std::make_shared<SceneLoad>();
    load->sceneName_ = std::string(name);
    load->startFrame_ = frameCount_;
    load->startRealTime_ = unscaledElapsed_;
    if (!HasScene(name)) {
        Log::Error("Scene '" + std::string(name) + "' is not registered");
        // Marked done as well as failed, so that code waiting for done does not wait forever.
        load->failed_ = true;
        load->done_ = true;
        return load;
    }
    pendingLoads_.push_back(load);
    return load;
}

bool Runtime::IsLoadingScene() const {
    return !pendingLoads_.empty();
}

void Runtime::SetSceneLoadDuration(uint64_t frames, double realSeconds) {
    // At least one frame, so a load never finishes in the frame that asked for it.
    loadFrames_ = std::max<uint64_t>(frames, 1);
    loadSeconds_ = std::max(realSeconds, 0.0);
}

void Runtime::ReplaceScene(const std::string& name) {
    std::vector<Ref<SceneObject>> leaving;
    for (const auto& object : objects_) {
        // Survival is decided by the root alone: its flag keeps or removes the whole subtree.
        // Unborn objects belong to a build still under way and are left in place.
        if (object->IsAlive() && object->born_ && !object->parent_ && !object->survivesLoads_) {
            leaving.emplace_back(*object);
        }
    }
    for (auto& object : leaving) {
        if (object) DestroyNow(*object);
    }
    // Releases before building, so that the new scene can reuse the pools' memory. If a component
    // callback asked for the load, this does nothing and the memory waits for the end of the
    // frame.
    ReleaseDestroyed();
    BuildScene(name);
    // The old scene is gone and the new one made: what the old one freed goes back now, during
    // the load, rather than staying the game's for good.
    HeapTrim::ReturnFreePages();
}

// The name must be registered, as the lookup result is used unchecked; LoadScene and
// LoadSceneAsync test it first. If the builder throws, the objects made so far stay and EndBuild
// still brings them to life.
void Runtime::BuildScene(const std::string& name) {
    currentScene_ = name;
    ++scenesBuilt_;
    auto builder = scenes_.find(name);
    BeginBuild();
    try {
        builder->second(*this);
    } catch (...) {
        Log::Error("Scene '" + name +
                   "' failed to build: " + ExceptionText(std::current_exception()));
    }
    EndBuild();
}

}  // namespace silkline
