/*
 * Passes labels and buttons on to a replaceable backend, but only while Draw is raising onDraw.
 * Draw brackets the handlers with the backend's BeginFrame and EndFrame, and drawing_ marks that
 * span, so an item requested at another time is logged and dropped. Panels are looked up per
 * runtime and start with a recording backend.
 */
#include "platform/debugui/DebugPanel.h"

#include <exception>
#include <string>
#include <utility>

#include "platform/core/ExceptionText.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/debugui/RecordingDebugPanel.h"

namespace silkline {

// A null backend is replaced by a recorder, here and in SetBackend, so the other methods use
// backend_ without a check.
DebugPanel::DebugPanel(std::unique_ptr<DebugPanelBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<RecordingDebugPanel>()) {}

DebugPanel::~DebugPanel() = default;

DebugPanel& DebugPanel::Current() {
    return Of(Runtime::Current());
}

DebugPanel& DebugPanel::Of(Runtime& runtime) {
    return runtime.Service<DebugPanel>(
        [] { return std::make_unique<DebugPanel>(std::make_unique<RecordingDebugPanel>()); });
}

void DebugPanel::DrawEveryFrame(Runtime& runtime) {
    DebugPanel& panel = Of(runtime);
    // The lambda holds a reference, so the panel must live as long as the runtime may call this
    // draw step.
    runtime.SetDrawStep([&panel] { panel.Draw(); });
}

void DebugPanel::Label(std::string_view text) {
    if (!drawing_) {
        Log::Warning("A debug panel label was drawn outside the panel's frame: " +
                     std::string(text));
        return;
    }
    backend_->Label(text);
}

bool DebugPanel::Button(std::string_view text, float height) {
    if (!drawing_) {
        Log::Warning("A debug panel button was drawn outside the panel's frame: " +
                     std::string(text));
        // Reports no press, so the caller's action for the button does not run.
        return false;
    }
    return backend_->Button(text, height);
}

void DebugPanel::Draw() {
    // The drawing_ test stops a handler that calls Draw itself from opening a second backend frame
    // inside the first.
    if (onDraw.IsEmpty() || drawing_) return;
    drawing_ = true;
    backend_->BeginFrame();
    try {
        onDraw.Raise();
    } catch (...) {
        // A panel that reaches through a missing reference (or throws anything else) loses its
        // items for this frame; the frame itself, and the backend's begin/end pairing, must go
        // on.
        Log::Error("The debug panel failed to draw: " + ExceptionText(std::current_exception()));
    }
    backend_->EndFrame();
    drawing_ = false;
}

void DebugPanel::SetBackend(std::unique_ptr<DebugPanelBackend> backend) {
    backend_ = backend ? std::move(backend) : std::make_unique<RecordingDebugPanel>();
}

RecordingDebugPanel* DebugPanel::Recording() const {
    return dynamic_cast<RecordingDebugPanel*>(backend_.get());
}

}  // namespace silkline
