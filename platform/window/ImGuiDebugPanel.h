#pragma once

#include <span>
#include <string_view>

#include "platform/debugui/DebugPanelBackend.h"

struct SDL_Window;
union SDL_Event;

namespace silkline {

// The debug panel drawn with Dear ImGui over the game, in a window of its own that starts
// folded in the bottom right corner: whoever wants the numbers opens it, a player is not in
// its way. Made and used on the thread whose GL context is current.
class ImGuiDebugPanel : public DebugPanelBackend {
public:
    // Sets up Dear ImGui for this SDL window and its GL 3.3 context, with the UI's font: the
    // bytes of a font file that passed the font atlas's check, or none for ImGui's built-in one.
    ImGuiDebugPanel(SDL_Window* window, void* glContext, std::span<const unsigned char> font);
    ~ImGuiDebugPanel() override;
    ImGuiDebugPanel(const ImGuiDebugPanel&) = delete;
    ImGuiDebugPanel& operator=(const ImGuiDebugPanel&) = delete;

    // Hands the event to the panel. True when the panel keeps it: a click or a key meant for the
    // panel reaches nothing of the game.
    bool Handle(const SDL_Event& event);
    // The host's frame is over: whether the panel was drawn in it decides whether the next
    // frame's clicks may be meant for it.
    void FrameDone();

    void BeginFrame() override;
    void Label(std::string_view text) override;
    bool Button(std::string_view text, float height) override;
    void EndFrame() override;

private:
    SDL_Window* window_;
    bool drawn_ = false;
    bool shown_ = false;
    bool framed_ = false;
    // Pixels per UI unit: button heights are given for a 1080-unit-high landscape screen.
    float unit_ = 0.5f;
};

}  // namespace silkline
