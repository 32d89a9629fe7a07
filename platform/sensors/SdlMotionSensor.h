#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/sensors/MotionSensor.h"

struct _SDL_Sensor;

namespace silkline {

// A motion sensor through SDL's sensor API.
class SdlMotionSensor : public MotionSensor {
public:
    enum class Kind { Gyroscope, Accelerometer };

    // The first sensor of the kind that SDL finds, or nullptr when there is none (a desktop, a
    // sandbox).
    static std::unique_ptr<SdlMotionSensor> Open(Kind kind);
    ~SdlMotionSensor() override;
    SdlMotionSensor(const SdlMotionSensor&) = delete;
    SdlMotionSensor& operator=(const SdlMotionSensor&) = delete;

    std::optional<Reading> Latest() override;
    const std::string& Name() const { return name_; }

private:
    SdlMotionSensor(_SDL_Sensor* sensor, std::string name);

    _SDL_Sensor* sensor_;
    std::string name_;
};

}  // namespace silkline
