/*
 * Spawns a web through a template and steps the runtime to check the Bullet's life as a count of
 * updates, not as a span of time. State 1 fills the picture by 0.15 per update up to 1, state 2
 * empties it again with the fill inverted, and then the object is destroyed. State 0 leaves
 * everything alone.
 */
#include "game/minigames/webshooter/Bullet.h"

#include <gtest/gtest.h>

#include "platform/core/Template.h"
#include "platform/ui/Sprite.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

class BulletTest : public PlatformTest {
protected:
    // A web whose picture is on a child of the object that carries the Bullet.
    Ref<SceneObject> SpawnWeb() {
        // The Sprite is on a child, so the Bullet has to look below its own object for it. The
        // webs of WebShooterTest carry both on one object.
        Template web("web", [](SceneObject& root) {
            root.Add<Bullet>();
            root.GetRuntime().CreateObject("picture", &root).Add<Sprite>().SetFillAmount(0.0f);
        });
        Ref<SceneObject> spawned = runtime().Spawn(web);
        spawned->Find<Bullet>()->state = 1;
        return spawned;
    }
};

TEST_F(BulletTest, AWebGrowsForSevenUpdatesTurnsOnTheEighthAndGoesOnTheFifteenth) {
    struct After {
        int update;
        float fill;
        int state;
        bool inverted;
    };
    // Seven steps of 0.15 give 1.05, which is held at 1. The eighth update only changes the state
    // and flips the fill, and six more steps down leave 1 - 0.9 = 0.1 after update 14.
    const After table[] = {{1, 0.15f, 1, false}, {6, 0.9f, 1, false}, {7, 1.0f, 1, false},
                           {8, 1.0f, 2, true},   {9, 0.85f, 2, true}, {14, 0.1f, 2, true}};
    // Updates are per frame: the time scale and the frame length change nothing.
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(::testing::Message() << "time scale " << scale);
        Restart();
        runtime().SetTimeScale(scale);
        Ref<SceneObject> web = SpawnWeb();
        Sprite& picture = *web->FindInChildren<Sprite>();
        int update = 0;
        for (const After& after : table) {
            while (update < after.update) {
                // Uneven frame lengths would show up in the fill if the Bullet multiplied by frame
                // time.
                Step(update % 2 ? 0.01 : 0.1);
                ++update;
            }
            SCOPED_TRACE(::testing::Message() << "after update " << after.update);
            EXPECT_NEAR(picture.FillAmount(), after.fill, 1e-5f);
            EXPECT_EQ(web->Find<Bullet>()->state, after.state);
            EXPECT_EQ(picture.FillInvert(), after.inverted);
        }
        ASSERT_TRUE(web) << "alive after 14 updates";
        Step();
        EXPECT_FALSE(web) << "destroyed by the 15th update";
    }
}

TEST_F(BulletTest, AnIdleWebStaysAsItIs) {
    Ref<SceneObject> web = SpawnWeb();
    web->Find<Bullet>()->state = 0;
    RunFor(1.0);
    ASSERT_TRUE(web);
    EXPECT_FLOAT_EQ(web->FindInChildren<Sprite>()->FillAmount(), 0.0f);
}

}  // namespace
}  // namespace silkline::testing
