#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/presentation/SuitDresser.h"
#include "platform/core/Colour.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/SurfaceMaterial.h"

namespace silkline {

// On a level's web spawn point: every web the game creates there is given its look in the 3D
// view as it arrives, a quad with its picture that flies off (WebFlight) and a burst of sparks
// in the colour of its kind. The plain web takes the colour of the suit the player wears.
class WebDresser : public Component {
public:
    // The sparks of each web picture; pictures not listed spark white.
    std::map<std::string, Colour> sparkColours;
    // The picture of the plain web, which is drawn and sparks in the suit's web colour.
    std::string plainWeb = "web_default";
    Ref<SuitDresser> suit;

protected:
    void OnFrame() override;

private:
    void Dress(SceneObject& web, const std::string& image);
    std::shared_ptr<SurfaceMaterial> PictureMaterial(const std::string& image);

    std::map<std::string, std::shared_ptr<SurfaceMaterial>> materials_;
    std::shared_ptr<SurfaceMaterial> sparks_;
};

}  // namespace silkline
