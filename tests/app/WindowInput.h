#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasLayout.h"
#include "platform/window/WindowHost.h"

namespace silkline::testing {

// A player's mouse and keys on a window host: SDL events that the host takes in the frames it
// runs next.
class WindowInput {
public:
    WindowInput(Runtime& runtime, WindowHost& host) : runtime_(runtime), host_(host) {}

    // A click with the mouse at the middle of the control as it is drawn now.
    void Click(const SceneObject& control) {
        const CanvasLayout layout =
            CanvasLayout::Build(runtime_, host_.PixelWidth(), host_.PixelHeight());
        for (const auto& item : layout.Items()) {
            if (item.object.Get() != &control) continue;
            ClickAt(static_cast<int>(item.centreX), static_cast<int>(item.centreY));
            return;
        }
        ADD_FAILURE() << control.Name() << " is not on screen";
    }
    void ClickAt(int x, int y) {
        Push(SDL_MOUSEBUTTONDOWN, x, y);
        host_.RunFrames(1);
        Push(SDL_MOUSEBUTTONUP, x, y);
        host_.RunFrames(2);
    }
    void Key(SDL_Keycode key) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.sym = key;
        SDL_PushEvent(&event);
        event.type = SDL_KEYUP;
        SDL_PushEvent(&event);
        host_.RunFrames(1);
    }

private:
    static void Push(Uint32 type, int x, int y) {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    Runtime& runtime_;
    WindowHost& host_;
};

}  // namespace silkline::testing
