/*
 * Forwards every call to Runtime::Current() and keeps no time of its own, so an answer belongs to
 * whichever runtime is current at that moment. SetScale passes its value on as given.
 */
#include "platform/core/FrameTime.h"

#include "platform/core/Runtime.h"

namespace silkline {

float FrameTime::Delta() {
    return Runtime::Current().Delta();
}
float FrameTime::UnscaledDelta() {
    return Runtime::Current().UnscaledDelta();
}
float FrameTime::Scale() {
    return Runtime::Current().TimeScale();
}
void FrameTime::SetScale(float scale) {
    Runtime::Current().SetTimeScale(scale);
}
double FrameTime::Elapsed() {
    return Runtime::Current().Elapsed();
}
double FrameTime::UnscaledElapsed() {
    return Runtime::Current().UnscaledElapsed();
}
uint64_t FrameTime::FrameCount() {
    return Runtime::Current().FrameCount();
}

}  // namespace silkline
