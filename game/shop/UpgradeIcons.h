#pragma once

#include <string>

namespace silkline {

// The two pictures of one level of a category, by image name; an empty name is no picture.
struct UpgradeIcons {
    // While the level can be bought.
    std::string iconOn;
    // While it is locked or already bought.
    std::string iconOff;
};

}  // namespace silkline
