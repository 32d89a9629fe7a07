#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace silkline {

// A web in flight: its picture (a sprite on this object or below it) fills in, then empties
// from the other end, and then the web is destroyed. The steps are per frame, not per second,
// so a web lives 15 frame updates whatever the time scale.
class Bullet : public Component {
public:
    static constexpr float kStep = 0.15f;

    // 0 idle, 1 growing, 2 shrinking.
    int32_t state = 0;

protected:
    void OnFrame() override { UpdateBullet(); }

private:
    void UpdateBullet();
};

}  // namespace silkline
