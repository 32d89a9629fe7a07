#pragma once

#include <string>
#include <utility>
#include <vector>

#include "tests/support/platform/PlatformTest.h"
#include "tests/support/platform/Probe.h"

namespace silkline::testing {

// A platform test whose probes all write into one journal, so that a test reads the order of
// every call they received.
class ProbeTest : public PlatformTest {
protected:
    Probe& AddProbe(SceneObject& object, std::string name) {
        auto& probe = object.Add<Probe>();
        probe.journal = &journal;
        probe.name = std::move(name);
        return probe;
    }

    std::vector<std::string> journal;
};

}  // namespace silkline::testing
