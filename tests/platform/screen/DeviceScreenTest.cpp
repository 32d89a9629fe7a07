/*
 * Drives a device screen that keeps an orientation, a size, four autorotation flags and a sleep
 * timeout, and hands URLs on to an opener. Every test starts with a fresh screen whose opener just
 * records, so no URL is really opened. Values the screen refuses must leave its state alone and
 * log one warning, which the tests read from the captured log.
 */
#include "platform/screen/DeviceScreen.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Log.h"
#include "platform/screen/RecordingUrlOpener.h"

namespace silkline {
namespace {

class DeviceScreenTest : public testing::Test {
protected:
    // The cast is to a reference, so a screen with another kind of opener makes it throw instead
    // of giving null.
    std::vector<std::string> OpenedUrls() const {
        return dynamic_cast<const RecordingUrlOpener&>(screen_->Opener()).Urls();
    }

    // Declared before the screen, so it is built first and destroyed last and covers the screen's
    // whole life.
    LogCapture log_;
    std::unique_ptr<DeviceScreen> screen_ =
        std::make_unique<DeviceScreen>(std::make_unique<RecordingUrlOpener>());
};

TEST_F(DeviceScreenTest, Defaults) {
    EXPECT_EQ(screen_->Orientation(), ScreenOrientation::Portrait);
    EXPECT_EQ(screen_->Width(), 1080);
    EXPECT_EQ(screen_->Height(), 1920);
    EXPECT_TRUE(screen_->AutorotateToPortrait());
    EXPECT_TRUE(screen_->AutorotateToPortraitUpsideDown());
    EXPECT_TRUE(screen_->AutorotateToLandscapeLeft());
    EXPECT_TRUE(screen_->AutorotateToLandscapeRight());
    EXPECT_EQ(screen_->SleepTimeout(), DeviceScreen::kSystemSetting);
}

TEST_F(DeviceScreenTest, FixedOrientationsGiveTheirShape) {
    struct Case {
        ScreenOrientation orientation;
        int width;
        int height;
    };
    // The rows run on one screen, so each starts from the shape the row before left. Going from
    // LandscapeRight to LandscapeLeft must keep 1920x1080 and not swap the sides a second time.
    for (const Case& c : {Case{ScreenOrientation::LandscapeLeft, 1920, 1080},
                          Case{ScreenOrientation::Portrait, 1080, 1920},
                          Case{ScreenOrientation::LandscapeRight, 1920, 1080},
                          Case{ScreenOrientation::LandscapeLeft, 1920, 1080},
                          Case{ScreenOrientation::PortraitUpsideDown, 1080, 1920},
                          Case{ScreenOrientation::Portrait, 1080, 1920}}) {
        screen_->SetOrientation(c.orientation);
        EXPECT_EQ(screen_->Orientation(), c.orientation);
        EXPECT_EQ(screen_->Width(), c.width);
        EXPECT_EQ(screen_->Height(), c.height);
    }
}

TEST_F(DeviceScreenTest, OrientationSwapsTheSizeTheHostReported) {
    screen_->SetSize(600, 800);
    screen_->SetOrientation(ScreenOrientation::LandscapeRight);
    EXPECT_EQ(screen_->Width(), 800);
    EXPECT_EQ(screen_->Height(), 600);

    // One side that is zero or negative refuses the whole call, so the earlier 800x600 stays.
    screen_->SetSize(0, 600);
    screen_->SetSize(800, -1);
    EXPECT_EQ(screen_->Width(), 800);
    EXPECT_EQ(screen_->Height(), 600);
    EXPECT_EQ(log_.Texts(LogLevel::Warning).size(), 2u);
}

TEST_F(DeviceScreenTest, AutomaticRotationTurnsOnlyWhenTheShapeIsRuledOut) {
    screen_->SetOrientation(ScreenOrientation::AutoRotation);
    EXPECT_TRUE(screen_->IsPortrait());

    screen_->SetAutorotateToPortrait(false);
    // Upside down is still allowed, and it has the same shape.
    EXPECT_TRUE(screen_->IsPortrait());
    screen_->SetAutorotateToPortraitUpsideDown(false);
    // Both portrait directions are now ruled out, so the screen turns at once without a new call
    // to SetOrientation.
    EXPECT_FALSE(screen_->IsPortrait());
    EXPECT_EQ(screen_->Width(), 1920);

    // With nothing allowed the screen stays as it is.
    screen_->SetAutorotateToLandscapeLeft(false);
    screen_->SetAutorotateToLandscapeRight(false);
    EXPECT_FALSE(screen_->IsPortrait());
    EXPECT_EQ(screen_->Orientation(), ScreenOrientation::AutoRotation);

    // Both landscape directions are still ruled out, so allowing portrait again turns the screen
    // back immediately.
    screen_->SetAutorotateToPortrait(true);
    EXPECT_TRUE(screen_->IsPortrait());

    // The flags do not move a fixed orientation.
    screen_->SetOrientation(ScreenOrientation::LandscapeLeft);
    screen_->SetAutorotateToLandscapeLeft(false);
    EXPECT_FALSE(screen_->IsPortrait());
}

TEST_F(DeviceScreenTest, ListenerHearsEachChangeOnceWithTheNewShapeInPlace) {
    std::vector<std::string> heard;
    // The size is read inside the callback, so each entry shows whether the new shape was already
    // in place when the listener was called.
    screen_->SetOrientationListener([&](ScreenOrientation orientation) {
        heard.push_back(std::to_string(static_cast<int>(orientation)) + ":" +
                        std::to_string(screen_->Width()) + "x" + std::to_string(screen_->Height()));
    });
    // The screen starts in portrait, so this changes nothing and is not heard.
    screen_->SetOrientation(ScreenOrientation::Portrait);
    screen_->SetOrientation(ScreenOrientation::LandscapeLeft);
    screen_->SetOrientation(ScreenOrientation::LandscapeLeft);
    // The shape stays, but the orientation setting changes, and that alone is reported.
    screen_->SetOrientation(ScreenOrientation::AutoRotation);
    screen_->SetAutorotateToLandscapeLeft(false);
    // The first flag left one landscape direction open. This one closes the last, so the screen
    // turns to portrait and the listener is called although the setting is still AutoRotation.
    screen_->SetAutorotateToLandscapeRight(false);
    EXPECT_EQ(heard, (std::vector<std::string>{"2:1920x1080", "4:1920x1080", "4:1080x1920"}));

    // A null listener ends the reports, and the next change must cope with having nobody to call.
    screen_->SetOrientationListener(nullptr);
    screen_->SetOrientation(ScreenOrientation::LandscapeRight);
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(DeviceScreenTest, SleepTimeout) {
    struct Case {
        int seconds;
        bool accepted;
    };
    // The rows share one screen, so a refused value must leave the last accepted one: 0 and -3
    // leave 30 in place, and -100 leaves kSystemSetting. Negative numbers other than the named
    // constants are not timeouts.
    for (const Case& c :
         {Case{DeviceScreen::kNeverSleep, true}, Case{30, true}, Case{0, false}, Case{-3, false},
          Case{DeviceScreen::kSystemSetting, true}, Case{-100, false}}) {
        SCOPED_TRACE(c.seconds);
        const int before = screen_->SleepTimeout();
        log_.Clear();
        screen_->SetSleepTimeout(c.seconds);
        EXPECT_EQ(screen_->SleepTimeout(), c.accepted ? c.seconds : before);
        EXPECT_EQ(log_.Texts(LogLevel::Warning).size(), c.accepted ? 0u : 1u);
    }
}

TEST_F(DeviceScreenTest, UrlReachesTheOpenerUnchanged) {
    // Spaces, quotes, shell characters and bytes above 0x7f must pass through without being
    // escaped or trimmed.
    const std::vector<std::string> urls = {
        "https://example.com/privacy",
        "https://example.com/a b?q='x'&r=\"y\";rm -rf ~;$(reboot)`id`",
        "mailto:support@example.com?subject=Hi there",
        "https://example.com/caf\xc3\xa9",
    };
    for (const std::string& url : urls)
        EXPECT_TRUE(screen_->OpenUrl(url));
    EXPECT_EQ(OpenedUrls(), urls);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(DeviceScreenTest, UnsafeUrlsAreRefused) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view url;
        // Control bytes are logged as \x and two hex digits, so a line break appears as \x0a and
        // cannot split the log line.
        std::string logged;
    };
    for (const Case& c :
         {Case{""sv, ""}, Case{"-n"sv, "-n"}, Case{"--help"sv, "--help"},
          Case{"https://a\nb"sv, "https://a\\x0ab"}, Case{"https://a\0b"sv, "https://a\\x00b"},
          Case{"https://a\tb"sv, "https://a\\x09b"}, Case{"https://a\x7f"sv, "https://a\\x7f"}}) {
        log_.Clear();
        EXPECT_FALSE(screen_->OpenUrl(c.url)) << c.logged;
        EXPECT_EQ(log_.Texts(LogLevel::Warning),
                  std::vector<std::string>{"Refused to open the URL \"" + c.logged + "\""});
    }
    // Has to come before the accepted URL below, which the opener does record.
    EXPECT_TRUE(OpenedUrls().empty());
    // A dash later in the URL is ordinary.
    EXPECT_TRUE(screen_->OpenUrl("https://example.com/-n"));
}

}  // namespace
}  // namespace silkline
