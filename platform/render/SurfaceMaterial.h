#pragma once

#include <string>

#include "platform/core/Colour.h"
#include "platform/core/Ref.h"
#include "platform/render/TextureImage.h"

namespace silkline {

// How a surface looks: a colour that tints its main texture, how the texture repeats, and how
// the surface meets what lies behind it. A plain record: drawables share one by pointer until one
// of them changes its own (see Drawable::OwnMaterial).
struct SurfaceMaterial {
    enum class Blend {
        // Hides what lies behind; alpha is ignored.
        Opaque,
        // Alpha-blended over what lies behind, drawn after every opaque surface, far to near.
        Transparent,
        // Light added to what lies behind (glows, sparks); drawn with the transparent ones.
        Additive
    };

    std::string name;
    Colour colour = Colour::White();
    // Empty: the colour alone.
    Ref<TextureImage> mainTexture;
    // How many times the texture repeats across the surface's texture coordinates.
    float tilingU = 1.0f;
    float tilingV = 1.0f;
    Blend blend = Blend::Opaque;
    // Shaded by the scene's light; otherwise drawn at its full colour (signs, glows, the sky).
    bool lit = true;
    // Takes the scene's fog with distance.
    bool fogged = true;
};

}  // namespace silkline
