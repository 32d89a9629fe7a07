#pragma once

#include <memory>

#include "platform/render/Drawable.h"
#include "platform/render/MeshGeometry.h"

namespace silkline {

// Draws a mesh at its object's world transform, material i on part i of the mesh.
class MeshDrawable : public Drawable {
public:
    std::shared_ptr<const MeshGeometry> mesh;
};

}  // namespace silkline
