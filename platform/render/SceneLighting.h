#pragma once

#include "platform/core/Colour.h"
#include "platform/core/Vector3.h"

namespace silkline {

class Runtime;

// The scene's light: one far light (the sun) and the light that comes from everywhere. Lit
// materials take ambient + sun x max(0, cos of the angle between their normal and the way to the
// sun).
class SceneLighting {
public:
    // The way the sunlight travels (from the sun into the scene); need not be unit length.
    Vector3 sunDirection{-0.35f, -0.8f, 0.45f};
    Colour sunColour{1.0f, 0.96f, 0.88f, 1.0f};
    Colour ambient{0.42f, 0.45f, 0.52f, 1.0f};

    static SceneLighting& Current();
    static SceneLighting& Of(Runtime& runtime);

    // How a lit surface of this normal is lit, per channel.
    Colour LightFor(const Vector3& normal) const;
};

}  // namespace silkline
