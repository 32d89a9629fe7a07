#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/minigames/webshooter/VRGameScript.h"
#include "platform/render/TextureLibrary.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/SpriteAnimation.h"
#include "scenes/Game1Scene.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

// The images the build painted, as the game loads them.
class PaintImagesTest : public PlatformTest {
protected:
    // Every image a sprite of the scene names, the frames of its animations and the pictures of
    // the web-shooter's web templates.
    std::set<std::string> ImagesOfTheScene() {
        std::set<std::string> names;
        for (Sprite* sprite : runtime().FindAll<Sprite>()) {
            if (!sprite->image.empty()) names.insert(sprite->image);
        }
        for (SpriteAnimation* animation : runtime().FindAll<SpriteAnimation>())
            names.insert(animation->frames.begin(), animation->frames.end());
        for (const Template& web : VRGameScript::Instance->templatesForWebShoot) {
            Ref<SceneObject> copy = runtime().Spawn(web);
            for (Sprite* sprite : copy->FindAllInChildren<Sprite>(true))
                names.insert(sprite->image);
        }
        return names;
    }
};

TEST_F(PaintImagesTest, EveryImageThePortraitSceneNamesWasPaintedAndLoads) {
    RegisterGame1Scene(runtime());
    runtime().LoadScene(kGame1Scene);
    Step();
    std::set<std::string> names = ImagesOfTheScene();
    ASSERT_GT(names.size(), 30u);
    TextureLibrary& library = TextureLibrary::Current();
    for (const std::string& name : names) {
        Ref<TextureImage> image = library.Find(name);
        ASSERT_TRUE(image) << name;
        EXPECT_FALSE(image->IsPlaceholder()) << name << " has no recipe in tools/images";
        EXPECT_GE(image->Width(), 4) << name;
    }
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
}

TEST_F(PaintImagesTest, ImagesAreNotBlank) {
    // A recipe that paints nothing is a mistake that the scene would show as an invisible control.
    TextureLibrary& library = TextureLibrary::Current();
    for (const char* name : {"web_default", "button_shoot", "gauge_fire", "dialog_panel",
                             "screen_acid_03", "coin_bar", "particle_dot"}) {
        Ref<TextureImage> image = library.Find(name);
        ASSERT_TRUE(image && !image->IsPlaceholder()) << name;
        int opaque = 0;
        for (size_t i = 3; i < image->Pixels().size(); i += 4)
            opaque += image->Pixels()[i] > 128 ? 1 : 0;
        EXPECT_GT(opaque, image->Width() * image->Height() / 50) << name;
    }
}

}  // namespace
}  // namespace silkline::testing
