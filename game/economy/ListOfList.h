#pragma once

#include <vector>

#include "game/economy/ListItem.h"

namespace silkline {

// A designer's group of registry entries. The position of an entry in its group chooses its
// reward multiplier and, for shop items, its price.
struct ListOfList {
    std::vector<ListItem> listItems;
};

}  // namespace silkline
