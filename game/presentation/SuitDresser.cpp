/*
 * Each time the object is enabled, the worn suit is looked up again and its colours are written to
 * the hand's materials and the web lines.
 */
#include "game/presentation/SuitDresser.h"

namespace silkline {

namespace {

void Paint(const std::vector<Ref<MeshDrawable>>& meshes, const Colour& colour) {
    for (const Ref<MeshDrawable>& mesh : meshes) {
        if (MeshDrawable* drawn = mesh.Get()) drawn->OwnMaterial(0).colour = colour;
    }
}

}  // namespace

const SuitLook& SuitDresser::Look() const {
    return look_ ? *look_ : SuitLookNamed("");
}

void SuitDresser::OnEnabled() {
    // The looks are constants that live as long as the program, so keeping a pointer is enough.
    look_ = &WornSuitLook();
    Paint(sleeves, look_->sleeve);
    Paint(gloves, look_->glove);
    Paint(webMeshes, look_->web);
    for (const Ref<TwoPointLine>& line : webLines) {
        if (TwoPointLine* drawn = line.Get()) drawn->colour = look_->web;
    }
}

}  // namespace silkline
