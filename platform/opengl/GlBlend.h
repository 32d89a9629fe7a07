#pragma once

namespace silkline {

// How everything transparent is blended, meshes and batches alike: added light, or covering by
// its alpha. Covering builds the target's alpha up as one layer over another does; added light
// leaves it as it was.
class GlBlend {
public:
    // Switches blending on in the chosen way.
    static void Use(bool additive);
};

}  // namespace silkline
