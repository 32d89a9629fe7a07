/*
 * Drives a real window host on SDL's offscreen driver with hidden windows, and checks what passes
 * between SDL, the runtime and the drawn frame. Input is pushed into SDL's event queue and takes
 * effect only when RunFrames runs, so the tests alternate between pushing events, running frames
 * and reading the outcome. Pictures are checked by asking for a screenshot of a numbered frame and
 * reading the PNG back. The last tests open their own hosts, to see what happens without GL or
 * with a damaged font.
 */
#include "platform/window/WindowHost.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string_view>

#include "platform/ads/AdService.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/Event.h"
#include "platform/debugui/DebugPanel.h"
#include "platform/render/ImageFile.h"
#include "platform/screen/DeviceScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenCanvas.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TouchArea.h"
#include "tests/support/platform/PlatformTest.h"
#include "tests/support/platform/TempDirectory.h"

namespace silkline::testing {
namespace {

// Counts the clicks of a button and hears the game quit.
class ClickCounter : public Component {
public:
    void Clicked() { ++clicks; }
    int clicks = 0;
    int quits = 0;

protected:
    void OnQuit() override { ++quits; }
};

class WindowHostTest : public PlatformTest {
protected:
    // The driver hint has to be set before Open, because SDL reads it when its video starts. A
    // failed assertion here keeps the test body from running, so the tests may use the host
    // without checking it.
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        std::string error;
        WindowHost::Options options;
        options.hidden = true;
        options.unpaced = true;
        host = WindowHost::Open(runtime(), options, &error);
        ASSERT_TRUE(host) << "the window host could not open: " << error;
    }
    void TearDown() override {
        // The host was opened on the runtime, so it goes before the base fixture is torn down.
        host.reset();
        PlatformTest::TearDown();
    }

    // A 200 x 100 button at UI (0, 300) of the portrait canvas: in the 540 x 960 window, the
    // pixels x 220..320, y 305..355.
    ClickCounter& MakeButton() {
        // The canvas maps two UI units to one pixel, with y up in the UI and down in the window.
        // The centre (0, 300) therefore lands at pixel (270, 480 - 150) = (270, 330), and 200 x
        // 100 units become 100 x 50 pixels.
        SceneObject& ui = runtime().CreateObject("UI");
        ui.Add<ScreenCanvas>();
        SceneObject& button = runtime().CreateObject("Button", &ui);
        button.SetLocalPosition({0, 300, 0});
        Sprite& sprite = button.Add<Sprite>();
        sprite.width = 200;
        sprite.height = 100;
        TouchArea& area = button.Add<TouchArea>();
        area.width = 200;
        area.height = 100;
        ClickCounter& counter = button.Add<ClickCounter>();
        button.Add<Button>().onClick.Subscribe(&counter, &ClickCounter::Clicked);
        return counter;
    }

    // Queues a left button event at window pixels. SDL copies the event, so the local may go, but
    // nothing reacts to it until the host runs a frame.
    static void Mouse(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }
    // Press and release fall in different frames, and two more frames run after the release before
    // the caller looks at the result.
    void ClickAt(int x, int y) {
        Mouse(SDL_MOUSEBUTTONDOWN, x, y);
        host->RunFrames(1);
        Mouse(SDL_MOUSEBUTTONUP, x, y);
        host->RunFrames(2);
    }

    std::unique_ptr<WindowHost> host;
};

TEST_F(WindowHostTest, OpensInThePortraitShapeOfTheScreen) {
    EXPECT_EQ(host->PixelWidth(), 540);
    EXPECT_EQ(host->PixelHeight(), 960);
    EXPECT_EQ(DeviceScreen::Current().Width(), 540);
    EXPECT_EQ(DeviceScreen::Current().Height(), 960);
}

TEST_F(WindowHostTest, AMouseClickOnAButtonReachesItsClickHandler) {
    ClickCounter& counter = MakeButton();
    host->RunFrames(1);
    ClickAt(270, 330);
    EXPECT_EQ(counter.clicks, 1);
    // Two pixels inside the button's corner at (220, 305), so an area that is shifted or too small
    // would miss it.
    ClickAt(222, 307);
    EXPECT_EQ(counter.clicks, 2);
    // Beside it, and a press that is let go elsewhere.
    ClickAt(100, 330);
    Mouse(SDL_MOUSEBUTTONDOWN, 270, 330);
    host->RunFrames(1);
    Mouse(SDL_MOUSEBUTTONUP, 270, 600);
    host->RunFrames(2);
    EXPECT_EQ(counter.clicks, 2);
    EXPECT_FALSE(counter.Object().Find<Button>()->IsPressed());
}

TEST_F(WindowHostTest, BoundKeyTapsItsControlOnlyWhileAClickCouldReachIt) {
    ClickCounter& counter = MakeButton();
    Ref<SceneObject> button(counter.Object());
    // The binding holds a function that returns the control, not the control itself; the lambda
    // keeps its own copy of the Ref.
    host->BindKey("Space", [button] { return button; });
    auto key = [](Uint32 type) {
        SDL_Event event{};
        event.type = type;
        event.key.keysym.sym = SDLK_SPACE;
        event.key.keysym.scancode = SDL_SCANCODE_SPACE;
        SDL_PushEvent(&event);
    };
    host->RunFrames(1);
    key(SDL_KEYDOWN);
    key(SDL_KEYUP);
    host->RunFrames(2);
    EXPECT_EQ(counter.clicks, 1);
    // With its touch area off the button could not be clicked by the mouse, so the same key must
    // leave the count at 1.
    button->Find<TouchArea>()->SetEnabled(false);
    key(SDL_KEYDOWN);
    key(SDL_KEYUP);
    host->RunFrames(2);
    EXPECT_EQ(counter.clicks, 1);
}

TEST_F(WindowHostTest, WhileAFullScreenAdIsUpClicksGoToItAndCloseIt) {
    ClickCounter& counter = MakeButton();
    SimulatedAdNetwork::Settings settings;
    settings.loadLatencyJitterSeconds = 0.0;
    AdService::Of(runtime()).SetNetwork(std::make_unique<SimulatedAdNetwork>(settings));
    // The host from SetUp closes before another opens on the same runtime, and the new one opens
    // with the simulated network already in place.
    host.reset();
    WindowHost::Options options;
    options.hidden = true;
    options.unpaced = true;
    host = WindowHost::Open(runtime(), options, nullptr);
    ASSERT_TRUE(host);
    SimulatedAdNetwork& network = *AdService::Of(runtime()).Simulated();
    network.Initialize();
    // The network works through its start and its load as frames run, so each request is followed
    // by enough frames for its answer. Jitter is zero, which keeps the load time from varying.
    host->RunFrames(30);
    network.LoadInterstitial("unit");
    host->RunFrames(60);
    ASSERT_TRUE(network.IsInterstitialReady("unit"));
    network.ShowInterstitial("unit", "", "");
    host->RunFrames(1);
    ASSERT_TRUE(network.Showing());
    // Long after its length, it is still up: the player closes it.
    host->RunFrames(600);
    ASSERT_TRUE(network.Showing());
    // Both clicks hit the same pixel, over the button. The first is taken by the ad and closes it,
    // so the count stays 0; the second reaches the button.
    ClickAt(270, 330);
    EXPECT_FALSE(network.Showing());
    EXPECT_EQ(counter.clicks, 0);
    ClickAt(270, 330);
    EXPECT_EQ(counter.clicks, 1);
}

TEST_F(WindowHostTest, ClosingTheWindowEndsTheRunAndTheGameQuits) {
    ClickCounter& counter = MakeButton();
    host->RunFrames(1);
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
    // The close is noticed before the first of the hundred frames, so none is run and the count
    // returned is 0.
    EXPECT_EQ(host->RunFrames(100), 0u);
    EXPECT_TRUE(host->IsClosed());
    EXPECT_TRUE(runtime().IsQuitRequested());
    EXPECT_EQ(counter.quits, 1);
}

TEST_F(WindowHostTest, TurningTheScreenReshapesTheWindowAndTheWholeFrameIsDrawn) {
    TempDirectory directory;
    // A plate over the whole canvas: every pixel of the frame should show it.
    SceneObject& ui = runtime().CreateObject("UI");
    ui.Add<ScreenCanvas>();
    Sprite& plate = runtime().CreateObject("Plate", &ui).Add<Sprite>();
    plate.width = 5000.0f;
    plate.height = 5000.0f;
    DeviceScreen::Current().SetOrientation(ScreenOrientation::LandscapeLeft);
    host->RunFrames(2);
    EXPECT_EQ(host->PixelWidth(), 960);
    EXPECT_EQ(host->PixelHeight(), 540);
    EXPECT_EQ(DeviceScreen::Current().Width(), 960);
    // Frames are numbered from the host's first, so this asks for the very next one, which the
    // RunFrames below draws.
    host->RequestScreenshot(directory.Path() / "wide.png", host->FramesRun() + 1);
    host->RunFrames(1);
    std::optional<ImageFile::Pixels> image = ImageFile::ReadPng(directory.Path() / "wide.png");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 960);
    // Samples the red byte in the middle row at both edges and in between. A picture still drawn
    // 540 pixels wide would leave column 959 black.
    for (int x : {0, 500, 959})
        EXPECT_GT(image->rgba[(static_cast<size_t>(270) * 960 + x) * 4], 200) << x;
    DeviceScreen::Current().SetOrientation(ScreenOrientation::Portrait);
    host->RunFrames(2);
    EXPECT_EQ(host->PixelWidth(), 540);
}

TEST_F(WindowHostTest, ScreenshotIsThePngOfTheRequestedFrame) {
    TempDirectory directory;
    MakeButton();
    const std::filesystem::path file = directory.Path() / "shot.png";
    // The host is fresh, so after two frames the result is still unset and the third frame
    // delivers it.
    host->RequestScreenshot(file, 3);
    host->RunFrames(2);
    EXPECT_FALSE(host->ScreenshotResult());
    host->RunFrames(1);
    // An empty string means success and other text would be the error; "pending" makes a result
    // that never came fail as well.
    ASSERT_EQ(host->ScreenshotResult().value_or("pending"), "");
    std::optional<ImageFile::Pixels> image = ImageFile::ReadPng(file);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 540);
    EXPECT_EQ(image->height, 960);
    // The white button, on black.
    auto at = [&](int x, int y) { return image->rgba[(static_cast<size_t>(y) * 540 + x) * 4]; };
    EXPECT_GT(at(270, 330), 200);
    EXPECT_LT(at(270, 600), 30);
}

// Opens no host of its own, so that each test can choose the driver and options first.
class WindowlessTest : public PlatformTest {};

TEST_F(WindowlessTest, WithoutGlTheHostSaysWhyInsteadOfOpening) {
    // SDL's dummy driver has windows but no GL at all.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    std::string error;
    WindowHost::Options options;
    options.hidden = true;
    std::unique_ptr<WindowHost> host = WindowHost::Open(runtime(), options, &error);
    EXPECT_FALSE(host);
    EXPECT_FALSE(error.empty());
    // Nothing of it is left installed in the runtime.
    runtime().CreateObject("Probe");
    Step();
    // SDL hints belong to the process and not to the fixture, so the driver is put back for
    // whatever runs next.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
}

// The debug panel takes the UI's font as the atlas checked it: a damaged file is the one line of
// the atlas and ImGui's built-in font in both, and the window opens and draws its panel.
TEST_F(WindowlessTest, ADamagedFontCostsOneLineAndTheWindowStillOpens) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    TempDirectory directory;
    for (const char* name : {"empty.ttf", "folder.ttf"}) {
        SCOPED_TRACE(name);
        // Cleared on each turn, so the single error expected below belongs to this font alone.
        log.Clear();
        const std::filesystem::path file = directory.Path() / name;
        if (std::string_view(name) == "empty.ttf") {
            // The temporary stream creates the file and closes it at once, leaving it with zero
            // bytes.
            std::ofstream{file};
        } else {
            std::filesystem::create_directory(file);
        }
        WindowHost::Options options;
        options.hidden = true;
        options.unpaced = true;
        options.fontFile = file;
        std::string error;
        // Local to the loop, so the first font's host is closed before the second one opens.
        std::unique_ptr<WindowHost> host = WindowHost::Open(runtime(), options, &error);
        ASSERT_TRUE(host) << error;
        DebugPanel::DrawEveryFrame(runtime());
        host->RunFrames(2);
        const std::vector<std::string> errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].starts_with("Font file '" + file.string() + "' could not be loaded"))
            << errors[0];
    }
}

}  // namespace
}  // namespace silkline::testing
