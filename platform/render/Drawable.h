#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/SurfaceMaterial.h"

namespace silkline {

// Something the renderer draws for its object: a mesh, a line, particles. It is drawn while it
// is active and enabled, so disabling the component hides it without hiding the object.
//
// Materials are shared by pointer: a scene gives one material to many drawables, and changing
// that shared material (SharedMaterial) changes them all. OwnMaterial instead gives this drawable
// a copy of its own on first use and changes only that, never what others share. A copied
// drawable (Runtime::Copy) shares what the original shares and gets copies of what the original
// owns.
//
// Transparent and additive drawables are drawn after the opaque ones, ordered by `sortingLayer`,
// then `sortingOrder` (lower first, so a higher order is drawn over), then far to near.
class Drawable : public Component {
public:
    int sortingLayer = 0;
    int sortingOrder = 0;

    Drawable() = default;
    Drawable(const Drawable& other);

    size_t MaterialCount() const { return materials_.size(); }
    const std::vector<std::shared_ptr<SurfaceMaterial>>& SharedMaterials() const {
        return materials_;
    }
    void SetSharedMaterials(std::vector<std::shared_ptr<SurfaceMaterial>> materials);
    void SetSharedMaterial(std::shared_ptr<SurfaceMaterial> material) {
        SetSharedMaterials({std::move(material)});
    }
    // The material at `index` as others share it, or nullptr when there is none.
    SurfaceMaterial* SharedMaterial(size_t index = 0) const;
    // This drawable's own copy of the material at `index`, made on first use (from a default
    // material when the slot is empty); slots up to `index` are added as needed.
    SurfaceMaterial& OwnMaterial(size_t index = 0);
    bool OwnsMaterial(size_t index) const;

    bool IsVisible() const { return IsActiveAndEnabled(); }

private:
    std::vector<std::shared_ptr<SurfaceMaterial>> materials_;
    std::vector<bool> owned_;
};

}  // namespace silkline
