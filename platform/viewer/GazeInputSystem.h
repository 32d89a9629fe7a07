#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ray.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/render/ViewCamera.h"

namespace silkline {

class Runtime;

// The head-mounted viewer's pointer: the centre of the view. Each frame it finds the touch area
// straight ahead on its canvases (world-space UI: each area's box lies in its object's local x-y
// plane) and tells the objects the gaze comes onto and leaves (pointer enter and exit, delivered
// in the next input step). The viewer's one button (Trigger) presses what the gaze rests on and
// clicks it when it comes up there.
//
// It works while it is active and enabled: hiding its object (the control-mode manager hides the
// gaze event system outside the viewer) lets go of the target with an exit.
class GazeInputSystem : public Component {
public:
    // The view whose centre points; without one, the first camera of the scene.
    Ref<ViewCamera> eyes;
    // The world-space canvases the gaze can reach; their hidden parts are skipped.
    std::vector<Ref<SceneObject>> canvases;
    // How far the gaze reaches, in world units.
    float maxDistance = 100.0f;

    // What the gaze rests on now (empty when nothing).
    Ref<SceneObject> Target() const { return target_; }
    // The viewer's button went down or came up.
    void Trigger(bool down);

    // The nearest active touch area on the canvases that the ray meets within `maxDistance`.
    Ref<SceneObject> FindTarget(const Ray& ray) const;

    // The first active gaze of the scene that looks through `camera` (its own eyes, or any view
    // when it has none), or null.
    static GazeInputSystem* LookingThrough(const Runtime& runtime, const ViewCamera& camera);

protected:
    void OnFrame() override;
    void OnDisabled() override;

private:
    Ref<SceneObject> target_;
    Ref<SceneObject> pressed_;
};

}  // namespace silkline
