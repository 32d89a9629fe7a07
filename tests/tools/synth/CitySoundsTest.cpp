/*
 * Loads the city's clips through the resource library and measures their raw 16-bit samples.
 * Loudness is the root mean square, and brightness is the rate of sign changes. The hit clips are
 * held to fixed limits and compared with one another, while the swing's two are checked for
 * presence, length and loudness.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

// The city's sounds as the game loads them: the swing's two and the loose objects' hit clips.
class CitySoundsTest : public PlatformTest {
protected:
    static float Rms(const std::vector<int16_t>& s) {
        double sum = 0.0;
        for (int16_t v : s)
            sum += (v / 32768.0) * (v / 32768.0);
        return s.empty() ? 0.0f
                         : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
    }
    static float CrossingsPerSecond(const std::vector<int16_t>& s) {
        int crossings = 0;
        for (size_t i = 1; i < s.size(); ++i)
            crossings += (s[i - 1] < 0) != (s[i] < 0);
        // Taking 44100 as the sample rate ties the result to clips made at that rate; the division
        // needs at least one sample.
        return static_cast<float>(crossings) * 44100.0f / static_cast<float>(s.size());
    }
};

TEST_F(CitySoundsTest, EveryHitClipIsAShortStrikeAndTheyDoNotSoundAlike) {
    auto clips = ResourceLibrary::Current().LoadAll<AudioClip>("HitClips");
    // Any other count stops the test here, because brightness[0] to brightness[2] are read below.
    ASSERT_EQ(clips.size(), 3u);
    std::vector<float> brightness;
    for (const auto& clip : clips) {
        SCOPED_TRACE(clip->Name());
        const auto& s = clip->Data()->samples;
        EXPECT_LE(clip->Length(), 1.0);
        EXPECT_GT(Rms(s), 0.02f);
        EXPECT_EQ(s.back(), 0) << "no click at the end";
        // A strike: most of it in the first third.
        std::vector<int16_t> head(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(s.size() / 3));
        // An even sound would give a ratio of 1; above 1.3 the head holds more than 1.69 / 3,
        // about 56 %, of the energy.
        EXPECT_GT(Rms(head), 1.3f * Rms(s));
        brightness.push_back(CrossingsPerSecond(s));
    }
    // Once sorted, the two neighbouring pairs are enough to keep all three clips apart.
    std::sort(brightness.begin(), brightness.end());
    EXPECT_GT(brightness[1], 1.2f * brightness[0]);
    EXPECT_GT(brightness[2], 1.2f * brightness[1]);
}

TEST_F(CitySoundsTest, TheSwingsSoundsAreAmongTheGamesSounds) {
    for (const char* name : {"WebSwing", "BanditCaught"}) {
        SCOPED_TRACE(name);
        Ref<AudioClip> clip = ResourceLibrary::Current().Load<AudioClip>("Sounds", name);
        ASSERT_TRUE(clip);
        EXPECT_LE(clip->Length(), 0.6);
        EXPECT_GT(Rms(clip->Data()->samples), 0.03f);
    }
}

}  // namespace
}  // namespace silkline::testing
