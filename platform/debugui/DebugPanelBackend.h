#pragma once

#include <string_view>

namespace silkline {

// What draws the debug panel: Dear ImGui in the window, a recorder headless and in tests. One
// frame is BeginFrame, the items from top to bottom, then EndFrame.
class DebugPanelBackend {
public:
    virtual ~DebugPanelBackend() = default;

    virtual void BeginFrame() {}
    virtual void Label(std::string_view text) = 0;
    // Returns true in the frame in which the button was pressed. `height` is in UI units.
    virtual bool Button(std::string_view text, float height) = 0;
    virtual void EndFrame() {}
};

}  // namespace silkline
