#pragma once

#include "platform/core/Colour.h"

namespace silkline {

class Runtime;

// The scene's fog: distance haze in `colour` that thickens as exp(-(density x distance)^2)
// falls (exponential-squared), so that near things stay clear and far things vanish into it.
// A density of 0 (or less) means no fog. The colour's alpha scales how much of the fog colour a
// fully fogged surface takes: 1, the usual, hides it completely.
//
// A runtime service that game code reads and writes at any time; the renderer reads it every
// frame.
class SceneFog {
public:
    Colour colour{0.5f, 0.5f, 0.5f, 1.0f};
    float density = 0.0f;

    static SceneFog& Current();
    static SceneFog& Of(Runtime& runtime);

    bool IsOn() const { return density > 0.0f; }
    // How much of a surface at `distance` stays visible: 1 at the eye (and everywhere without
    // fog), falling towards 0 with distance.
    float Visibility(float distance) const;
    // The colour a surface of colour `surface` shows at `distance`.
    Colour Apply(const Colour& surface, float distance) const;
};

}  // namespace silkline
