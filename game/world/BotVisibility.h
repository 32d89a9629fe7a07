#pragma once

#include "platform/core/Component.h"

namespace silkline {

// A marker that traffic and other scene objects may carry; it has no fields and does nothing.
class BotVisibility : public Component {};

}  // namespace silkline
