#pragma once

#include <functional>
#include <string>

namespace silkline {

class Runtime;

// The platform's demo scene: a frame counter, a routine that waits in scaled and real time, and
// a run counter kept in the settings store. Lines go to `report`.
inline constexpr const char* kDemoScene = "demo";
void RegisterDemoScene(Runtime& runtime, std::function<void(const std::string&)> report);

}  // namespace silkline
