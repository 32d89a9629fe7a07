/*
 * Builds the hand from three simple meshes and an empty object marking the nozzle, then hands the
 * sleeve and glove to a suit dresser so that their look can change with the suit.
 */
#include "scenes/shared/PlayerHand.h"

#include "platform/render/MeshGeometry.h"
#include "scenes/shared/SceneMeshes.h"

namespace silkline {

PlayerHand BuildPlayerHand(Runtime& runtime, SceneObject& parent, const Vector3& at) {
    SceneObject& hand = runtime.CreateObject("Hand", &parent);
    hand.SetLocalPosition(at);
    const SuitLook& classic = SuitLookNamed("");
    MeshDrawable& sleeve = Mesh(runtime, "Sleeve", hand, MeshGeometry::Cylinder(0.034f, 0.24f, 16),
                                {0.0f, -0.005f, -0.12f}, Material(classic.sleeve));
    // The cylinder stands upright as made; the turn lays it along z, from -0.24 to 0, where the
    // glove covers its front end.
    sleeve.Object().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    MeshDrawable& glove = Mesh(runtime, "Glove", hand, MeshGeometry::Sphere(0.048f, 16, 12),
                               {0.0f, 0.0f, 0.02f}, Material(classic.glove));
    Mesh(runtime, "Shooter", hand, MeshGeometry::Box({0.045f, 0.022f, 0.07f}),
         {0.0f, 0.04f, -0.04f}, Material({0.8f, 0.82f, 0.86f}));
    SceneObject& nozzle = runtime.CreateObject("Web start", &hand);
    nozzle.SetLocalPosition({0.0f, 0.05f, 0.0f});
    SuitDresser& suit = hand.Add<SuitDresser>();
    // The shooter is in neither list, so it keeps its grey whatever suit is worn.
    suit.sleeves = {Ref<MeshDrawable>(sleeve)};
    suit.gloves = {Ref<MeshDrawable>(glove)};
    return {Ref<SceneObject>(hand), Ref<SceneObject>(nozzle), Ref<SuitDresser>(suit)};
}

}  // namespace silkline
