/*
 * Adds up the decoded size of the PNGs in the texture folders and the sample counts of two sound
 * folders, then holds each total to a fraction of its library's budget.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/audio/AudioClip.h"
#include "platform/render/TextureLibrary.h"
#include "platform/resources/ResourceLibrary.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

namespace fs = std::filesystem;

class GameAssetBudgetTest : public PlatformTest {};

// The game's own images and sounds, as the tools made them, take well under what the libraries
// allow: the budgets stop a folder of huge files, never the game.
TEST_F(GameAssetBudgetTest, TheGamesImagesAndSoundsFitTheirBudgetsWithRoomToSpare) {
    TextureLibrary& textures = TextureLibrary::Current();
    size_t imageBytes = 0;
    size_t images = 0;
    for (const fs::path& root : textures.Roots()) {
        std::error_code error;
        // Only the folder itself is listed, not its subfolders. With the error code, a root that
        // lacks the folder ends the loop instead of throwing.
        for (fs::directory_iterator it(root / TextureLibrary::kFolder, error), end;
             !error && it != end; it.increment(error)) {
            if (it->path().extension() != ".png") continue;
            Ref<TextureImage> image = textures.Find(it->path().stem().string());
            ASSERT_FALSE(image->IsPlaceholder()) << it->path();
            // Four bytes a pixel, whatever the PNG's size on disk: 256 by 256 counts as 262144.
            // The cast makes the whole product size_t.
            imageBytes += static_cast<size_t>(image->Width()) * image->Height() * 4;
            ++images;
        }
    }
    // Without a minimum count, finding no images would leave a total of 0 and pass the limit
    // below.
    EXPECT_GT(images, 100u);
    EXPECT_LT(imageBytes, TextureLibrary::kBudgetBytes / 4);

    size_t samples = 0;
    size_t clips = 0;
    for (const char* path : {"Sounds", "HitClips"}) {
        for (const Ref<AudioClip>& clip : ResourceLibrary::Current().LoadAll<AudioClip>(path)) {
            samples += clip->Data()->samples.size();
            ++clips;
        }
    }
    EXPECT_GT(clips, 10u);
    EXPECT_LT(samples, ResourceLibrary::kBudgetSamples / 8);
    // Any line logged during the loads fails the test and is printed.
    EXPECT_TRUE(log.Lines().empty()) << ::testing::PrintToString(log.Texts());
}

}  // namespace
}  // namespace silkline::testing
