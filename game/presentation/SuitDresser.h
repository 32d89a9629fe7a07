#pragma once

#include <vector>

#include "game/presentation/SuitLooks.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/MeshDrawable.h"
#include "platform/render/TwoPointLine.h"

namespace silkline {

// Dresses the player's hand and webs in the suit worn on the hub. The suit may change on the hub
// while a game's hand waits hidden, so the store is read whenever the hand is shown.
class SuitDresser : public Component {
public:
    std::vector<Ref<MeshDrawable>> sleeves;
    std::vector<Ref<MeshDrawable>> gloves;
    // The web's line and the meshes drawn in the web's colour.
    std::vector<Ref<TwoPointLine>> webLines;
    std::vector<Ref<MeshDrawable>> webMeshes;

    // The look put on at the latest showing (the classic one before it).
    const SuitLook& Look() const;

protected:
    void OnEnabled() override;

private:
    const SuitLook* look_ = nullptr;
};

}  // namespace silkline
