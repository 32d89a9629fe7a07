#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/debugui/DebugPanelBackend.h"

namespace silkline {

// Keeps what each frame of the debug panel showed, and presses buttons for a test: a press
// queued by its text is delivered the next time a button with that text is drawn.
class RecordingDebugPanel : public DebugPanelBackend {
public:
    struct Item {
        enum class Kind { Label, Button };
        Kind kind;
        std::string text;
        // Buttons only.
        float height = 0.0f;
        bool operator==(const Item&) const = default;
    };

    void BeginFrame() override;
    void Label(std::string_view text) override;
    bool Button(std::string_view text, float height) override;
    void EndFrame() override;

    // The items of the last finished frame, top to bottom.
    const std::vector<Item>& Items() const { return shown_; }
    std::vector<std::string> Labels() const;
    std::vector<std::string> Buttons() const;
    // The text of the first label of the last frame that starts with `prefix`, or "".
    std::string LabelStartingWith(std::string_view prefix) const;
    int FramesDrawn() const { return frames_; }

    // Queues a press of the button with exactly this text. Returns false, and queues nothing,
    // when the last frame showed no such button: a test that presses what a player cannot see
    // should fail there, not later.
    bool Press(std::string_view text);
    bool HasPendingPress() const { return !pending_.empty(); }

private:
    std::vector<Item> drawing_;
    std::vector<Item> shown_;
    std::vector<std::string> pending_;
    int frames_ = 0;
};

}  // namespace silkline
