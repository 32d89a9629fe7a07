/*
 * Puts Dear ImGui behind the debug panel interface and decides which SDL events stay with the
 * panel. A drawn frame runs BeginFrame, then Label and Button, then EndFrame, which renders into
 * the current GL context. The host calls FrameDone afterwards, and Handle uses that result for the
 * events that arrive before the next drawing.
 */
#include "platform/window/ImGuiDebugPanel.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <cstring>
#include <string>

namespace silkline {

namespace {

// The height at which one UI unit is one pixel: a drawable 540 pixels high gives a unit of 0.5, so
// a button of 60 units comes out 30 pixels high.
constexpr float kReferenceHeight = 1080.0f;
constexpr float kFontPixels = 15.0f;

}  // namespace

ImGuiDebugPanel::ImGuiDebugPanel(SDL_Window* window, void* glContext,
                                 std::span<const unsigned char> font)
    : window_(window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // The game's settings live in its store: nothing of the panel is written to disk.
    io.IniFilename = nullptr;
    // The UI's font, checked once by its atlas; ImGui's own atlas frees its copy.
    if (!font.empty()) {
        // The atlas releases this block with ImGui's own allocator, so it has to be allocated
        // there too.
        void* copy = IM_ALLOC(font.size());
        std::memcpy(copy, font.data(), font.size());
        io.Fonts->AddFontFromMemoryTTF(copy, static_cast<int>(font.size()), kFontPixels);
    }
    ImGui::StyleColorsDark();
    ImGui_ImplSDL2_InitForOpenGL(window_, glContext);
    ImGui_ImplOpenGL3_Init("#version 330 core");
}

ImGuiDebugPanel::~ImGuiDebugPanel() {
    // Both backends go before the context, which holds their data.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

bool ImGuiDebugPanel::Handle(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    // Only while the panel is drawn does ImGui know where it is.
    if (!shown_) return false;
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void ImGuiDebugPanel::BeginFrame() {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    unit_ = static_cast<float>(height) / kReferenceHeight;
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    const ImGuiIO& io = ImGui::GetIO();
    ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x - 8.0f, io.DisplaySize.y - 8.0f),
                            ImGuiCond_FirstUseEver, ImVec2(1.0f, 1.0f));
    ImGui::SetNextWindowSize(ImVec2(420.0f, 0.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowCollapsed(true, ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.8f);
    // False while the window is folded: Label and Button then do nothing, but ImGui still needs
    // the matching End.
    framed_ = ImGui::Begin("Debug");
    drawn_ = true;
}

void ImGuiDebugPanel::FrameDone() {
    // Clearing drawn_ here means that a frame without BeginFrame turns event capture off again.
    shown_ = drawn_;
    drawn_ = false;
}

void ImGuiDebugPanel::Label(std::string_view text) {
    if (framed_) ImGui::TextUnformatted(text.data(), text.data() + text.size());
}

bool ImGuiDebugPanel::Button(std::string_view text, float height) {
    if (!framed_) return false;
    const std::string label(text);
    return ImGui::Button(label.c_str(), ImVec2(-1.0f, height * unit_));
}

void ImGuiDebugPanel::EndFrame() {
    ImGui::End();
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    framed_ = false;
}

}  // namespace silkline
