/*
 * Casts a ray through the view's centre in the frame step and keeps two references: what the gaze
 * rests on and what the button holds down. They are separate, so the gaze may wander off during a
 * press and the release still reaches the object that was pressed. Disabling clears both, so the
 * next enable starts with a fresh enter.
 */
#include "platform/viewer/GazeInputSystem.h"

#include <cmath>
#include <limits>

#include "platform/core/Runtime.h"
#include "platform/ui/TouchArea.h"

namespace silkline {

namespace {

// Rays that graze a canvas's plane meet it too far out to point at anything on it.
constexpr float kParallel = 1e-4f;

}  // namespace

Ref<SceneObject> GazeInputSystem::FindTarget(const Ray& ray) const {
    Ref<SceneObject> nearest;
    float nearestDistance = std::numeric_limits<float>::infinity();
    for (const Ref<SceneObject>& canvas : canvases) {
        if (!canvas || !canvas->IsShown()) continue;
        for (TouchArea* area : canvas->FindAllInChildren<TouchArea>()) {
            if (!area->IsActiveAndEnabled()) continue;
            SceneObject& object = area->Object();
            const Vector3 normal = object.Forward();
            const float facing = Vector3::Dot(ray.direction, normal);
            if (std::fabs(facing) < kParallel) continue;
            // How far along the ray the object's plane is met: a plane 5 units off along its
            // normal, met at a facing of 0.5, lies 10 along the ray.
            const float distance = Vector3::Dot(object.Position() - ray.origin, normal) / facing;
            // Written as a negation so that NaN is rejected too. On equal distances the area found
            // first stays.
            if (!(distance > 0.0f) || distance > maxDistance || distance >= nearestDistance)
                continue;
            const Vector3 local = object.InverseTransformPoint(ray.GetPoint(distance));
            if (!area->ContainsLocalPoint({local.x, local.y, 0.0f})) continue;
            nearest = Ref<SceneObject>(object);
            nearestDistance = distance;
        }
    }
    return nearest;
}

void GazeInputSystem::OnFrame() {
    ViewCamera* camera = eyes.Get();
    if (!camera) camera = GetRuntime().FindFirst<ViewCamera>();
    Ref<SceneObject> found;
    if (camera && camera->IsActiveAndEnabled())
        found = FindTarget(camera->ViewportPointToRay({0.5f, 0.5f, 0.0f}));
    // Without a usable camera `found` is empty, so the old target still gets its exit.
    if (found == target_) return;
    if (target_) GetRuntime().PointerExit(*target_);
    target_ = found;
    if (target_) GetRuntime().PointerEnter(*target_);
}

void GazeInputSystem::OnDisabled() {
    if (target_) GetRuntime().PointerExit(*target_);
    // Released without a click, since the press was cut short.
    if (pressed_) GetRuntime().Press(*pressed_, false);
    target_.Reset();
    pressed_.Reset();
}

void GazeInputSystem::Trigger(bool down) {
    if (!IsActiveAndEnabled()) return;
    if (down) {
        if (pressed_ || !target_) return;
        pressed_ = target_;
        GetRuntime().Press(*pressed_, true);
        return;
    }
    if (!pressed_) return;
    GetRuntime().Press(*pressed_, false);
    // A click needs the press to come up where it went down, as with a finger.
    if (pressed_ == target_) GetRuntime().Click(*pressed_);
    pressed_.Reset();
}

GazeInputSystem* GazeInputSystem::LookingThrough(const Runtime& runtime, const ViewCamera& camera) {
    for (GazeInputSystem* gaze : runtime.FindAll<GazeInputSystem>()) {
        // A gaze with no eyes of its own matches whatever camera is asked about.
        if (gaze->IsActiveAndEnabled() && (!gaze->eyes || gaze->eyes.Get() == &camera)) return gaze;
    }
    return nullptr;
}

}  // namespace silkline
