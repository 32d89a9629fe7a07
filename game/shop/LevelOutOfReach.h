#pragma once

#include <cstdint>
#include <string>

#include "game/presentation/Flash.h"
#include "game/presentation/Toast.h"
#include "game/shop/UpgradeButton.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace silkline {

// A level of the shop that is bought in order and lies beyond the next one: its padlock takes
// the tap, which buys nothing, so the padlock and the price of the level to buy first flash,
// and the shop says which level that is. On the level's button.
class LevelOutOfReach : public Component {
public:
    Ref<UpgradeButton> button;
    Ref<Flash> padlock;
    Ref<Toast> toast;

    // The padlock's click.
    void Tapped();

    // "Buy Power level 2 first", the level counted from 1 as the buttons show them.
    static std::string Text(const std::string& category, int32_t nextLevel);
};

}  // namespace silkline
