#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace silkline {

// Counts the runs of the game in the settings store: one more every time it starts.
class RunCounter : public Component {
public:
    static constexpr const char* kKey = "demo_runs";

    std::function<void(const std::string&)> report;

    int32_t Runs() const { return runs_; }

protected:
    void OnStarted() override;

private:
    int32_t runs_ = 0;
};

}  // namespace silkline
