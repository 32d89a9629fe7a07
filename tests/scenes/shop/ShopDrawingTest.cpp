#include <gtest/gtest.h>

#include "game/shop/UpgradeButton.h"
#include "scenes/Game1Scene.h"
#include "scenes/GameScenes.h"
#include "scenes/economy/EconomyContent.h"
#include "scenes/shared/SceneContent.h"
#include "scenes/shop/ShopContent.h"
#include "tests/support/drawing/DrawingTest.h"

namespace silkline::testing {
namespace {

// What the player sees of the shop in a portrait window: its panel over the hub, the balance
// over the panel, and the purchase dialog over both.
class ShopDrawingTest : public DrawingTest {
protected:
    static constexpr int kWidth = 72;
    static constexpr int kHeight = 128;

    void Take() { DrawWindow(kWidth, kHeight); }
    // A point of the canvas (1080 x 1920 UI units around the centre, y up) in the window.
    Colour At(float x, float y) const {
        const float scale = static_cast<float>(kWidth) / 1080.0f;
        const int px = static_cast<int>(static_cast<float>(kWidth) / 2.0f + x * scale);
        const int py = static_cast<int>(static_cast<float>(kHeight) / 2.0f - y * scale);
        return Pixel(px, py);
    }
    static bool Orange(const Colour& c) { return c.r > 0.7f && c.g > 0.4f && c.b < 0.3f; }
    static bool Dark(const Colour& c) { return Brightness(c) < 0.25f; }
};

TEST_F(ShopDrawingTest, ThePanelCoversTheHubTheBalanceShowsOnItAndTheDialogComesOverBoth) {
    store().SetInt("shopcurrency", 5000);
    RegisterGameScenes(runtime());
    runtime().LoadScene(kGame1Scene);
    Step();
    const ShopContent shop = *SceneContent<ShopContent>::Find(runtime());
    const EconomyContent economy = *SceneContent<EconomyContent>::Find(runtime());

    Take();
    // The hub's orange "Play" button, left of the middle in the upper part.
    const float playX = -370.0f, playY = 430.0f;
    ASSERT_TRUE(Orange(At(playX, playY))) << Describe(At(playX, playY));

    runtime().Tap(*shop.open);
    Step();
    Step();
    Take();
    EXPECT_TRUE(Dark(At(playX, playY)))
        << "the panel covers the hub " << Describe(At(playX, playY));
    // The coin of the balance at the top right.
    const Colour coin = At(165.0f, 880.0f);
    EXPECT_TRUE(coin.r > 0.7f && coin.g > 0.5f && coin.r > coin.b + 0.3f) << Describe(coin);

    runtime().Tap(shop.screen->categoryButtons[0]->Object());
    RunFor(0.5);
    runtime().Tap(shop.screen->upgradeButtons[0].upgradeButtons[0]->Object());
    Step();
    ASSERT_TRUE(economy.shopLockDialog->IsShown());
    Take();
    // The dialog's orange "Buy" control (right of its caption), over the shop's panel.
    const Colour buy = At(-90.0f, -240.0f);
    EXPECT_TRUE(Orange(buy)) << Describe(buy);
}

}  // namespace
}  // namespace silkline::testing
