#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace silkline {

// Counts the frames it has seen.
class FrameCounter : public Component {
public:
    uint64_t Frames() const { return frames_; }

protected:
    void OnFrame() override { ++frames_; }

private:
    uint64_t frames_ = 0;
};

}  // namespace silkline
