#pragma once

#include "platform/core/Colour.h"
#include "platform/core/Vector3.h"
#include "platform/render/Drawable.h"

namespace silkline {

// A straight band between two points, `width` world units wide, turned to face the camera. The
// points are in world space (or, with `useWorldSpace` off, in the object's local space). Shown
// while the component is enabled: SetShown(false) hides the line and leaves the object alone.
class TwoPointLine : public Drawable {
public:
    Vector3 start;
    Vector3 end{0.0f, 0.0f, 1.0f};
    float width = 0.05f;
    Colour colour = Colour::White();
    bool useWorldSpace = true;

    // Point 0 is the start, point 1 the end; other indexes are ignored (and read as the end).
    void SetPoint(int index, const Vector3& point);
    Vector3 Point(int index) const { return index == 0 ? start : end; }
    // The points in world space, whatever the space they are kept in.
    Vector3 WorldPoint(int index) const;

    void SetShown(bool shown) { SetEnabled(shown); }
    bool IsShown() const { return IsVisible(); }
};

}  // namespace silkline
