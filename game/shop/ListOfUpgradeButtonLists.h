#pragma once

#include <vector>

#include "platform/core/Ref.h"

namespace silkline {

class UpgradeButton;

// The level buttons of one category, in level order.
struct ListOfUpgradeButtonLists {
    std::vector<Ref<UpgradeButton>> upgradeButtons;
};

}  // namespace silkline
