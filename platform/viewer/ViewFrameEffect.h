#pragma once

#include "platform/core/Colour.h"
#include "platform/core/Component.h"

namespace silkline {

// A frame drawn over a camera's view: a solid border at the edges that fades into the picture,
// the way a phone held at arm's length frames the scene. The renderer draws it over the camera on
// the same object while the effect is active and enabled; a head-mounted viewer switches it off,
// because the viewer's lenses frame each eye's view themselves.
class ViewFrameEffect : public Component {
public:
    Colour colour{0.02f, 0.02f, 0.03f, 0.9f};
    // Width of the solid border, as a share of the view's shorter side.
    float border = 0.025f;
    // Width of the fade from the border into the picture, as a share of the shorter side.
    float fade = 0.12f;

    // How much of `colour` covers viewport point (x, y) (each 0..1) of a view `aspect` wide per
    // unit of height: `colour`'s opacity on the border, falling smoothly to 0 across the fade,
    // and 0 in the open picture.
    float CoverageAt(float x, float y, float aspect) const;
};

}  // namespace silkline
