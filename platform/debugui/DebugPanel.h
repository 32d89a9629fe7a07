#pragma once

#include <memory>
#include <string_view>

#include "platform/core/Event.h"
#include "platform/debugui/DebugPanelBackend.h"

namespace silkline {

class Runtime;
class RecordingDebugPanel;

// The immediate-mode debug panel: once per drawn frame, every subscriber lays out its labels and
// buttons from top to bottom, in subscription order, and acts on the buttons that report a press
// in that same call. Components subscribe a bound handler when they are enabled and unsubscribe
// when they are disabled, so a destroyed component is never asked to draw.
//
// Drawing belongs to the host: the window host draws the panel with Dear ImGui inside its frame;
// a headless host or a test makes the panel its draw step (DrawEveryFrame), with the recording
// backend that a new runtime's panel starts with.
class DebugPanel {
public:
    explicit DebugPanel(std::unique_ptr<DebugPanelBackend> backend);
    ~DebugPanel();
    DebugPanel(const DebugPanel&) = delete;
    DebugPanel& operator=(const DebugPanel&) = delete;

    static DebugPanel& Current();
    static DebugPanel& Of(Runtime& runtime);
    // Makes drawing the panel the runtime's draw step: for hosts that draw nothing else.
    static void DrawEveryFrame(Runtime& runtime);

    // Raised once per drawn frame; the handlers call Label and Button.
    Event<> onDraw;

    void Label(std::string_view text);
    bool Button(std::string_view text, float height);

    // One frame of the panel. Nothing is drawn, and the backend sees no frame, when nobody
    // subscribed.
    void Draw();

    DebugPanelBackend& Backend() { return *backend_; }
    void SetBackend(std::unique_ptr<DebugPanelBackend> backend);
    // The recording backend when it is the one installed, else nullptr.
    RecordingDebugPanel* Recording() const;

private:
    std::unique_ptr<DebugPanelBackend> backend_;
    bool drawing_ = false;
};

}  // namespace silkline
