/*
 * Makes the materials and mesh objects that scene builders put together. Material returns a new
 * material on each call, so pieces share one only when a builder passes them the same pointer.
 */
#include "scenes/shared/SceneMeshes.h"

#include <utility>

#include "platform/render/TextureLibrary.h"
#include "platform/ui/TouchArea.h"

namespace silkline {

std::shared_ptr<SurfaceMaterial> Material(const Colour& colour, const char* texture, float tilingU,
                                          float tilingV) {
    auto material = std::make_shared<SurfaceMaterial>();
    material->colour = colour;
    // With no texture name the library is not asked at all and the material is plain colour.
    if (texture) material->mainTexture = TextureLibrary::Current().Find(texture);
    material->tilingU = tilingU;
    material->tilingV = tilingV;
    return material;
}

MeshDrawable& Mesh(Runtime& runtime, std::string name, SceneObject& parent,
                   std::shared_ptr<const MeshGeometry> mesh, const Vector3& at,
                   std::shared_ptr<SurfaceMaterial> material) {
    SceneObject& object = runtime.CreateObject(std::move(name), &parent);
    object.SetLocalPosition(at);
    MeshDrawable& drawable = object.Add<MeshDrawable>();
    drawable.mesh = std::move(mesh);
    // Set as shared: builders hand one material to many pieces, and later changes to it are meant
    // for all of them.
    drawable.SetSharedMaterial(std::move(material));
    return drawable;
}

SceneObject& GazeControl(Runtime& runtime, std::string name, SceneObject& parent, const Vector3& at,
                         float width, float height, const char* texture) {
    auto look = Material(Colour::White(), texture);
    // Finish these settings before the call to Mesh, which takes the pointer over and leaves it
    // empty here.
    look->blend = SurfaceMaterial::Blend::Transparent;
    look->lit = false;
    look->fogged = false;
    MeshDrawable& drawable = Mesh(runtime, std::move(name), parent,
                                  MeshGeometry::Quad(width, height), at, std::move(look));
    TouchArea& area = drawable.Object().Add<TouchArea>();
    // Keep equal to the quad's size, or the control would react beside its picture.
    area.width = width;
    area.height = height;
    return drawable.Object();
}

}  // namespace silkline
