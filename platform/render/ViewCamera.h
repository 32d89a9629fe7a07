#pragma once

#include "platform/core/Colour.h"
#include "platform/core/Component.h"
#include "platform/core/Ray.h"
#include "platform/core/Vector3.h"
#include "platform/render/Matrix4.h"

namespace silkline {

// A perspective view from its object: the object's position is the eye and its forward (+z) the
// line of sight, its up the top of the image. The renderer draws every active camera in the order
// of `depth`, each into its viewport rectangle.
//
// Viewport coordinates run from (0, 0) at the bottom left of the camera's rectangle to (1, 1) at
// its top right, so (0.5, 0.5) is the centre of the view; their z is a distance in world units
// along the line of sight.
class ViewCamera : public Component {
public:
    enum class Clear { Colour, DepthOnly, Nothing };

    // Part of the window, each 0..1 of its width and height, from its bottom left.
    struct Rect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 1.0f;
        float height = 1.0f;
    };

    // Vertical field of view, in degrees.
    float fieldOfView = 60.0f;
    float nearPlane = 0.3f;
    float farPlane = 1000.0f;
    Clear clear = Clear::Colour;
    Colour background{0.19f, 0.30f, 0.47f, 1.0f};
    // Cameras draw in increasing depth: a higher one draws over a lower one.
    float depth = 0.0f;
    Rect viewport;
    // Width over height of the image; 0 follows the screen and the viewport rectangle.
    float aspectOverride = 0.0f;

    float Aspect() const;
    // World to the camera's view space (OpenGL's: x right, y up, looking down -z).
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;
    Matrix4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    // Where a world point lands: x and y in viewport coordinates, z its distance in front of
    // the camera (negative behind it).
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // The world point at viewport (x, y), z world units in front of the camera.
    Vector3 ViewportToWorldPoint(const Vector3& viewportPoint) const;
    // The ray from the near plane through viewport point (x, y), with a unit direction; z is
    // ignored. (0.5, 0.5) runs along the line of sight.
    Ray ViewportPointToRay(const Vector3& viewportPoint) const;

private:
    float HalfHeightAtUnitDistance() const;
    // The way through the viewport point in the camera's own axes, one unit forward.
    Vector3 LocalDirection(const Vector3& viewportPoint) const;
};

}  // namespace silkline
