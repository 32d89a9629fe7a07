#pragma once

#include <memory>
#include <string>

#include "platform/core/Colour.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector3.h"
#include "platform/render/MeshDrawable.h"
#include "platform/render/MeshGeometry.h"
#include "platform/render/SurfaceMaterial.h"

namespace silkline {

// The building blocks of the scenes' 3D parts.

// A material of a colour, with the named texture of the texture library repeated the given times
// across and up, or with none.
std::shared_ptr<SurfaceMaterial> Material(const Colour& colour, const char* texture = nullptr,
                                          float tilingU = 1.0f, float tilingV = 1.0f);

// A named object under `parent` at a local position that draws `mesh` in `material`.
MeshDrawable& Mesh(Runtime& runtime, std::string name, SceneObject& parent,
                   std::shared_ptr<const MeshGeometry> mesh, const Vector3& at,
                   std::shared_ptr<SurfaceMaterial> material);

// A flat control in a viewer's world-space canvas that the gaze can rest on: the named texture
// on a quad of the given size, drawn as it is (no light, no fog), with a touch area as big.
SceneObject& GazeControl(Runtime& runtime, std::string name, SceneObject& parent, const Vector3& at,
                         float width, float height, const char* texture);

}  // namespace silkline
