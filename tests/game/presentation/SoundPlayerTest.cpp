/*
 * Drives a SoundPlayer through one-shots, loops on the main channel, named loops and delayed
 * starts, and checks the result on a silent audio backend. Tests write sound files into temporary
 * resource roots, then CreatePlayer points the library at them and builds the player with its two
 * scene sources. One-shots and named loops show up as extra children of the player's object, so
 * child counts and names tell what is alive. Warnings are compared as whole lists, which fixes
 * their order and number as well as their text.
 */
#include "game/presentation/SoundPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/FrameTime.h"
#include "platform/resources/ResourceLibrary.h"
#include "platform/resources/SoundFile.h"
#include "tests/support/platform/PlatformTest.h"
#include "tests/support/platform/TempDirectory.h"

namespace silkline::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kNoSounds = "Can't find sounds in dir _assets/Resources/Sounds_!";
constexpr const char* kNoClip = "Audioclip not attached to script";

class SoundPlayerTest : public PlatformTest {
protected:
    // A sound file in the "Sounds" folder of resource root `root` (0 or 1).
    void WriteClip(const std::string& name, double seconds, int root = 0) {
        auto clip = AudioClip::Silent(name, seconds);
        WriteFile(name + ".wav", SoundFile::Encode(*clip->Data()), root);
    }
    void WriteFile(const std::string& fileName, const std::vector<uint8_t>& bytes, int root = 0) {
        fs::path folder = roots[root].Path() / "Resources" / "Sounds";
        fs::create_directories(folder);
        std::ofstream(folder / fileName, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    // The player as a scene has it: the main channel and one more source on children of its
    // object. The library is read when the player is created, so files are written first.
    SoundPlayer& CreatePlayer() {
        // No frame runs in this method, so what a test finds right after it, such as the warnings
        // about the folder, happened during creation. The channel and music pointers are
        // overwritten by each call and belong to the newest player.
        ResourceLibrary::Current().SetRoots({roots[0].Path(), roots[1].Path()});
        SceneObject& object = runtime().CreateObject("Sound player");
        SoundPlayer& created = object.Add<SoundPlayer>();
        channel = &runtime().CreateObject("Loop channel", &object).Add<AudioSource>();
        music = &runtime().CreateObject("Music", &object).Add<AudioSource>();
        created.loopSoundSource = Ref<AudioSource>(channel);
        // The main channel is also listed in the array, which is why MuteSounds reaches it.
        created.sources = {Ref<AudioSource>(channel), Ref<AudioSource>(music)};
        return created;
    }

    SilentAudioBackend& silent() { return *AudioOutput::Current().Silent(); }
    Ref<AudioClip> Library(const std::string& name) {
        return ResourceLibrary::Current().Load<AudioClip>("Sounds", name);
    }
    SceneObject* Child(const SoundPlayer& player, const std::string& name) {
        return player.Object().FindChild(name);
    }
    // Reads the settings the backend holds for the source's voice, so a change has to get through
    // to the playing sound to be seen. The source must have a voice the backend knows.
    const VoiceSettings& Now(const AudioSource& source) {
        return *silent().CurrentSettings(source.MainVoice());
    }
    std::vector<std::string> Warnings() { return log.Texts(LogLevel::Warning); }

    TempDirectory roots[2];
    AudioSource* channel = nullptr;
    AudioSource* music = nullptr;
};

TEST_F(SoundPlayerTest, AnEmptyFolderWarnsOnceAndEveryPlayRequestFailsByName) {
    SoundPlayer& player = CreatePlayer();
    EXPECT_EQ(SoundPlayer::Instance.Get(), &player);
    EXPECT_EQ(Warnings(), std::vector<std::string>{kNoSounds});

    auto shot = AudioClip::Silent("shot", 0.5);
    player.PlaySound(Ref<AudioClip>(shot.get()));
    player.PlayLoopSound(Ref<AudioClip>(shot.get()), 0.0f, "");
    player.PlaySound(nullptr);
    // The failure by name is logged for both requests, the one-shot and the loop. A null clip gets
    // a message of its own.
    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{kNoSounds, "Can't find audioclip with name : shot",
                                        "Can't find audioclip with name : shot", kNoClip}));
    EXPECT_TRUE(silent().Plays().empty());

    // What would only say the same again, at every shot and with the player of every new
    // scene, is said once a game.
    log.Clear();
    player.PlaySound(nullptr);
    player.PlayLoopSound(nullptr, 0.0f, "loop");
    SoundPlayer& next = CreatePlayer();
    next.PlaySound(nullptr);
    EXPECT_TRUE(Warnings().empty()) << ::testing::PrintToString(Warnings());
}

TEST_F(SoundPlayerTest, NonClipAssetsAndSecondClipsOfANameAreSkippedWithAWarningEach) {
    // The two files differ in length, 0.5 s in root 0 and 1.0 s in root 1, so the length shows
    // which one was kept.
    WriteClip("shot", 0.5, 0);
    WriteClip("shot", 1.0, 1);
    WriteFile("readme.txt", {'h', 'i'});
    SoundPlayer& player = CreatePlayer();
    EXPECT_EQ(Warnings(),
              (std::vector<std::string>{
                  "Skipped asset 'readme' in dir _assets/Resources/Sounds_: it is not an audioclip",
                  "Skipped second audioclip with name : shot in dir _assets/Resources/Sounds_"}));

    // The first clip of the name, in the platform's order, is the one the library keeps.
    auto outside = AudioClip::Silent("shot", 3.0);
    // The loop looks the clip up by name. A length of 0.5 s rather than 3.0 s proves that the
    // library's clip is playing.
    player.PlayLoopSound(Ref<AudioClip>(outside.get()), 0.0f, "");
    ASSERT_TRUE(channel->Clip());
    EXPECT_DOUBLE_EQ(channel->Clip()->Length(), 0.5);
}

TEST_F(SoundPlayerTest, OneShotsPlayTheClipPassedInOnObjectsOfTheirOwnForTheClipsLength) {
    WriteClip("shot", 0.5);
    SoundPlayer& player = CreatePlayer();
    // Only the name is checked: a clip from elsewhere with a library name plays as it is.
    auto outside = AudioClip::Silent("shot", 0.25);
    player.PlaySound(Ref<AudioClip>(outside.get()));
    RunFor(0.1);
    player.PlaySound(Library("shot"));

    ASSERT_EQ(silent().Plays().size(), 2u);
    for (const auto& play : silent().Plays()) {
        EXPECT_EQ(play.clip, "shot");
        EXPECT_EQ(play.source, "OneShotObject_shot");
        EXPECT_FALSE(play.settings.loop);
    }
    EXPECT_EQ(player.Object().ChildCount(), 4u) << "two sources of the scene, two one-shots";
    // Both one-shot objects have the same name, and the lookup returns the older one, which holds
    // the 0.25 s clip.
    SceneObject* first = Child(player, "OneShotObject_shot");
    ASSERT_NE(first, nullptr);
    EXPECT_DOUBLE_EQ(first->Find<AudioSource>()->Clip()->Length(), 0.25);

    RunFor(0.2);  // 0.3 s: the outside clip is over, the library one is not
    EXPECT_EQ(player.Object().ChildCount(), 3u);
    // Now at 0.65 s. The library clip started at 0.1 s and lasts 0.5 s, so it ended at 0.6 s and
    // its object is gone, leaving the two scene sources.
    RunFor(0.35);
    EXPECT_EQ(player.Object().ChildCount(), 2u);
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(SoundPlayerTest, TheMainChannelLoopsTheLibraryClipAndIgnoresStartsWhilePlaying) {
    WriteClip("airplane", 1.0);
    WriteClip("siren", 1.0);
    SoundPlayer& player = CreatePlayer();
    auto outside = AudioClip::Silent("airplane", 4.0);
    player.PlayLoopSound(Ref<AudioClip>(outside.get()), 0.0f, "");
    // The channel is busy, so this start is dropped, not queued: the backend's list of played
    // clips holds "airplane" alone.
    player.PlayLoopSound(Library("siren"), 0.0f, "");

    EXPECT_EQ(channel->Clip(), Library("airplane")) << "the library's clip, not the one passed in";
    EXPECT_TRUE(channel->Loop());
    EXPECT_EQ(silent().PlayedClips(), std::vector<std::string>{"airplane"});
    // Three times the clip's length, so the channel can still be playing only because it loops.
    RunFor(3.0);
    EXPECT_TRUE(channel->IsPlaying());

    // A stop also clears the clip and the loop flag, and the channel then accepts a different
    // clip.
    player.StopLoopSound("");
    EXPECT_FALSE(channel->IsPlaying());
    EXPECT_FALSE(channel->Loop());
    EXPECT_FALSE(channel->Clip());
    player.PlayLoopSound(Library("siren"), 0.0f, "");
    EXPECT_EQ(channel->Clip(), Library("siren"));
}

TEST_F(SoundPlayerTest, ADelayedLoopStartsOnTheMainChannelAfterItsDelayInScaledTime) {
    WriteClip("scream", 1.0);
    SoundPlayer& player = CreatePlayer();
    player.PlayLoopSound(Library("scream"), 2.5f, "panicScream");
    RunFor(1.0);
    runtime().SetTimeScale(0.0f);
    RunFor(5.0);  // the countdown stands still
    runtime().SetTimeScale(1.0f);
    // The scaled time is now 1.0 + 1.4 = 2.4 s, just short of the 2.5 s delay. The next 0.2 s
    // carries it past.
    RunFor(1.4);
    EXPECT_FALSE(channel->IsPlaying());
    RunFor(0.2);
    EXPECT_TRUE(channel->IsPlaying());
    EXPECT_EQ(channel->Clip(), Library("scream"));
    EXPECT_EQ(Child(player, "LoopSoundObject_panicScream"), nullptr) << "the postfix is ignored";

    // Fired, not re-armed: stopping the channel leaves it stopped.
    player.StopLoopSound("");
    RunFor(5.0);
    EXPECT_FALSE(channel->IsPlaying());
}

TEST_F(SoundPlayerTest, ArmingCancellingAndFiringIntoABusyChannel) {
    WriteClip("shake", 1.0);
    WriteClip("scream", 1.0);
    struct Case {
        const char* name;
        float delay;
        bool stopBeforeItRunsOut;
        bool channelBusy;
        const char* heardAfter;  // the main channel's clip 10 s later, "" for silent
    };
    const Case cases[] = {
        {"a negative delay never counts down", -1.0f, false, false, ""},
        {"a stop before the delay runs out cancels it", 2.0f, true, false, ""},
        {"a busy channel keeps its loop", 1.0f, false, true, "shake"},
        {"a later arming replaces an earlier one", 1.5f, false, false, "scream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh start, so that no pending delay or playing channel carries over
        // from the one before. The clips are written once, before the loop, because the
        // directories belong to the fixture.
        Restart();
        SoundPlayer& player = CreatePlayer();
        if (c.channelBusy) player.PlayLoopSound(Library("shake"), 0.0f, "");
        // Selects the replacement case by its expected clip. "shake" is armed for 0.5 s and
        // "scream" then for 1.5 s. If both stayed armed, "shake" would take the channel first and
        // "scream" would find it busy.
        if (std::string(c.heardAfter) == "scream" && !c.channelBusy)
            player.PlayLoopSound(Library("shake"), 0.5f, "");
        player.PlayLoopSound(Library("scream"), c.delay, "");
        // Shorter than the smallest positive delay, 0.5 s, so a stop here meets a countdown that
        // is still running.
        RunFor(0.25);
        if (c.stopBeforeItRunsOut) player.StopLoopSound("");
        RunFor(10.0, 0.1);
        // The clip is read only while the channel plays, because a stopped channel has none.
        EXPECT_EQ(channel->IsPlaying() ? channel->Clip()->Name() : "", c.heardAfter);
    }
}

TEST_F(SoundPlayerTest, NamedLoopsLiveFromTheirStartToTheirStopAndAreNeverDoubled) {
    WriteClip("scream", 1.0);
    WriteClip("wind", 1.0);
    SoundPlayer& player = CreatePlayer();
    player.PlayLoopSound(Library("scream"), 0.0f, "panicScream");
    // The postfix identifies a named loop, not the clip: a second start under a running postfix is
    // ignored even with another clip.
    player.PlayLoopSound(Library("wind"), 0.0f, "panicScream");
    SceneObject* loop = Child(player, "LoopSoundObject_panicScream");
    ASSERT_NE(loop, nullptr);
    AudioSource& source = *loop->Find<AudioSource>();
    EXPECT_EQ(source.Clip(), Library("scream")) << "the running loop is kept";
    EXPECT_TRUE(source.Loop());
    EXPECT_EQ(player.Object().ChildCount(), 3u) << "no second loop object";
    EXPECT_FALSE(channel->IsPlaying());

    RunFor(2.0);
    EXPECT_TRUE(source.IsPlaying());
    // The reference turns empty once the object is destroyed. The sound stops within the call,
    // while the object is checked only after the next frame.
    Ref<SceneObject> loopRef(loop);
    player.StopLoopSound("panicScream");
    EXPECT_EQ(silent().PlayingCount(), 0u) << "silent at once";
    Step();
    EXPECT_FALSE(loopRef);
    // Stopping a loop that no longer exists does nothing and logs nothing.
    player.StopLoopSound("panicScream");
    EXPECT_TRUE(Warnings().empty());

    player.PlayLoopSound(Library("wind"), 0.0f, "panicScream");
    ASSERT_NE(Child(player, "LoopSoundObject_panicScream"), nullptr);
    EXPECT_EQ(Child(player, "LoopSoundObject_panicScream")->Find<AudioSource>()->Clip(),
              Library("wind"));
}

TEST_F(SoundPlayerTest, VolumeReachesTheLoopsPlayingPitchOnlyTheMainChannelMuteOnlyTheArray) {
    WriteClip("hum", 1.0);
    WriteClip("shot", 0.5);
    SoundPlayer& player = CreatePlayer();
    player.PlayLoopSound(Library("hum"), 0.0f, "");
    player.PlayLoopSound(Library("hum"), 0.0f, "a");
    player.PlayLoopSound(Library("hum"), 0.0f, "b");
    // Applies to the loops playing at this moment and is not remembered: "a" and "b" drop to 0.5,
    // while "c", started afterwards, plays at 1.0.
    player.SetLoopVolume(0.5f);
    player.SetLoopPitch(1.5f);
    player.PlayLoopSound(Library("hum"), 0.0f, "c");
    player.PlaySound(Library("shot"));
    player.MuteSounds(true);

    auto loopSource = [&](const char* postfix) -> AudioSource& {
        return *Child(player, std::string("LoopSoundObject_") + postfix)->Find<AudioSource>();
    };
    EXPECT_FLOAT_EQ(Now(*channel).volume, 0.5f);
    EXPECT_FLOAT_EQ(Now(*channel).pitch, 1.5f);
    EXPECT_TRUE(Now(*channel).mute);
    EXPECT_TRUE(music->Mute());
    for (const char* postfix : {"a", "b"}) {
        EXPECT_FLOAT_EQ(Now(loopSource(postfix)).volume, 0.5f) << postfix;
        EXPECT_FLOAT_EQ(Now(loopSource(postfix)).pitch, 1.0f) << postfix;
    }
    EXPECT_FLOAT_EQ(Now(loopSource("c")).volume, 1.0f) << "a loop started later";
    AudioSource& oneShot = *Child(player, "OneShotObject_shot")->Find<AudioSource>();
    // Named loops and one-shots play on sources of their own outside the array, so muting passes
    // them by.
    for (AudioSource* unmuted : {&loopSource("a"), &loopSource("c"), &oneShot})
        EXPECT_FALSE(Now(*unmuted).mute);

    player.MuteSounds(false);
    EXPECT_FALSE(Now(*channel).mute);
}

TEST_F(SoundPlayerTest, DestroyingThePlayersObjectEndsItsLoops) {
    WriteClip("hum", 1.0);
    SoundPlayer& player = CreatePlayer();
    player.PlayLoopSound(Library("hum"), 0.0f, "");
    player.PlayLoopSound(Library("hum"), 0.0f, "engine");
    EXPECT_EQ(silent().PlayingCount(), 2u);
    // The named loop's object is a child of the player's object and goes with it, as does the main
    // channel. The check follows a frame, after which Instance is empty too.
    runtime().Destroy(player.Object());
    Step();
    EXPECT_EQ(silent().PlayingCount(), 0u);
    EXPECT_FALSE(SoundPlayer::Instance);
}

}  // namespace
}  // namespace silkline::testing
