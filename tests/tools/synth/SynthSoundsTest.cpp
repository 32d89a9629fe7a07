/*
 * Loads generated sounds by name and checks measurable traits of each: length, loudness, peak,
 * clean ends, decay and brightness. The fixture turns a clip into floats, and the tests pass that
 * vector to its static measures. One-shots must start or end on silence so they do not click,
 * while loops must join their last sample to their first without an audible step. Sounds that
 * players have to tell apart are compared by how often the signal crosses zero.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/resources/ResourceLibrary.h"
#include "scenes/economy/EconomyContent.h"
#include "scenes/minigames/flight/FlightContent.h"
#include "scenes/minigames/webshooter/WebShooterContent.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

// The sounds the build synthesized, as the game loads them.
class SynthSoundsTest : public PlatformTest {
protected:
    // Converts a clip to floats from -1 up to just under 1. A missing clip records a failure and
    // returns an empty vector, which the size assertions in the tests' loops then catch before
    // front() or back() is read.
    std::vector<float> Samples(const char* name) {
        Ref<AudioClip> clip = ResourceLibrary::Current().Load<AudioClip>("Sounds", name);
        std::vector<float> out;
        if (!clip) {
            ADD_FAILURE() << name << " was not generated";
            return out;
        }
        // The measures count samples as if one channel ran at 44100 per second, so stereo or
        // another rate would skew every length and brightness. EXPECT is used because gtest's
        // ASSERT macros cannot return from a function that has a result.
        EXPECT_EQ(clip->Data()->channels, 1) << name;
        EXPECT_EQ(clip->Data()->sampleRate, 44100) << name;
        for (int16_t s : clip->Data()->samples)
            out.push_back(s / 32768.0f);
        return out;
    }
    static float Peak(const std::vector<float>& s) {
        float peak = 0.0f;
        for (float v : s)
            peak = std::max(peak, std::fabs(v));
        return peak;
    }
    // The sum is kept in double so that adding tens of thousands of small squares does not lose
    // precision. An empty vector gives 0, which fails the loudness checks.
    static float Rms(const std::vector<float>& s) {
        double sum = 0.0;
        for (float v : s)
            sum += static_cast<double>(v) * v;
        return s.empty() ? 0.0f
                         : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
    }
    // How often the signal changes sign, per second: a rough brightness.
    static float CrossingsPerSecond(const std::vector<float>& s) {
        // Zero counts as positive here, so a fall from 0.1 to 0 is no crossing, but a step from 0
        // to -0.1 is one.
        int crossings = 0;
        for (size_t i = 1; i < s.size(); ++i)
            crossings += (s[i - 1] < 0.0f) != (s[i] < 0.0f);
        return static_cast<float>(crossings) * 44100.0f / static_cast<float>(s.size());
    }
};

TEST_F(SynthSoundsTest, TheShotsAreShortAudibleAndEndInSilence) {
    for (const char* name : {kWebShotSound, kWebScreenSound}) {
        SCOPED_TRACE(name);
        std::vector<float> s = Samples(name);
        ASSERT_FALSE(s.empty());
        // Multiplying before dividing keeps the integer limit exact: 44100 * 6 / 10 is 26460
        // samples.
        EXPECT_LE(s.size(), 44100u * 6 / 10) << "at most 0.6 s";
        EXPECT_GT(Rms(s), 0.03f);
        EXPECT_LE(Peak(s), 0.86f) << "headroom below full scale";
        EXPECT_EQ(s.back(), 0.0f) << "no click at the end";
        // Most of the energy is up front, as in a hit.
        std::vector<float> head(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(s.size() / 3));
        // With all the energy in the first third the ratio would be the square root of 3, about
        // 1.73. Asking for 1.5 means that third holds over 2.25 / 3, or 75 %, of it.
        EXPECT_GT(Rms(head), 1.5f * Rms(s));
    }
}

TEST_F(SynthSoundsTest, TheSuperShotLoopsLastTwoSecondsLoopWithoutAStepAndSoundApart) {
    std::vector<float> brightness;
    for (const char* name : {kLightningLoopSound, kAcidLoopSound, kFireLoopSound}) {
        SCOPED_TRACE(name);
        std::vector<float> s = Samples(name);
        // Two seconds at 44100 per second; the exact count also guarantees that front(), back()
        // and the steps below exist.
        ASSERT_EQ(s.size(), 88200u);
        EXPECT_GT(Rms(s), 0.03f);
        EXPECT_LE(Peak(s), 0.71f);
        // The jump from the last sample back to the first is no larger than the steps that
        // the sound itself makes.
        std::vector<float> steps;
        for (size_t i = 1; i < s.size(); ++i)
            steps.push_back(std::fabs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        // With 88199 steps the index is 87317, so the seam may be as large as the 99th percentile
        // step; the few largest jumps do not loosen the limit.
        EXPECT_LE(std::fabs(s.front() - s.back()), steps[steps.size() * 99 / 100]);
        brightness.push_back(CrossingsPerSecond(s));
    }
    ASSERT_EQ(brightness.size(), 3u);
    for (size_t a = 0; a < 3; ++a) {
        // Each pair is compared once, and the gap must exceed a tenth of the earlier sound's
        // brightness: a first value of 1000 needs the second below 900 or above 1100.
        for (size_t b = a + 1; b < 3; ++b)
            EXPECT_GT(std::fabs(brightness[a] - brightness[b]), 0.1f * brightness[a]) << a << b;
    }
}

TEST_F(SynthSoundsTest, TheEconomyChimesAreShortAndSoftAndTheSuccessOneRingsHigher) {
    std::vector<float> brightness;
    for (const char* name : {kSuccessSound, kDenySound}) {
        SCOPED_TRACE(name);
        std::vector<float> s = Samples(name);
        ASSERT_FALSE(s.empty());
        // Heard on every tap of a dialog: over before the player's next tap.
        EXPECT_LE(s.size(), 44100u / 2) << "at most half a second";
        EXPECT_GT(Rms(s), 0.03f);
        EXPECT_LE(Peak(s), 0.71f) << "no louder than the rest of the game";
        EXPECT_EQ(s.front(), 0.0f) << "no click at the start";
        EXPECT_EQ(s.back(), 0.0f) << "no click at the end";
        brightness.push_back(CrossingsPerSecond(s));
    }
    ASSERT_EQ(brightness.size(), 2u);
    // The values keep the order of the name list, so index 0 is the success sound and index 1 the
    // refusal; reordering the list would turn the check round.
    EXPECT_GT(brightness[0], 3.0f * brightness[1]) << "a bright chime over a low refusal";
}

TEST_F(SynthSoundsTest, TheFlightsBlastsAreLongLoudAndDieAway) {
    for (const char* name : {kExplosionSound, kCrashSound, kPanicScreamSound}) {
        SCOPED_TRACE(name);
        std::vector<float> s = Samples(name);
        ASSERT_GT(s.size(), 44100u) << "over a second";
        EXPECT_GT(Rms(s), 0.05f);
        EXPECT_LE(Peak(s), 0.91f);
        EXPECT_EQ(s.front(), 0.0f) << "no click at the start";
        EXPECT_EQ(s.back(), 0.0f) << "no click at the end";
        std::vector<float> tail(s.end() - static_cast<std::ptrdiff_t>(s.size() / 5), s.end());
        // Half the overall loudness means a quarter of the mean energy, so the last fifth may hold
        // less than 0.25 / 5, or 5 %, of the total.
        EXPECT_LT(Rms(tail), 0.5f * Rms(s)) << "it dies away";
    }
    // Game over comes when the crash has sounded for its length.
    EXPECT_NEAR(static_cast<double>(Samples(kCrashSound).size()) / 44100.0, 3.6, 1e-3);
    // Screams are voices, far brighter than the blasts' rumble.
    EXPECT_GT(CrossingsPerSecond(Samples(kPanicScreamSound)),
              4.0f * CrossingsPerSecond(Samples(kExplosionSound)));
}

TEST_F(SynthSoundsTest, TheFlightsLoopsLastTwoSecondsAndLoopWithoutAStep) {
    for (const char* name : {kAirplaneShakeSound, kPanicScreamLoopSound}) {
        SCOPED_TRACE(name);
        std::vector<float> s = Samples(name);
        ASSERT_EQ(s.size(), 88200u);
        EXPECT_GT(Rms(s), 0.03f);
        EXPECT_LE(Peak(s), 0.61f) << "under the one-shots";
        std::vector<float> steps;
        for (size_t i = 1; i < s.size(); ++i)
            steps.push_back(std::fabs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        // This is the same 99th percentile seam test as for the super shot loops, measured against
        // each loop's own steps.
        EXPECT_LE(std::fabs(s.front() - s.back()), steps[steps.size() * 99 / 100]);
    }
}

}  // namespace
}  // namespace silkline::testing
