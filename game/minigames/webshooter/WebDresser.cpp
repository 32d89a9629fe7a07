/*
 * Looks through the spawn point's children every frame and fits each new web with a quad, a flight
 * and a spark burst, chosen by its sprite's image name. WebFlight doubles as the mark of a web
 * already dressed, so OnFrame passes over it from then on. Picture materials are cached by image
 * name, and all bursts share one spark material.
 */
#include "game/minigames/webshooter/WebDresser.h"

#include <utility>

#include "game/minigames/webshooter/WebFlight.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/render/MeshDrawable.h"
#include "platform/render/ParticleDrawable.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Sprite.h"

namespace silkline {

std::shared_ptr<SurfaceMaterial> WebDresser::PictureMaterial(const std::string& image) {
    // The lookup inserts an empty entry for a new image; holding it by reference lets the block
    // below fill the cache in place.
    auto& material = materials_[image];
    if (!material) {
        material = std::make_shared<SurfaceMaterial>();
        material->name = image;
        material->mainTexture = TextureLibrary::Current().Find(image);
        material->blend = SurfaceMaterial::Blend::Transparent;
        material->lit = false;
    }
    return material;
}

void WebDresser::Dress(SceneObject& web, const std::string& image) {
    // Set only for the plain picture with a suit present, so it also decides both colour choices
    // below.
    const SuitDresser* worn = image == plainWeb ? suit.Get() : nullptr;
    std::shared_ptr<SurfaceMaterial> material = PictureMaterial(image);
    // The suit may have changed since the last web: the plain webs' material follows it.
    if (worn) material->colour = worn->Look().web;
    MeshDrawable& quad = web.Add<MeshDrawable>();
    quad.mesh = MeshGeometry::Quad();
    quad.SetSharedMaterial(std::move(material));
    web.Add<WebFlight>();

    if (!sparks_) {
        sparks_ = std::make_shared<SurfaceMaterial>();
        sparks_->mainTexture = TextureLibrary::Current().Find("particle_spark");
        sparks_->blend = SurfaceMaterial::Blend::Additive;
        sparks_->lit = false;
    }
    ParticleEmitter& burst = web.Add<ParticleEmitter>();
    burst.looping = false;
    burst.duration = 0.3f;
    // With no steady emission, the burst list is the only source of sparks.
    burst.emissionRate = 0.0f;
    burst.bursts = {{0.0f, 14}};
    burst.lifetime = 0.3f;
    burst.startSpeed = 4.0f;
    burst.coneAngle = 40.0f;
    burst.startSize = 0.22f;
    burst.endSize = 0.0f;
    auto colour = sparkColours.find(image);
    // The suit's colour wins even if sparkColours lists the plain picture.
    burst.startColour = worn                           ? worn->Look().web
                        : colour == sparkColours.end() ? Colour::White()
                                                       : colour->second;
    burst.colourOverLifetime =
        ColourGradient::Between(Colour::White(), Colour(1.0f, 1.0f, 1.0f, 0.0f));
    // Webs dressed in different frames get different seeds; those dressed in the same frame share
    // one.
    burst.randomSeed = static_cast<uint32_t>(GetRuntime().FrameCount());
    // Sparks are drawn after the web they leave.
    ParticleDrawable& drawn = web.Add<ParticleDrawable>();
    drawn.SetSharedMaterial(sparks_);
    drawn.sortingOrder = 1;
}

void WebDresser::OnFrame() {
    SceneObject& spawn = Object();
    for (size_t i = 0; i < spawn.ChildCount(); ++i) {
        SceneObject& web = spawn.Child(i);
        if (web.Find<WebFlight>()) continue;
        // A child without a sprite stays unmarked and is looked at again next frame.
        if (const Sprite* picture = web.Find<Sprite>()) Dress(web, picture->image);
    }
}

}  // namespace silkline
