#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Label.h"

namespace silkline {

// Stands in for the flight until it is built: when the landscape scene starts, it shows which
// level the selection screen sent along and then destroys the carrier, as the scene that
// consumes the carrier must.
class CarriedIndexDisplay : public Component {
public:
    Ref<Label> label;

    // The index that arrived, once the scene has started; empty when nothing was carried.
    const std::optional<int32_t>& ArrivedIndex() const { return arrived_; }

protected:
    void OnStarted() override;

private:
    std::optional<int32_t> arrived_;
};

}  // namespace silkline
