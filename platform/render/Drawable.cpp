#include "platform/render/Drawable.h"

#include <utility>

namespace silkline {

Drawable::Drawable(const Drawable& other)
    : Component(other),
      sortingLayer(other.sortingLayer),
      sortingOrder(other.sortingOrder),
      materials_(other.materials_),
      owned_(other.owned_) {
    // What the original owns it may change later; the copy takes a copy of its own, so that
    // neither ever changes the other. Shared materials stay shared.
    for (size_t i = 0; i < materials_.size(); ++i) {
        if (owned_[i] && materials_[i])
            materials_[i] = std::make_shared<SurfaceMaterial>(*materials_[i]);
    }
}

void Drawable::SetSharedMaterials(std::vector<std::shared_ptr<SurfaceMaterial>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

SurfaceMaterial* Drawable::SharedMaterial(size_t index) const {
    return index < materials_.size() ? materials_[index].get() : nullptr;
}

SurfaceMaterial& Drawable::OwnMaterial(size_t index) {
    if (index >= materials_.size()) {
        materials_.resize(index + 1);
        owned_.resize(index + 1, false);
    }
    if (!owned_[index] || !materials_[index]) {
        materials_[index] = materials_[index]
                                ? std::make_shared<SurfaceMaterial>(*materials_[index])
                                : std::make_shared<SurfaceMaterial>();
        owned_[index] = true;
    }
    return *materials_[index];
}

bool Drawable::OwnsMaterial(size_t index) const {
    return index < owned_.size() && owned_[index];
}

}  // namespace silkline
