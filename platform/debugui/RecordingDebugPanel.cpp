/*
 * Records panel items in drawing_ and publishes them as shown_ when the frame ends, so queries
 * between frames see a complete one. Press checks shown_ and queues the text in pending_; Button
 * takes it from there during the next frame, and EndFrame discards what is left.
 */
#include "platform/debugui/RecordingDebugPanel.h"

#include <algorithm>

namespace silkline {

void RecordingDebugPanel::BeginFrame() {
    drawing_.clear();
}

void RecordingDebugPanel::Label(std::string_view text) {
    drawing_.push_back({Item::Kind::Label, std::string(text), 0.0f});
}

bool RecordingDebugPanel::Button(std::string_view text, float height) {
    drawing_.push_back({Item::Kind::Button, std::string(text), height});
    auto it = std::find(pending_.begin(), pending_.end(), text);
    if (it == pending_.end()) return false;
    // Removes one entry only: if two buttons share a text, a single press goes to the one drawn
    // first.
    pending_.erase(it);
    return true;
}

void RecordingDebugPanel::EndFrame() {
    // A copy, not a move: drawing_ keeps its items until BeginFrame clears it.
    shown_ = drawing_;
    ++frames_;
    // A press whose button went away before it could be drawn again is dropped, as a click on a
    // control that vanished is.
    pending_.clear();
}

std::vector<std::string> RecordingDebugPanel::Labels() const {
    std::vector<std::string> texts;
    for (const Item& item : shown_) {
        if (item.kind == Item::Kind::Label) texts.push_back(item.text);
    }
    return texts;
}

std::vector<std::string> RecordingDebugPanel::Buttons() const {
    std::vector<std::string> texts;
    for (const Item& item : shown_) {
        if (item.kind == Item::Kind::Button) texts.push_back(item.text);
    }
    return texts;
}

std::string RecordingDebugPanel::LabelStartingWith(std::string_view prefix) const {
    for (const Item& item : shown_) {
        if (item.kind == Item::Kind::Label && std::string_view(item.text).starts_with(prefix))
            return item.text;
    }
    return {};
}

bool RecordingDebugPanel::Press(std::string_view text) {
    // Looks at the last finished frame, so a press before the first EndFrame is refused.
    for (const Item& item : shown_) {
        if (item.kind == Item::Kind::Button && item.text == text) {
            pending_.emplace_back(text);
            return true;
        }
    }
    return false;
}

}  // namespace silkline
