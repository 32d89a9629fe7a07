#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

namespace silkline {

// The box of an object that receives touches. Press and click notifications reach the object's
// components only while this is active and enabled, so switching it off (SetEnabled(false))
// makes the object deaf to touches without hiding anything.
class TouchArea : public Component {
public:
    // In UI units, around `centre`, which is relative to the object's position.
    float width = 100.0f;
    float height = 100.0f;
    Vector3 centre;

    // Whether a point in the object's local UI space lies in the box (edges included); the
    // window host uses it to find the object under a touch.
    bool ContainsLocalPoint(const Vector3& point) const;

protected:
    bool CatchesTouches() const override { return IsActiveAndEnabled(); }
};

}  // namespace silkline
