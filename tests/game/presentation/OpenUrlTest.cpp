/*
 * Puts an OpenUrl component on a button, triggers it by a tap or by calling OnClick, and reads
 * back which addresses reached the system's URL opener. AddButton builds the button and runs one
 * frame, and Opened returns what the recording opener collected. The base fixture's log tells a
 * silent refusal from a reported one.
 */
#include "game/presentation/OpenUrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/screen/DeviceScreen.h"
#include "platform/screen/RecordingUrlOpener.h"
#include "platform/ui/TouchArea.h"
#include "tests/support/platform/PlatformTest.h"

namespace silkline::testing {
namespace {

class OpenUrlTest : public PlatformTest {
protected:
    // The address and the android flag are set before the frame runs, so the component has its
    // final values when that frame reaches it.
    OpenUrl& AddButton(const std::string& url, bool android = true) {
        SceneObject& object = runtime().CreateObject("Rate the game");
        object.Add<TouchArea>();
        OpenUrl& button = object.Add<OpenUrl>();
        button.andoidURL = url;
        button.android = android;
        Step();
        return button;
    }
    void Tap(SceneObject& control) {
        runtime().Tap(control);
        Step();
    }
    // The cast to a reference throws if the installed opener is not the recording one, so a wrong
    // setup fails the test instead of passing with an empty list.
    const std::vector<std::string>& Opened() {
        return dynamic_cast<const RecordingUrlOpener&>(DeviceScreen::Current().Opener()).Urls();
    }
};

TEST_F(OpenUrlTest, ATapOpensTheStorePage) {
    OpenUrl& button = AddButton("https://play.example.com/store/apps/details?id=silkline");
    Tap(button.Object());
    EXPECT_EQ(Opened(),
              std::vector<std::string>{"https://play.example.com/store/apps/details?id=silkline"});
}

TEST_F(OpenUrlTest, NotOfferedOnAndroidTheButtonIsOffAndDeaf) {
    OpenUrl& button = AddButton("https://play.example.com/", false);
    EXPECT_FALSE(button.Object().IsShown());
    Tap(button.Object());
    EXPECT_TRUE(Opened().empty());
}

TEST_F(OpenUrlTest, AnEmptyAddressDoesNothing) {
    OpenUrl& button = AddButton("");
    // Called directly, so the result does not depend on touch handling. An empty address stays out
    // of the log, unlike the refused addresses in the table below, which warn.
    button.OnClick();
    EXPECT_TRUE(Opened().empty());
    EXPECT_TRUE(log.Lines().empty());
}

struct Address {
    const char* url;
    bool opens;
};

class OpenUrlAddressTest : public OpenUrlTest, public ::testing::WithParamInterface<Address> {};

// A designer's string reaches the system's opener only as a web address.
TEST_P(OpenUrlAddressTest, OpensOnlyWebAddresses) {
    OpenUrl& button = AddButton(GetParam().url);
    button.OnClick();
    if (GetParam().opens) {
        EXPECT_EQ(Opened(), std::vector<std::string>{GetParam().url});
        EXPECT_TRUE(log.Lines().empty());
    } else {
        EXPECT_TRUE(Opened().empty());
        // Fatal on a mismatch, because the next line reads the front element. The warning has to
        // contain the field's name, spelled as in the code.
        ASSERT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
        EXPECT_NE(log.Texts(LogLevel::Warning).front().find("andoidURL"), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, OpenUrlAddressTest,
    ::testing::Values(Address{"https://example.com", true},
                      Address{"http://example.com/a?b=c#d", true},
                      Address{"HTTPS://EXAMPLE.COM/", true}, Address{"file:///etc/passwd", false},
                      Address{"javascript:alert(1)", false},
                      Address{"market://details?id=silkline", false},
                      Address{"ftp://example.com/", false}, Address{"https://", false},
                      Address{"https:///path", false}, Address{"--help", false},
                      Address{"example.com", false}, Address{" https://example.com", false}));

}  // namespace
}  // namespace silkline::testing
