#pragma once

#include <string>
#include <utility>

#include "platform/core/Trackable.h"

namespace silkline {

// Something the game loads by name from its resource folders (a sound, a raw file, ...).
// Designer fields hold assets through Ref<T>; whoever loaded or made an asset owns it.
class Asset : public Trackable {
public:
    explicit Asset(std::string name) : name_(std::move(name)) {}
    ~Asset() override = default;

    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

}  // namespace silkline
