#pragma once

#include <cstdint>

#include "platform/core/Component.h"

namespace silkline {

// Shows how a component listens to presses on upgrade buttons: it logs the category and level
// of every one.
class Example_UpgradeButtonOnPress : public Component {
protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void OnUpgradeButtonPress(int32_t categoryIndex, int32_t itemIndex);
};

}  // namespace silkline
