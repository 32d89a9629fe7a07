/*
 * Decides whether touches count: yes when the runtime finds no touch system, otherwise as soon as
 * one is active and enabled.
 */
#include "platform/input/TouchInputSystem.h"

#include "platform/core/Runtime.h"

namespace silkline {

bool TouchInputSystem::AcceptsTouches(const Runtime& runtime) {
    const auto systems = runtime.FindAll<TouchInputSystem>();
    if (systems.empty()) return true;
    for (const TouchInputSystem* system : systems) {
        if (system->IsActiveAndEnabled()) return true;
    }
    return false;
}

}  // namespace silkline
