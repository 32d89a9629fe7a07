/*
 * Looks the pointer up as a service of a runtime, so its position belongs to that runtime.
 */
#include "platform/input/ScreenPointer.h"

#include "platform/core/Runtime.h"

namespace silkline {

ScreenPointer& ScreenPointer::Current() {
    return Of(Runtime::Current());
}

ScreenPointer& ScreenPointer::Of(Runtime& runtime) {
    return runtime.Service<ScreenPointer>();
}

}  // namespace silkline
