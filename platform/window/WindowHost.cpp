/*
 * Runs the game in an SDL window with an OpenGL 3.3 core context, turning mouse and keyboard into
 * presses, clicks, pointer moves and axis values. Open builds the window, context, renderer and
 * debug panel, and the constructor then hooks State::Draw into the runtime. Run and RunFrames both
 * loop over State::Frame, which polls events, lets the runtime run its frame and swaps the
 * buffers. The hooks hold a plain pointer to State, so the destructor unhooks them before it takes
 * anything down.
 */
#include "platform/window/WindowHost.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/ads/AdService.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/debugui/DebugPanel.h"
#include "platform/input/InputAxes.h"
#include "platform/input/ScreenPointer.h"
#include "platform/input/TouchInputSystem.h"
#include "platform/opengl/FontAtlas.h"
#include "platform/opengl/GlFrameTarget.h"
#include "platform/opengl/GlRenderer.h"
#include "platform/render/ImageFile.h"
#include "platform/render/ViewCamera.h"
#include "platform/screen/DeviceScreen.h"
#include "platform/sensors/DeviceGyroscope.h"
#include "platform/sensors/Gyroscope.h"
#include "platform/sensors/SimulatedPhone.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/viewer/GazeInputSystem.h"
#include "platform/viewer/StereoViewer.h"
#include "platform/window/AdOverlay.h"
#include "platform/window/ImGuiDebugPanel.h"

namespace silkline {

namespace {

constexpr int kShortSide = 540;
constexpr int kLongSide = 960;
constexpr double kPacedFrameSeconds = 1.0 / 60.0;

using SteadyTime = std::chrono::steady_clock::time_point;

// The target is a function asked at each key press, so one binding can lead to different objects
// over time. What it gave is kept in held, so that the release reaches the object that got the
// press.
struct KeyBinding {
    SDL_Keycode key = SDLK_UNKNOWN;
    std::function<Ref<SceneObject>()> target;
    Ref<SceneObject> held;
};

struct AxisKey {
    SDL_Keycode key;
    const char* axis;
    float value;
};

// UpdateAxes adds up the values of the keys that are down, so opposite keys cancel out: left and
// right together give -1 + 1 = 0.
const AxisKey kAxisKeys[] = {
    {SDLK_LEFT, "Horizontal", -1.0f}, {SDLK_a, "Horizontal", -1.0f},
    {SDLK_RIGHT, "Horizontal", 1.0f}, {SDLK_d, "Horizontal", 1.0f},
    {SDLK_UP, "Vertical", 1.0f},      {SDLK_w, "Vertical", 1.0f},
    {SDLK_DOWN, "Vertical", -1.0f},   {SDLK_s, "Vertical", -1.0f},
};

}  // namespace

struct WindowHost::State {
    Runtime* runtime = nullptr;
    Options options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool ownsSdl = false;
    std::unique_ptr<GlRenderer> renderer;
    std::unique_ptr<GlFrameTarget> target;
    bool closed = false;
    // Goes up only after the buffers are swapped, so during Draw it holds the number of frames
    // finished before this one.
    uint64_t frames = 0;
    std::vector<float> frameMilliseconds;
    std::optional<int64_t> firstFrame;

    // The touch that the mouse button holds down.
    Ref<SceneObject> pressed;
    std::vector<KeyBinding> keys;
    InputAxes::SourceId axisSource = 0;
    bool axisSourceOpen = false;

    // The debug panel's Dear ImGui, owned by the runtime's panel service once installed.
    ImGuiDebugPanel* debugPanel = nullptr;
    // The right mouse button turns the simulated phone, when the desktop has no gyroscope.
    bool turningPhone = false;
    // The viewer's button, held down by the left mouse button while the stereo view is up.
    bool triggerHeld = false;

    std::filesystem::path screenshotFile;
    uint64_t screenshotFrame = 0;
    std::optional<std::string> screenshotResult;

    void DrawableSize(int& w, int& h) const { SDL_GL_GetDrawableSize(window, &w, &h); }

    // Mouse coordinates come in window units; the drawing is in drawable pixels.
    void ToPixels(int x, int y, float& px, float& py) const {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        SDL_GetWindowSize(window, &ww, &wh);
        DrawableSize(dw, dh);
        // The half aims at the middle of the window unit. With a window 960 wide and a drawable
        // 1920 wide, x = 10 becomes 10.5 * 1920 / 960 = 21. The lower bound of 1 keeps a window of
        // size zero from dividing by zero.
        px = (static_cast<float>(x) + 0.5f) * static_cast<float>(dw) / std::max(1, ww);
        py = (static_cast<float>(y) + 0.5f) * static_cast<float>(dh) / std::max(1, wh);
    }

    SimulatedAdNetwork* Ads() const { return AdService::Of(*runtime).Simulated(); }

    bool OverlayUp() const {
        SimulatedAdNetwork* network = Ads();
        return network && AdOverlay::IsFullScreen(*network);
    }

    CanvasLayout Layout() const {
        int w = 0, h = 0;
        DrawableSize(w, h);
        return CanvasLayout::Build(*runtime, w, h);
    }

    void UpdateScreenSize() {
        int w = 0, h = 0;
        DrawableSize(w, h);
        // An empty drawable is not passed on; the screen keeps its last real size.
        if (w > 0 && h > 0) DeviceScreen::Current().SetSize(w, h);
    }

    // The screen turned: the window takes the other shape, keeping its size.
    void Reshape() {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        const bool portrait = DeviceScreen::Current().IsPortrait();
        const int longer = std::max(w, h), shorter = std::min(w, h);
        const int newW = portrait ? shorter : longer, newH = portrait ? longer : shorter;
        // A window that already has the right shape is left alone. One of 960 by 540 becomes 540
        // by 960 when the screen turns to portrait.
        if (newW != w || newH != h) SDL_SetWindowSize(window, newW, newH);
        UpdateScreenSize();
    }

    void ReleasePress(bool click) {
        if (!pressed) return;
        // The member is cleared before the object hears of the release, so code run by these calls
        // that comes back here finds nothing held. The release goes out before the click.
        Ref<SceneObject> target = pressed;
        pressed.Reset();
        runtime->Press(*target, false);
        if (click) runtime->Click(*target);
    }

    // In the viewer the screen is not touched: the viewer's one button presses what the gaze
    // rests on. The gaze of the camera that the viewer sits on, when there is one.
    GazeInputSystem* ViewerGaze() const {
        // Needs an active camera with both a stereo viewer and a gaze that looks through it. Null
        // sends the mouse down the ordinary touch path.
        for (ViewCamera* camera : runtime->FindAll<ViewCamera>()) {
            if (!camera->IsActiveAndEnabled() || !StereoViewer::On(*camera)) continue;
            if (GazeInputSystem* gaze = GazeInputSystem::LookingThrough(*runtime, *camera))
                return gaze;
        }
        return nullptr;
    }

    void MouseDown(int x, int y) {
        // The order settles who owns the click: a full-screen ad first, then the viewer's button,
        // and only then the touch controls.
        if (SimulatedAdNetwork* network = Ads(); network && AdOverlay::IsFullScreen(*network)) {
            AdOverlay::Click(*network);
            return;
        }
        if (GazeInputSystem* gaze = ViewerGaze()) {
            gaze->Trigger(true);
            triggerHeld = true;
            return;
        }
        // A scene whose touch input is switched off (the viewer's gaze has the UI) takes none.
        if (!TouchInputSystem::AcceptsTouches(*runtime)) return;
        float px = 0, py = 0;
        ToPixels(x, y, px, py);
        const CanvasLayout layout = Layout();
        // The pointer has to move before the press goes out: LookDragArea, for one, takes the
        // start of its drag from the pointer's position when it is pressed.
        ScreenPointer::Of(*runtime).MoveTo(layout.ToUiUnits(px, py));
        // Whatever is still held goes up without a click first, so the mouse holds down at most
        // one object.
        ReleasePress(false);
        Ref<SceneObject> target = layout.TouchTarget(px, py);
        if (!target) return;
        pressed = target;
        runtime->Press(*target, true);
    }

    void MouseUp(int x, int y) {
        // How the button went down decides how it comes up. The flag is cleared even if the viewer
        // has gone in the meantime, and the release is then not taken for a touch.
        if (triggerHeld) {
            triggerHeld = false;
            if (GazeInputSystem* gaze = ViewerGaze()) gaze->Trigger(false);
            return;
        }
        if (!pressed) return;
        float px = 0, py = 0;
        ToPixels(x, y, px, py);
        // A click counts when the button comes up over what it went down on.
        const bool over = Layout().TouchTarget(px, py) == pressed;
        ReleasePress(over);
    }

    void MouseMove(const SDL_MouseMotionEvent& motion) {
        if (turningPhone) {
            // With a real gyroscope installed the cast gives null and the drag turns nothing. The
            // pointer below moves in either case.
            if (auto* phone = dynamic_cast<SimulatedPhone*>(&Gyroscope::Of(*runtime).Backend()))
                phone->Drag(static_cast<float>(motion.xrel), static_cast<float>(motion.yrel));
        }
        const int x = motion.x, y = motion.y;
        float px = 0, py = 0;
        ToPixels(x, y, px, py);
        ScreenPointer::Of(*runtime).MoveTo(Layout().ToUiUnits(px, py));
    }

    void UpdateAxes() {
        // This is the state of the keys as of the last event poll, so the call belongs after the
        // event loop.
        const Uint8* state = SDL_GetKeyboardState(nullptr);
        float horizontal = 0.0f, vertical = 0.0f;
        for (const AxisKey& k : kAxisKeys) {
            // The table names keys by what they mean in the keyboard layout, while SDL's state
            // array is indexed by physical position, hence the conversion.
            if (!state[SDL_GetScancodeFromKey(k.key)]) continue;
            (std::string_view(k.axis) == "Horizontal" ? horizontal : vertical) += k.value;
        }
        InputAxes& axes = InputAxes::Of(*runtime);
        // The source is opened on first use and kept until the destructor closes it. Both axes are
        // written on every call, zeros included, which is what brings an axis back to rest when
        // its key is let go.
        if (!axisSourceOpen) {
            axisSource = axes.OpenSource();
            axisSourceOpen = true;
        }
        axes.SetValue(axisSource, InputAxes::kHorizontal, horizontal);
        axes.SetValue(axisSource, InputAxes::kVertical, vertical);
    }

    // A key does what a click at the middle of its control would: nothing when the control is
    // covered, switched off or not on screen.
    static bool Reachable(const CanvasLayout& layout, const SceneObject& target) {
        // The first touch box that belongs to the target decides. An object with no touch box in
        // the layout cannot be reached.
        for (const CanvasLayout::Item& item : layout.Items()) {
            if (item.kind != CanvasLayout::Kind::TouchBox || item.object.Get() != &target) continue;
            return layout.TouchTarget(item.centreX, item.centreY).Get() == &target;
        }
        return false;
    }

    void KeyDown(const SDL_KeyboardEvent& event) {
        // Holding a key down makes SDL send repeats; only the first event counts as a press.
        if (event.repeat) return;
        if (SimulatedAdNetwork* network = Ads(); network && AdOverlay::IsFullScreen(*network)) {
            if (event.keysym.sym == SDLK_ESCAPE || event.keysym.sym == SDLK_RETURN ||
                event.keysym.sym == SDLK_SPACE) {
                AdOverlay::Click(*network);
            }
            // Other keys are swallowed while the ad is up, so no bound control is pressed behind
            // it.
            return;
        }
        const CanvasLayout layout = Layout();
        for (KeyBinding& binding : keys) {
            if (binding.key != event.keysym.sym || binding.held) continue;
            Ref<SceneObject> target = binding.target ? binding.target() : Ref<SceneObject>();
            // A binding without a usable target does not use up the key. If two bindings share
            // Escape and the first one's control is covered, the second gets the press.
            if (!target || !Reachable(layout, *target)) continue;
            binding.held = target;
            runtime->Press(*target, true);
            // One key, one control: the first binding that has a target takes it.
            break;
        }
    }

    void KeyUp(const SDL_KeyboardEvent& event) {
        for (KeyBinding& binding : keys) {
            if (binding.key != event.keysym.sym || !binding.held) continue;
            // The held object is used instead of asking the binding again, because the function
            // may name another object by now.
            Ref<SceneObject> target = binding.held;
            binding.held.Reset();
            runtime->Press(*target, false);
            runtime->Click(*target);
        }
    }

    void PumpEvents() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // Handle keeps only mouse button, wheel, key and text events, so quit and window
            // events still get through.
            if (debugPanel && debugPanel->Handle(event)) continue;
            switch (event.type) {
                case SDL_QUIT:
                    closed = true;
                    break;
                case SDL_WINDOWEVENT:
                    if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed = true;
                    // SDL sends this both when the player resizes the window and when
                    // SDL_SetWindowSize does.
                    if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (event.button.button == SDL_BUTTON_LEFT)
                        MouseDown(event.button.x, event.button.y);
                    if (event.button.button == SDL_BUTTON_RIGHT) turningPhone = true;
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (event.button.button == SDL_BUTTON_LEFT)
                        MouseUp(event.button.x, event.button.y);
                    if (event.button.button == SDL_BUTTON_RIGHT) turningPhone = false;
                    break;
                case SDL_MOUSEMOTION:
                    MouseMove(event.motion);
                    break;
                case SDL_KEYDOWN:
                    KeyDown(event.key);
                    break;
                case SDL_KEYUP:
                    KeyUp(event.key);
                    break;
                default:
                    break;
            }
        }
        UpdateAxes();
        // A full-screen ad took the screen: whatever the mouse held lets go without a click.
        if (OverlayUp()) ReleasePress(false);
    }

    void Draw() {
        int w = 0, h = 0;
        DrawableSize(w, h);
        // The result tells where the picture is being drawn, and so where a screenshot must read
        // it from.
        const bool intoTarget = target->Begin(w, h);
        renderer->Render(*runtime, w, h);
        // The debug panel over the game, under the ads.
        if (debugPanel) {
            glViewport(0, 0, w, h);
            DebugPanel::Of(*runtime).Draw();
            debugPanel->FrameDone();
        }
        if (SimulatedAdNetwork* network = Ads()) {
            renderer->BeginOverlay(w, h);
            AdOverlay::Draw(renderer->Canvas(), *network, w, h);
            renderer->EndOverlay();
        }
        // The counter has not yet gone up for this frame: the first frame is drawn with frames at
        // 0, and 0 + 1 matches a request for frame 1. Reading here, after the overlays, puts the
        // panel and the ads into the picture.
        if (screenshotFrame != 0 && frames + 1 == screenshotFrame) {
            std::string reason;
            const std::vector<uint8_t> pixels =
                intoTarget ? target->ReadPixels() : GlRenderer::ReadPixels(w, h);
            // An empty string means the file was written, any other text is the reason it was not.
            // No value at all means that the screenshot has not been taken yet.
            screenshotResult =
                ImageFile::WritePng(screenshotFile, w, h, pixels, &reason) ? "" : reason;
        }
        target->Present();
    }

    // One frame: input, the game's frame (which draws), then the image to the screen.
    void Frame() {
        const SteadyTime start = std::chrono::steady_clock::now();
        PumpEvents();
        // A frame in which the window is closed stops here: the game does not run and the frame is
        // not counted.
        if (closed) return;
        runtime->Frame();
        SDL_GL_SwapWindow(window);
        // Taken after the swap, so the measured time includes waiting for the display but not the
        // sleep in the run loops.
        const SteadyTime end = std::chrono::steady_clock::now();
        ++frames;
        frameMilliseconds.push_back(std::chrono::duration<float, std::milli>(end - start).count());
        if (!firstFrame) {
            firstFrame =
                std::chrono::duration_cast<std::chrono::nanoseconds>(end.time_since_epoch())
                    .count();
        }
    }
};

// Returns null on failure, with the reason in error when the caller passed one.
std::unique_ptr<WindowHost> WindowHost::Open(Runtime& runtime, const Options& options,
                                             std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return nullptr;
    };
    auto state = std::make_unique<State>();
    state->runtime = &runtime;
    state->options = options;
    // SDL's video may already be running for someone else. Only a host that started it shuts it
    // down again.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            return fail(std::string("no display (") + SDL_GetError() + ")");
        state->ownsSdl = true;
    }
    // Can be called at any stage, as it undoes only what has been made so far: the context before
    // its window, and SDL last.
    auto cleanup = [&]() {
        if (state->context) SDL_GL_DeleteContext(state->context);
        if (state->window) SDL_DestroyWindow(state->window);
        if (state->ownsSdl) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        state->context = nullptr;
        state->window = nullptr;
        state->ownsSdl = false;
    };
    // SDL reads these attributes when the window and context are created, so they must be set
    // before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // Frames are drawn into a target with a depth buffer of its own (GlFrameTarget) and only
    // copied into the window's: the window's needs none.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    const bool portrait = DeviceScreen::Current().IsPortrait();
    // Each side falls back on its own: in portrait, a width of 800 with no height gives 800 by
    // 960.
    const int w = options.width > 0 ? options.width : portrait ? kShortSide : kLongSide;
    const int h = options.height > 0 ? options.height : portrait ? kLongSide : kShortSide;
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    state->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                     SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!state->window) {
        // The message is put together before the cleanup, whose own SDL calls could replace the
        // error text.
        std::string why = std::string("no window (") + SDL_GetError() + ")";
        cleanup();
        return fail(why);
    }
    state->context = SDL_GL_CreateContext(state->window);
    if (!state->context) {
        std::string why = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        cleanup();
        return fail(why);
    }
    SDL_GL_MakeCurrent(state->window, state->context);
    // The version comes as ten times the major number plus the minor, so 3.3 is 33. The query
    // needs a current context.
    if (epoxy_gl_version() < 33) {
        cleanup();
        return fail("OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
                    std::to_string(epoxy_gl_version() % 10) + " only, 3.3 is needed");
    }
    // Pacing comes from the display when it can; the frame loop sleeps otherwise.
    SDL_GL_SetSwapInterval(options.unpaced || options.hidden ? 0 : 1);
    state->renderer = std::make_unique<GlRenderer>(options.fontFile);
    state->target = std::make_unique<GlFrameTarget>();
    if (!state->renderer->IsValid()) {
        state->renderer.reset();
        cleanup();
        return fail("the shaders could not be built");
    }
    // The debug panel draws with Dear ImGui now; the runtime's panel owns it.
    auto panel = std::make_unique<ImGuiDebugPanel>(state->window, state->context,
                                                   state->renderer->Font().FontData());
    // The plain pointer is taken before ownership moves away. It stays good until the panel's
    // backend is replaced, which the destructor does.
    state->debugPanel = panel.get();
    DebugPanel::Of(runtime).SetBackend(std::move(panel));
    // A real gyroscope when SDL finds one; otherwise the mouse's right button turns a phone.
    if (std::unique_ptr<DeviceGyroscope> gyroscope = DeviceGyroscope::Open()) {
        Log::Info("Gyroscope: " + gyroscope->Name());
        Gyroscope::Install(runtime, std::move(gyroscope));
    } else {
        Gyroscope::Install(runtime, std::make_unique<SimulatedPhone>());
    }
    auto host = std::unique_ptr<WindowHost>(new WindowHost(std::move(state)));
    return host;
}

// The callbacks capture the State itself, not the host. It lives on the heap, so its address stays
// the same when the unique_ptr moves.
WindowHost::WindowHost(std::unique_ptr<State> state) : state_(std::move(state)) {
    State* s = state_.get();
    s->UpdateScreenSize();
    GetRuntime().SetDrawStep([s] { s->Draw(); });
    DeviceScreen::Current().SetOrientationListener([s](ScreenOrientation) { s->Reshape(); });
    // A player closes the ads; they do not close themselves.
    if (SimulatedAdNetwork* network = s->Ads(); network && s->options.playerClosesAds)
        network->SetClosesByItself(false);
}

WindowHost::~WindowHost() {
    Runtime& rt = *state_->runtime;
    // The callbacks go first, so that nothing can call into State while it is being taken apart.
    rt.SetDrawStep(nullptr);
    DeviceScreen::Current().SetOrientationListener(nullptr);
    if (state_->axisSourceOpen) InputAxes::Of(rt).CloseSource(state_->axisSource);
    if (SimulatedAdNetwork* network = state_->Ads(); network && state_->options.playerClosesAds)
        network->SetClosesByItself(true);
    // GL objects go while their context is still current; the debug panel's too, which goes
    // back to recording.
    SDL_GL_MakeCurrent(state_->window, state_->context);
    state_->target.reset();
    if (state_->debugPanel) DebugPanel::Of(rt).SetBackend(nullptr);
    state_->debugPanel = nullptr;
    state_->renderer.reset();
    SDL_GL_DeleteContext(state_->context);
    SDL_DestroyWindow(state_->window);
    if (state_->ownsSdl) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Runtime& WindowHost::GetRuntime() const {
    return *state_->runtime;
}

uint64_t WindowHost::Run() {
    Runtime& rt = GetRuntime();
    rt.SetClock(std::make_unique<SteadyClock>());
    rt.SetMaxFrameDelta(0.25);
    const uint64_t before = state_->frames;
    auto next = std::chrono::steady_clock::now();
    while (!state_->closed && !rt.IsQuitRequested()) {
        state_->Frame();
        if (!state_->options.unpaced) {
            // Each deadline is counted from the one before, not from now, so small delays do not
            // add up. After a frame of 20 ms the deadline at 16.7 ms has passed, the sleep returns
            // at once and the next frame has until 33.3 ms. Lateness of up to 50 ms, about three
            // frames, is caught up this way.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(kPacedFrameSeconds));
            const auto now = std::chrono::steady_clock::now();
            // Behind by more than a frame (a stall): start counting again from now.
            if (next < now - std::chrono::milliseconds(50)) next = now;
            std::this_thread::sleep_until(next);
        }
    }
    return state_->frames - before;
}

// Game time comes from a manual clock moved by frameSeconds per frame, however long the frame
// really takes: 60 frames of 1/60 make one second of game time. A manual clock that is already set
// is kept, so its time runs on across calls.
uint64_t WindowHost::RunFrames(uint64_t count, double frameSeconds) {
    Runtime& rt = GetRuntime();
    if (!rt.GetManualClock()) rt.SetClock(std::make_unique<ManualClock>());
    uint64_t run = 0;
    auto next = std::chrono::steady_clock::now();
    while (run < count && !state_->closed && !rt.IsQuitRequested()) {
        rt.GetManualClock()->Advance(frameSeconds);
        state_->Frame();
        // The frame that closed the window ran no game frame, so it is left out of the count.
        if (state_->closed) break;
        ++run;
        // A hidden window has no one watching, so its frames follow each other without sleeping.
        if (!state_->options.unpaced && !state_->options.hidden) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(frameSeconds));
            const auto now = std::chrono::steady_clock::now();
            if (next < now - std::chrono::milliseconds(50)) next = now;
            std::this_thread::sleep_until(next);
        }
    }
    // Passes the closed window on to the runtime as a quit request, unless there is one already.
    if (state_->closed && !rt.IsQuitRequested()) rt.Quit();
    return run;
}

bool WindowHost::IsClosed() const {
    return state_->closed;
}

void WindowHost::BindKey(const std::string& keyName, std::function<Ref<SceneObject>()> target) {
    const SDL_Keycode key = SDL_GetKeyFromName(keyName.c_str());
    if (key == SDLK_UNKNOWN) {
        Log::Warning("Key '" + keyName + "' is not a key name SDL knows: not bound");
        return;
    }
    // Several bindings may share a key. KeyDown tries them in the order they were added.
    state_->keys.push_back({key, std::move(target), {}});
}

void WindowHost::RequestScreenshot(std::filesystem::path file, uint64_t frame) {
    state_->screenshotFile = std::move(file);
    // Frames are counted from the host's first, not from this request, and 0 is taken as 1. The
    // number has to lie ahead: once 10 frames have run, 11 is the earliest that can match. A new
    // request replaces the one before and clears its result.
    state_->screenshotFrame = frame == 0 ? 1 : frame;
    state_->screenshotResult.reset();
}

std::optional<std::string> WindowHost::ScreenshotResult() const {
    return state_->screenshotResult;
}

int WindowHost::PixelWidth() const {
    int w = 0, h = 0;
    // Drawable pixels, which on a high-density display can be more than the window's own units.
    state_->DrawableSize(w, h);
    return w;
}

int WindowHost::PixelHeight() const {
    int w = 0, h = 0;
    state_->DrawableSize(w, h);
    return h;
}

uint64_t WindowHost::FramesRun() const {
    return state_->frames;
}

const std::vector<float>& WindowHost::FrameMilliseconds() const {
    return state_->frameMilliseconds;
}

std::optional<int64_t> WindowHost::FirstFrameSteadyNanoseconds() const {
    // Nanoseconds on the steady clock, taken after the first swap. The value is empty until then
    // and does not change afterwards.
    return state_->firstFrame;
}

}  // namespace silkline
