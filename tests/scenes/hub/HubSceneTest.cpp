/*
 * Plays the hub through simulated taps and then checks three places: the scene's objects, the
 * settings store, and the game the tap started. A test installs the game, may write settings
 * first, and then opens the scene, which fills the fixture's content handles. Locked levels go
 * from the refusal dialog through a rewarded video to play; suits go from purchase to wearing to
 * the colours on the meshes. A restart assigns the handles anew, so later checks go through them
 * again.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/minigames/webshooter/VRGameScript.h"
#include "game/presentation/Init.h"
#include "game/presentation/SuitDresser.h"
#include "game/presentation/SuitLooks.h"
#include "platform/ads/AdService.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/render/MeshDrawable.h"
#include "platform/ui/Sprite.h"
#include "scenes/GameScene.h"
#include "scenes/ads/AdsContent.h"
#include "scenes/minigames/swing/SwingContent.h"
#include "tests/scenes/hub/HubSceneFixture.h"

namespace silkline::testing {
namespace {

// The hub of "game 1" on its SQLite file, with the game's simulated ad network, played through
// its controls: what its levels and suits let the player do, and what the games then show.
class HubSceneTest : public HubSceneFixture {
protected:
    // The ad network goes in before the scene loads, so the scene starts with it in place. A
    // negative balance leaves the stored currency untouched.
    void OpenWithAds(int32_t balance = -1) {
        InstallAdNetwork(runtime(), AdDeploymentSettings{});
        Open(balance);
    }
    // Sees only the web-shooter, which runs inside the hub's scene. A level started in 3D loads
    // another scene instead, so refusals are checked with IsLoadingScene as well.
    bool Playing() { return shooter.ui->IsShown(); }
    // Needs OpenWithAds first: both the service and its simulated network are dereferenced here.
    SimulatedAdNetwork& network() { return *AdService::Of(runtime()).Simulated(); }
    // The video's countdown, its reward and the close that follows.
    void WatchTheVideo() {
        // A failed ASSERT leaves only this helper; the calling test carries on with its own
        // checks.
        ASSERT_TRUE(network().Showing());
        // 17 seconds in steps of 0.1, about 170 frames.
        RunFor(17.0, 0.1);
        ASSERT_FALSE(network().Showing());
        // One more frame after the close, before the caller looks at the unlock and the started
        // level.
        Step();
    }
};

enum class Way { Play, PlayIn3D };

class LockedLevelTest : public HubSceneTest, public ::testing::WithParamInterface<Way> {
protected:
    // Reads the hub on each call, so it follows the handles when a restart replaces them.
    const Ref<SceneObject>& Button() {
        return GetParam() == Way::Play ? hub.playButton : hub.play3DButton;
    }
};

TEST_P(LockedLevelTest, ALockedLevelPlaysOnlyOnceItsVideoHasUnlockedIt) {
    InstallGame();
    OpenWithAds();
    RunFor(2.0, 0.1);  // the network comes up with a video
    Tap(hub.rightButton);
    // Refers into hub, which RestartGame assigns again; the checks after the restart therefore
    // index hub.levels afresh.
    const LevelSelectionContent::Level& second = hub.levels[1];
    ASSERT_FALSE(second.item->available);
    EXPECT_TRUE(second.lock->IsShown()) << "the padlock on the card";

    // Asked, refused: the dialog comes instead of the level, and "Later" leaves the hub as it was.
    Tap(Button());
    EXPECT_TRUE(economy.simpleLockDialog->IsShown());
    EXPECT_FALSE(Playing());
    EXPECT_FALSE(runtime().IsLoadingScene());
    Tap(economy.simpleLockClose);
    // A full second, so that a level starting late after the refusal would be caught too.
    RunFor(1.0, 0.1);
    EXPECT_FALSE(Playing());
    EXPECT_FALSE(runtime().IsLoadingScene());
    EXPECT_TRUE(hub.selectPanel->IsShown());
    // The refused request must not stay pending, or a later unlock could start a level nobody
    // asked for.
    EXPECT_FALSE(hub.gate->IsWaiting());

    // Asked again, and the video watched: the level starts the way the player asked.
    Tap(Button());
    Tap(economy.simpleLockYes);
    EXPECT_FALSE(Playing()) << "not under the video";
    WatchTheVideo();
    EXPECT_EQ(SettingsStore::Current().GetInt("lockitem_13"), 1);
    if (GetParam() == Way::Play) {
        EXPECT_TRUE(second.item->available);
        EXPECT_TRUE(Playing());
        EXPECT_EQ(shooter.game->activeLevel, shooter.levels[1]);
    } else {
        // This way leaves the hub's scene, so the level is read from Init, which carries the
        // zero-based index across the load.
        WaitForScene(kLandscapeSceneName);
        ASSERT_TRUE(Init::I);
        EXPECT_EQ(Init::I->index, 1) << "the level unlocked";
    }

    // The unlock outlives a restart: no padlock, no dialog.
    RestartGame();
    Tap(hub.rightButton);
    EXPECT_TRUE(hub.levels[1].item->available);
    EXPECT_FALSE(hub.levels[1].lock->IsShown());
    // Both parameters end on the plain play button: an unlock earned either way is the same stored
    // one.
    Tap(hub.playButton);
    EXPECT_FALSE(economy.simpleLockDialog->IsShown());
    EXPECT_TRUE(Playing());
    EXPECT_EQ(shooter.game->activeLevel, shooter.levels[1]);
}

INSTANTIATE_TEST_SUITE_P(BothWays, LockedLevelTest, ::testing::Values(Way::Play, Way::PlayIn3D),
                         [](const auto& info) {
                             // Becomes the end of the test's name, so a failure shows which button
                             // was used.
                             return info.param == Way::Play ? "Play" : "PlayIn3D";
                         });

TEST_F(HubSceneTest, TheFirstLevelIsOpenFromTheStartAndTheOthersAreLocked) {
    InstallGame();
    Open();
    ASSERT_EQ(hub.levels.size(), hub.items.size());
    EXPECT_TRUE(hub.levels[0].item->available);
    EXPECT_FALSE(hub.levels[0].lock->IsShown());
    for (size_t i = 1; i < hub.levels.size(); ++i) {
        EXPECT_FALSE(hub.levels[i].item->available) << i;
        // Text is joined, not added: for i = 1, "lockitem_1" and "3" give "lockitem_13", the key
        // checked after the video.
        EXPECT_EQ(hub.levels[i].item->StoreKey(), "lockitem_1" + std::to_string(i + 2));
    }
    Tap(hub.playButton);
    EXPECT_TRUE(Playing()) << "the first level plays at once";
}

Colour Drawn(const Ref<MeshDrawable>& mesh) {
    return mesh->SharedMaterial(0)->colour;
}

TEST_F(HubSceneTest, ASuitPutOnShowsInBothGamesAndStaysOnThroughARestart) {
    InstallGame();
    // Enough for the suit's price of 1000.
    Open(5000);
    const SuitLook& red = SuitLookNamed("RedSuit");
    const EconomyContent::Tile& tile = economy.shopTiles[0];
    EXPECT_EQ(tile.status->Text(), "1000") << "the price before any press";

    Tap(tile.tile);
    EXPECT_TRUE(economy.wardrobe->Worn().empty()) << "a locked suit is not put on";
    // The padlock is a tap target of its own; it opens the purchase dialog, while the tile itself
    // puts a suit on or takes it off.
    Tap(tile.lock);
    ASSERT_TRUE(economy.shopLockDialog->IsShown());
    Tap(economy.shopLockYes);
    EXPECT_EQ(tile.status->Text(), "Owned");
    EXPECT_TRUE(economy.wardrobe->Worn().empty()) << "bought is not worn";
    Tap(tile.tile);
    EXPECT_EQ(economy.wardrobe->Worn(), "RedSuit");
    EXPECT_EQ(SettingsStore::Current().GetString(kWornSuitKey), "RedSuit");
    EXPECT_EQ(tile.status->Text(), "Wearing");
    EXPECT_TRUE(tile.wornMark->IsShown());

    // The web-shooter: the hand, and a plain web.
    Tap(hub.playButton);
    SuitDresser& hand = *runtime().FindFirst<SuitDresser>();
    EXPECT_TRUE(hand.Object().IsShown());
    EXPECT_EQ(Drawn(hand.sleeves[0]), red.sleeve);
    EXPECT_EQ(Drawn(hand.gloves[0]), red.glove);
    Tap(shooter.shootButton);
    SceneObject* spawn = shooter.levels[0]->FindChild("Web spawn");
    ASSERT_TRUE(spawn && spawn->ChildCount() > 0);
    // The last child is taken as the web just shot.
    const MeshDrawable* web = spawn->Child(spawn->ChildCount() - 1).Find<MeshDrawable>();
    ASSERT_TRUE(web);
    const Colour webColour = web->SharedMaterial(0)->colour;
    // Rebuilt from red, green and blue, so the web's own alpha plays no part in the comparison.
    EXPECT_EQ(Colour(webColour.r, webColour.g, webColour.b), red.web);
    Tap(hub.backButton);
    EXPECT_FALSE(hand.Object().IsShown()) << "the hand is the game's, not the hub's";

    // The swing: the hand and its web line.
    Tap(hub.play3DButton);
    WaitForScene(kLandscapeSceneName);
    const SwingContent swing = Find<SwingContent>();
    Tap(swing.controlChoiceEntry);
    ASSERT_TRUE(swing.suit);
    EXPECT_EQ(Drawn(swing.suit->sleeves[0]), red.sleeve);
    EXPECT_EQ(Drawn(swing.suit->gloves[0]), red.glove);
    EXPECT_EQ(swing.suit->webLines[0]->colour, red.web);
    EXPECT_EQ(Drawn(swing.suit->webMeshes[0]), red.web);

    RestartGame();
    EXPECT_EQ(economy.wardrobe->Worn(), "RedSuit");
    EXPECT_TRUE(economy.shopTiles[0].wornMark->IsShown());
    // A second tap takes it off: the classic look again.
    Tap(economy.shopTiles[0].tile);
    EXPECT_TRUE(economy.wardrobe->Worn().empty());
    EXPECT_EQ(economy.shopTiles[0].status->Text(), "Owned");
    Tap(hub.playButton);
    EXPECT_EQ(Drawn(runtime().FindFirst<SuitDresser>()->sleeves[0]), SuitLookNamed("").sleeve);
}

TEST_F(HubSceneTest, ASuitNameOfNoSuitIsTheClassicLookWithAWarning) {
    InstallGame();
    // Stored before Open, so the wardrobe meets the unknown name as the scene starts.
    SettingsStore::Current().SetString(kWornSuitKey, "PinkSuit");
    Open();
    EXPECT_TRUE(economy.wardrobe->Worn().empty());
    EXPECT_EQ(
        log.Count("The suit worn, 'PinkSuit', is none of this game's; the classic look is on"), 1u);
    // A missing key would return the fallback "-", so this passes only if the key is still there
    // with the unknown name cleared.
    EXPECT_EQ(SettingsStore::Current().GetString(kWornSuitKey, "-"), "");
}

}  // namespace
}  // namespace silkline::testing
