#include "game/presentation/Init.h"

#include <gtest/gtest.h>

#include "tests/game/presentation/SceneFlowTest.h"

namespace silkline::testing {
namespace {

class InitTest : public SceneFlowTest {};

// The carrier keeps its index across any number of loads, until the scene that reads it
// destroys it.
TEST_F(InitTest, CarriesTheIndexAcrossLoadsUntilDestroyed) {
    Ref<Init> carrier;
    Begin([&carrier](Runtime& rt) { carrier = rt.CreateObject("Initer").Add<Init>(); });
    EXPECT_FALSE(Init::I);
    Step();
    ASSERT_TRUE(Init::I == carrier);
    carrier->index = 2;
    for (const char* scene : {"game", "other"}) {
        runtime().LoadSceneAsync(scene);
        while (runtime().IsLoadingScene())
            Step();
        ASSERT_EQ(runtime().CurrentSceneName(), scene);
        ASSERT_TRUE(Init::I);
        EXPECT_EQ(Init::I->index, 2);
    }
    runtime().Destroy(Init::I->Object());
    Step();
    EXPECT_FALSE(Init::I);
}

}  // namespace
}  // namespace silkline::testing
