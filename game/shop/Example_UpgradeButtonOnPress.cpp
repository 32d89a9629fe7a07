/*
 * Follows the static press event from enable to disable and logs its two numbers as they come; for
 * category 1 and item 2 the line reads "categoryIndex: 1 | itemIndex: 2".
 */
#include "game/shop/Example_UpgradeButtonOnPress.h"

#include <string>

#include "game/shop/UpgradeButton.h"
#include "platform/core/Log.h"

namespace silkline {

void Example_UpgradeButtonOnPress::OnEnabled() {
    UpgradeButton::OnUpgradeButtonPress.Subscribe(
        this, &Example_UpgradeButtonOnPress::OnUpgradeButtonPress);
}

void Example_UpgradeButtonOnPress::OnDisabled() {
    UpgradeButton::OnUpgradeButtonPress.Unsubscribe(
        this, &Example_UpgradeButtonOnPress::OnUpgradeButtonPress);
}

void Example_UpgradeButtonOnPress::OnUpgradeButtonPress(int32_t categoryIndex, int32_t itemIndex) {
    Log::Info("categoryIndex: " + std::to_string(categoryIndex) +
              " | itemIndex: " + std::to_string(itemIndex));
}

}  // namespace silkline
