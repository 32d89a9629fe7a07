#pragma once

#include "platform/core/Colour.h"
#include "platform/core/Component.h"

namespace silkline {

// Tints the sky behind its camera toward the scene's fog as the fog thickens: the fog hides
// what is far away, and a clear blue sky above a street lost in grey haze would give it away.
// At `fullDensity` the sky is the fog's colour.
class SkyTint : public Component {
public:
    Colour clearSky{0.58f, 0.72f, 0.9f, 1.0f};
    float fullDensity = 0.04f;

protected:
    void OnFrame() override;
};

}  // namespace silkline
