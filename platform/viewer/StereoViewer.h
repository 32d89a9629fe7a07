#pragma once

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"
#include "platform/render/ViewCamera.h"

namespace silkline {

// Stands in for a head-mounted cardboard viewer on the camera's object. While it is active and
// enabled, the renderer draws the camera's view twice side by side, the left half from the left
// eye and the right half from the right one, and the object (the head) turns with the
// gyroscope's attitude relative to its parent, as the phone in the viewer turns with the head.
// Enabling it switches the gyroscope on: head tracking needs the sensor whatever else uses it.
class StereoViewer : public Component {
public:
    enum class Eye { Left, Right };

    // Distance between the two eyes, in world units.
    float eyeSeparation = 0.064f;
    bool headTracking = true;

    // The viewer on this camera's object when it is active and enabled, else nullptr: the
    // renderer draws that camera in stereo.
    static StereoViewer* On(const ViewCamera& camera);

    // Where the eye sits: half the separation to the side of the head, along its right.
    Vector3 EyePosition(Eye eye) const;
    // The eye's half of the screen.
    static ViewCamera::Rect EyeViewport(Eye eye);
    // The head's rotation for a gyroscope attitude: a phone held upright in front of the eyes
    // (a quarter turn about its x axis from lying flat) looks straight ahead; turning it to the
    // left turns the head to the left.
    static Quaternion HeadRotation(const Quaternion& attitude);

protected:
    void OnEnabled() override;
    void OnFrame() override;
};

}  // namespace silkline
