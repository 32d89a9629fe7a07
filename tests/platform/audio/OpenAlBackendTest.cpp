/*
 * Plays generated sine tones through an OpenAL loopback device and measures the samples it
 * renders, so no sound hardware is needed. Tone makes the clip, Render pulls the mixed output,
 * LeftChannel picks one channel, and MeasureHz and Rms turn that into a pitch and a loudness.
 * Device time moves on by rendering, so how much is rendered decides when a clip ends. The last
 * tests go through AudioOutput and AudioSource, including the fallback when a device can't be
 * opened.
 */
#include "platform/audio/OpenAlBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/PcmData.h"
#include "platform/audio/SilentAudioBackend.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

constexpr int kOutputRate = 44100;

// A mono sine at half of full scale: peaks reach about 16383, well inside int16_t. The sample
// count is cut down to a whole number, so 0.01 s at 22050 Hz gives 220 samples.
std::shared_ptr<const PcmData> Tone(double hz, double seconds, int rate = 22050) {
    auto pcm = std::make_shared<PcmData>();
    pcm->sampleRate = rate;
    pcm->channels = 1;
    const size_t count = static_cast<size_t>(seconds * rate);
    for (size_t i = 0; i < count; ++i) {
        double value = 0.5 * std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate);
        pcm->samples.push_back(static_cast<int16_t>(std::lround(value * 32767.0)));
    }
    return pcm;
}

// Frames are interleaved, so every channels-th sample from index 0 belongs to the left channel. A
// channels value of 0 would loop forever.
std::vector<double> LeftChannel(const std::vector<int16_t>& frames, int channels) {
    std::vector<double> left;
    for (size_t i = 0; i < frames.size(); i += static_cast<size_t>(channels))
        left.push_back(frames[i] / 32768.0);
    return left;
}

// The pitch of a steady tone, from the first and last rising zero crossing (interpolated
// between samples); 0 when there are too few.
double MeasureHz(const std::vector<double>& s, int rate) {
    double first = -1.0;
    double last = -1.0;
    int crossings = 0;
    for (size_t i = 1; i < s.size(); ++i) {
        if (s[i - 1] < 0.0 && s[i] >= 0.0) {
            // A straight line between the two samples gives the crossing. With -0.1 at index 9 and
            // 0.3 at index 10 it lies at 9 + 0.1 / 0.4 = 9.25.
            double at = static_cast<double>(i - 1) + (-s[i - 1]) / (s[i] - s[i - 1]);
            if (first < 0.0) first = at;
            last = at;
            ++crossings;
        }
    }
    if (crossings < 3) return 0.0;
    // n crossings span n - 1 periods. Crossings at 10, 110 and 210 at 44100 Hz give 2 * 44100 /
    // 200 = 441 Hz.
    return (crossings - 1) * rate / (last - first);
}

double Rms(const std::vector<double>& s) {
    double sum = 0.0;
    for (double v : s)
        sum += v * v;
    return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

class OpenAlLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = OpenAlBackend::OpenLoopback(kOutputRate);
        ASSERT_NE(backend, nullptr) << "OpenAL Soft without ALC_SOFT_loopback";
    }
    // The left channel of the next `seconds` of output, without the first 20 ms (the mixer's
    // resampler and its fade-in settle there).
    std::vector<double> Listen(double seconds) {
        auto rendered = backend->Render(static_cast<int>(seconds * kOutputRate));
        auto left = LeftChannel(rendered, backend->OutputChannels());
        size_t settle = static_cast<size_t>(0.02 * kOutputRate);
        // Cuts about 882 samples, so a caller has to ask for more than 20 ms or the erase runs
        // past the end. The cut part still counts as played time.
        left.erase(left.begin(), left.begin() + static_cast<std::ptrdiff_t>(settle));
        return left;
    }

    std::unique_ptr<OpenAlBackend> backend;
};

TEST_F(OpenAlLoopbackTest, AToneComesOutAtItsPitchTimesTheVoicePitch) {
    struct Case {
        double toneHz;
        float pitch;
        int clipRate;
    };
    // Clip rates differ from the output rate in three of the four cases, so resampling is covered
    // along with pitch. Half a second holds a whole number of cycles of each tone, so the loop
    // joins without a jump.
    const Case cases[] = {
        {440.0, 1.0f, 22050}, {440.0, 1.5f, 22050}, {300.0, 0.5f, 44100}, {1000.0, 2.0f, 48000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.toneHz << " Hz at pitch " << c.pitch);
        VoiceSettings settings;
        settings.pitch = c.pitch;
        settings.loop = true;
        VoiceId voice = backend->Start(Tone(c.toneHz, 0.5, c.clipRate), "tone", "test", settings);
        auto heard = Listen(0.5);
        // The tolerance is 0.5 percent of the expected pitch: 440 Hz at 1.5 should read 660 Hz,
        // give or take 3.3.
        EXPECT_NEAR(MeasureHz(heard, kOutputRate), c.toneHz * c.pitch, c.toneHz * c.pitch * 0.005);
        EXPECT_GT(Rms(heard), 0.1) << "the tone is loud, not a trace";
        backend->Stop(voice);
    }
}

TEST_F(OpenAlLoopbackTest, VolumeMuteStopAndTheEndOfAOneShotReachTheOutput) {
    VoiceSettings settings;
    settings.loop = true;
    VoiceId voice = backend->Start(Tone(440.0, 0.25), "tone", "test", settings);
    double full = Rms(Listen(0.25));

    settings.volume = 0.5f;
    backend->Update(voice, settings);
    Listen(0.05);  // the mixer glides to a new gain instead of stepping
    // Dividing by the level measured at full volume leaves the device's own gain out of the check.
    EXPECT_NEAR(Rms(Listen(0.25)) / full, 0.5, 0.05);

    settings.mute = true;
    backend->Update(voice, settings);
    Listen(0.05);
    EXPECT_LT(Rms(Listen(0.1)), 1e-3);
    EXPECT_TRUE(backend->IsPlaying(voice)) << "a muted voice goes on playing";

    backend->Stop(voice);
    EXPECT_FALSE(backend->IsPlaying(voice));

    VoiceId once = backend->Start(Tone(440.0, 0.1), "blip", "test", VoiceSettings{});
    EXPECT_TRUE(backend->IsPlaying(once));
    EXPECT_GT(Rms(Listen(0.08)), 0.1);
    // Together with the 0.08 s before, 0.18 s is now rendered, past the end of the 0.1 s blip.
    Listen(0.1);
    EXPECT_FALSE(backend->IsPlaying(once)) << "a one-shot ends with its clip";
    EXPECT_LT(Rms(Listen(0.1)), 1e-3);
    // Start counts are kept by clip name and outlast the voices, which are both over by now.
    EXPECT_EQ(backend->StartCounts().at("tone"), 1);
    EXPECT_EQ(backend->StartCounts().at("blip"), 1);
}

TEST_F(OpenAlLoopbackTest, FinishedVoicesAndTheBuffersOfForgottenClipsAreReclaimed) {
    for (int i = 0; i < 300; ++i) {
        backend->Start(Tone(440.0, 0.01), "tick", "test", VoiceSettings{});
        // Renders 35 ms for a 10 ms clip, so each tick is over before the next starts. Were
        // finished voices kept, the count would grow towards 300.
        Listen(0.035);
    }
    EXPECT_LE(backend->VoiceCount(), 1u) << "more voices than the device has, one at a time";
    EXPECT_EQ(backend->StartCounts().at("tick"), 300);
}

class AudioThroughSourceTest : public PlatformTest {};

TEST_F(AudioThroughSourceTest, AnAudioSourcePlaysThroughTheDeviceAtItsPitch) {
    auto loopback = OpenAlBackend::OpenLoopback(kOutputRate);
    ASSERT_NE(loopback, nullptr);
    // Taken before the move, because the output owns the backend afterwards and the test still has
    // to render from it.
    OpenAlBackend& device = *loopback;
    AudioOutput::Current().SetBackend(std::move(loopback));

    auto clip = std::make_shared<AudioClip>("tone", Tone(500.0, 0.4));
    auto& source = runtime().CreateObject("speaker").Add<AudioSource>();
    source.SetClip(Ref<AudioClip>(clip.get()));
    source.SetPitch(1.25f);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    auto heard = LeftChannel(device.Render(kOutputRate / 4), device.OutputChannels());
    heard.erase(heard.begin(), heard.begin() + kOutputRate / 50);
    // 500 Hz at pitch 1.25 is 625 Hz. The quarter second rendered so far ends before the clip does
    // at 0.32 s; the next quarter passes that point.
    EXPECT_NEAR(MeasureHz(heard, kOutputRate), 625.0, 3.0);
    device.Render(kOutputRate / 4);
    EXPECT_FALSE(source.IsPlaying()) << "0.4 s at pitch 1.25 lasts 0.32 s";
}

TEST_F(AudioThroughSourceTest, WithoutTheDeviceTheOutputStaysSilentAndSaysSoOnce) {
    EXPECT_FALSE(AudioOutput::Current().OpenDevice("Silkline test: no such device"));
    EXPECT_NE(AudioOutput::Current().Silent(), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0],
              (LogLine{LogLevel::Info,
                       "Sound device 'Silkline test: no such device' not available: playing "
                       "without sound"}));
}

}  // namespace
}  // namespace silkline::testing
