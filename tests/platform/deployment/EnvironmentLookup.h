#pragma once

#include <map>
#include <string>

#include "platform/deployment/DeploymentFile.h"

namespace silkline::testing {

// A made-up environment for the readers of deployment values. It reads `variables` when it is
// asked, so a test may change them between two loads.
inline DeploymentFile::EnvironmentLookup LookupIn(
    const std::map<std::string, std::string>& variables) {
    return [&variables](const char* name) -> const char* {
        auto it = variables.find(name);
        return it == variables.end() ? nullptr : it->second.c_str();
    };
}

}  // namespace silkline::testing
