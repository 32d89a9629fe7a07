/*
 * Checks what AudioSource asks of its backend, by reading back what the silent backend recorded.
 * The fixture makes a source on an object called "speaker" and two silent clips of known length.
 * Calls go through the source, RunFor moves time on, and the backend's voice count, play log and
 * current settings show the result.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

class AudioSourceTest : public PlatformTest {
protected:
    // Dereferences Silent() without a check, so the silent backend has to be the current one.
    SilentAudioBackend& silent() { return *AudioOutput::Current().Silent(); }
    AudioSource& source = runtime().CreateObject("speaker").Add<AudioSource>();
    std::shared_ptr<AudioClip> shot = AudioClip::Silent("shot", 0.5);
    std::shared_ptr<AudioClip> hum = AudioClip::Silent("hum", 0.25);
};

TEST_F(AudioSourceTest, AOneShotEndsAfterItsClipAndALoopPlaysUntilStopped) {
    source.SetClip(Ref<AudioClip>(hum.get()));
    source.SetLoop(true);
    source.Play();
    source.PlayOnce(Ref<AudioClip>(shot.get()), 0.5f);
    RunFor(0.4, 0.1);
    EXPECT_EQ(silent().PlayingCount(), 2u);
    // Now at 0.6 s: the 0.5 s shot has run out, while the 0.25 s hum has already wrapped round
    // twice and plays on.
    RunFor(0.2, 0.1);
    EXPECT_EQ(silent().PlayingCount(), 1u) << "the one-shot is over after 0.5 s";
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());

    ASSERT_EQ(silent().Plays().size(), 2u);
    // Index 0 is the looping hum, started first. The log still holds the one-shot although its
    // voice has ended.
    const auto& once = silent().Plays()[1];
    EXPECT_EQ(once.clip, "shot");
    EXPECT_EQ(once.source, "speaker");
    EXPECT_FLOAT_EQ(once.settings.volume, 0.5f);
    EXPECT_FALSE(once.settings.loop);
    EXPECT_DOUBLE_EQ(once.startedAt, 0.0);
}

TEST_F(AudioSourceTest, SettingsReachThePlayingVoiceAndDisablingSilencesIt) {
    source.SetClip(Ref<AudioClip>(hum.get()));
    source.SetLoop(true);
    source.Play();
    source.SetVolume(2.0f);
    source.SetPitch(1.5f);
    source.SetMute(true);
    const VoiceSettings* now = silent().CurrentSettings(source.MainVoice());
    ASSERT_NE(now, nullptr);
    EXPECT_FLOAT_EQ(now->volume, 1.0f) << "volume is held within 0..1";
    EXPECT_FLOAT_EQ(now->pitch, 1.5f);
    EXPECT_TRUE(now->mute);

    source.SetEnabled(false);
    EXPECT_EQ(silent().PlayingCount(), 0u);
    source.PlayOnce(Ref<AudioClip>(shot.get()));
    EXPECT_EQ(silent().Plays().size(), 1u) << "a disabled source plays nothing";
}

}  // namespace
}  // namespace silkline::testing
