/*
 * Plays the web-shooter scene through its own controls on a silent audio backend and checks what
 * the play leaves behind: score, pay, sounds and spawned objects. Load builds the scene and fills
 * the fixture's content, so it comes before the helpers that read it. Play then drives a session
 * from normal shots through the lightning super shot and returns the shot counts, from which the
 * expected totals are worked out. The last test folds the end state into one hash and compares it
 * with a fixed number, also after a restart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/minigames/webshooter/Bullet.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TouchArea.h"
#include "tests/scenes/minigames/webshooter/WebShooterTestScene.h"
#include "tests/support/platform/PlatformTest.h"
#include "tests/support/platform/StateHash.h"

namespace silkline::testing {
namespace {

class WebShooterSceneTest : public PlatformTest {
protected:
    // A balance of 0 writes nothing to the store. Any other goes in before the scene loads, so
    // that the economy controller starts from it. The scene builder fills content while the scene
    // loads, so content is usable only after this call.
    void Load(int32_t balance = 0) {
        if (balance) store().SetInt("shopcurrency", balance);
        RegisterWebShooterTestScene(runtime(), &content);
        runtime().LoadScene(kWebShooterTestScene);
        Step();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            Step();
    }
    void Tap(const Ref<SceneObject>& control) {
        runtime().Tap(*control);
        Step();
    }
    bool Clickable(int button) const {
        SceneObject& object = content.superButtons[button]->Object();
        return object.Find<TouchArea>()->IsEnabled() && object.Find<Button>()->IsInteractable();
    }
    float Fill(int button) const {
        return content.superButtons[button]->Object().Find<Sprite>()->FillAmount();
    }
    SilentAudioBackend& silent() { return *AudioOutput::Current().Silent(); }
    RewardedVideoController& economy() { return *RewardedVideoController::Instance; }

    // A player's session: fire four times a second until the lightning gauge is full, click
    // it, fire through the super shot and let the last webs vanish.
    struct Session {
        int normalShots = 0;
        int superShots = 0;
    };
    // A shot takes 15 frames, one in Tap and 14 after it: a quarter of a second at 60 frames a
    // second. The limits of 100 shots end the loops if the gauge never fills or the super shot
    // never stops, so the test fails instead of hanging.
    Session Play() {
        Session session;
        content.game->Open(0);
        Step();
        while (!Clickable(0) && session.normalShots < 100) {
            Tap(content.shootButton);
            Frames(14);
            ++session.normalShots;
        }
        Tap(Ref<SceneObject>(content.superButtons[0]->Object()));
        while (content.game->IsSuper() && session.superShots < 100) {
            Tap(content.shootButton);
            Frames(14);
            ++session.superShots;
        }
        // Without these frames the later checks for an empty spawn container and for two sound
        // children could still find leftovers.
        Frames(30);
        return session;
    }

    // Everything a session leaves behind, folded into one number.
    uint64_t SessionHash() {
        // Values go in as raw bytes, so a float that differs in its last bit changes the result.
        // The frame count is mixed in too: one more Step in Load or Play needs a new expected hash
        // even if the game behaves the same.
        StateHash hash;
        auto mix = [&hash](const void* data, size_t size) { hash.Mix(data, size); };
        float score = content.game->CurrentScore();
        mix(&score, sizeof score);
        mix(&economy().currency, sizeof economy().currency);
        for (int i = 0; i < 3; ++i) {
            float fill = Fill(i);
            bool clickable = Clickable(i);
            mix(&fill, sizeof fill);
            mix(&clickable, sizeof clickable);
        }
        uint64_t frames = runtime().FrameCount();
        size_t objects = runtime().ObjectCount();
        mix(&frames, sizeof frames);
        mix(&objects, sizeof objects);
        for (const auto& play : silent().Plays()) {
            mix(play.clip.data(), play.clip.size());
            mix(play.source.data(), play.source.size());
            mix(&play.startedAt, sizeof play.startedAt);
        }
        return hash.Value();
    }

    WebShooterContent content;
};

TEST_F(WebShooterSceneTest, TheSceneCarriesEverythingTheGameNeeds) {
    Load();
    VRGameScript& game = *content.game;
    EXPECT_EQ(VRGameScript::Instance.Get(), &game);
    EXPECT_EQ(SoundPlayer::Instance.Get(), content.soundPlayer.Get());
    ASSERT_EQ(game.levels.size(), 4u);
    for (const auto& level : game.levels) {
        EXPECT_FALSE(level->IsShownSelf()) << level->Name();
        WebShoot* shooter = level->Find<WebShoot>();
        ASSERT_NE(shooter, nullptr);
        EXPECT_EQ(shooter->bulletTemplate, game.templatesForWebShoot[0]);
        ASSERT_FALSE(shooter->spawnConteiners.empty());
        EXPECT_TRUE(shooter->spawnConteiners[0]->IsDescendantOf(*level));
    }
    ASSERT_EQ(game.templatesForWebShoot.size(), 4u);
    ASSERT_EQ(game.superButtons.size(), 3u);
    for (const auto& button : game.superButtons) {
        EXPECT_GT(button->maxTime, 0.0f);
        EXPECT_GT(button->maxRate, 0.0f);
        EXPECT_LE(button->maxRate, 1.0f);
    }
    ASSERT_EQ(game.objectsForScreenAnim.size(), 3u);
    for (const auto& screen : game.objectsForScreenAnim)
        EXPECT_FALSE(screen->IsShownSelf());
    EXPECT_GT(game.maxSuperTime, 0.0f);
    const char* sounds[] = {kWebShotSound, kLightningLoopSound, kAcidLoopSound, kFireLoopSound};
    // The size is checked fatally so that the loop can index all four sounds. Their order matters
    // as well: entry i must carry the name at i.
    ASSERT_EQ(game.itemSound.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(game.itemSound[i]) << sounds[i];
        EXPECT_EQ(game.itemSound[i]->Name(), sounds[i]);
    }
    ASSERT_TRUE(game.webScreenSound);
    EXPECT_EQ(game.webScreenSound->Name(), kWebScreenSound);
    EXPECT_TRUE(game.scorelabel);
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());

    // Each template makes a growing web with a picture.
    for (const Template& recipe : game.templatesForWebShoot) {
        Ref<SceneObject> web = runtime().Spawn(recipe);
        ASSERT_TRUE(web) << recipe.Name();
        EXPECT_NE(web->FindInChildren<Bullet>(true), nullptr) << recipe.Name();
        Sprite* picture = web->FindInChildren<Sprite>(true);
        ASSERT_NE(picture, nullptr) << recipe.Name();
        EXPECT_EQ(picture->FillAmount(), 0.0f) << recipe.Name();
    }
}

TEST_F(WebShooterSceneTest, APlayerFiresChargesAndRunsALightningSuperShotThroughTheControls) {
    Load(100);
    Session session = Play();
    // Sixteen shots of 15 frames are 240 frames, or four seconds; the range allows two shots more.
    EXPECT_GE(session.normalShots, 16) << "lightning takes four seconds of firing";
    EXPECT_LE(session.normalShots, 18);
    EXPECT_GE(session.superShots, 23) << "six seconds of super shot";
    EXPECT_FALSE(content.game->IsSuper());

    const int shots = session.normalShots + session.superShots;
    // A normal shot scores 1 and a super shot 1.25, while the pay is one coin for either. With 16
    // normal and 23 super shots the score is 16 + 28.75 = 44.75, the label shows 44 because the
    // cast drops the fraction, and the balance goes from 100 to 139.
    const float score =
        static_cast<float>(session.normalShots) + 1.25f * static_cast<float>(session.superShots);
    EXPECT_FLOAT_EQ(content.game->CurrentScore(), score);
    EXPECT_EQ(content.scoreLabel->Text(), std::to_string(static_cast<int>(score)));
    EXPECT_EQ(economy().currency, 100 + shots);
    EXPECT_EQ(store().GetInt("shopcurrency"), 100 + shots);
    EXPECT_EQ(economy().currencyLabel->Text(), std::to_string(100 + shots));

    std::vector<std::string> expected;
    for (int i = 0; i < session.normalShots; ++i) {
        expected.push_back(kWebShotSound);
        expected.push_back(kWebScreenSound);
    }
    // The loop starts once, on the click, so it sits between the two runs of shots.
    expected.push_back(kLightningLoopSound);
    for (int i = 0; i < session.superShots; ++i) {
        expected.push_back(kWebShotSound);
        expected.push_back(kWebScreenSound);
    }
    EXPECT_EQ(silent().PlayedClips(), expected);
    // Two sounds come before it for each normal shot: after 16 shots the loop is entry 32.
    const auto& loop = silent().Plays()[2 * static_cast<size_t>(session.normalShots)];
    EXPECT_EQ(loop.source, "Loop sound");
    EXPECT_TRUE(loop.settings.loop);
    EXPECT_EQ(silent().PlayingCount(), 0u) << "the loop stopped with the super shot";
    EXPECT_EQ(content.levels[0]->FindChild("Web spawn")->ChildCount(), 0u) << "every web is gone";
    EXPECT_EQ(content.soundPlayer->Object().ChildCount(), 2u) << "and every one-shot object";
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
}

// The state that the scripted session leaves behind. A change of this value is a change of the
// game's behaviour (the score, the pay, the gauges, the sounds and when they played, what is
// left in the scene): if it is meant, say what changed in the commit and put the new value here.
constexpr uint64_t kSessionHash = 0x26abff58989b4f3aull;

TEST_F(WebShooterSceneTest, TheSameSessionEndsInTheSameState) {
    Load(7);
    Play();
    EXPECT_EQ(SessionHash(), kSessionHash) << std::hex << "0x" << SessionHash();
    // A second run in the same process: nothing the first one left in a static leaks into it.
    Restart();
    // Load fills content from the new scene and writes 7 over what the first session earned, so
    // both runs begin alike. The frame count is part of the hash, so it has to start over too.
    Load(7);
    Play();
    EXPECT_EQ(SessionHash(), kSessionHash);
}

}  // namespace
}  // namespace silkline::testing
