/*
 * Opens the first usable SDL sensor of the requested kind and hands out its current state as
 * timestamped readings on request.
 */
#include "platform/sensors/SdlMotionSensor.h"

#include <SDL.h>

#include <utility>

#include "platform/core/Log.h"

namespace silkline {

std::unique_ptr<SdlMotionSensor> SdlMotionSensor::Open(Kind kind) {
    // Each open sensor holds the subsystem once; SDL counts them.
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
        Log::Info(std::string("No sensors: ") + SDL_GetError());
        return nullptr;
    }
    const SDL_SensorType wanted = kind == Kind::Gyroscope ? SDL_SENSOR_GYRO : SDL_SENSOR_ACCEL;
    const char* what = kind == Kind::Gyroscope ? "gyroscope" : "accelerometer";
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != wanted) continue;
        SDL_Sensor* sensor = SDL_SensorOpen(i);
        if (!sensor) {
            Log::Warning(std::string("The ") + what + " could not be opened: " + SDL_GetError());
            continue;
        }
        const char* name = SDL_SensorGetName(sensor);
        // The constructor is private, so make_unique cannot reach it. A null name must be
        // replaced, as std::string cannot be built from one.
        return std::unique_ptr<SdlMotionSensor>(new SdlMotionSensor(sensor, name ? name : what));
    }
    // No object was made whose destructor would give the hold back, so it is released here.
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
    return nullptr;
}

SdlMotionSensor::SdlMotionSensor(_SDL_Sensor* sensor, std::string name)
    : sensor_(sensor), name_(std::move(name)) {}

SdlMotionSensor::~SdlMotionSensor() {
    // Closed first, while this object's hold still keeps the subsystem running.
    SDL_SensorClose(sensor_);
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

std::optional<MotionSensor::Reading> SdlMotionSensor::Latest() {
    SDL_SensorUpdate();
    Uint64 timestamp = 0;
    float data[3] = {0.0f, 0.0f, 0.0f};
    // A zero stamp counts as no report yet; DeviceGyroscope likewise uses 0 for having no earlier
    // reading.
    if (SDL_SensorGetDataWithTimestamp(sensor_, &timestamp, data, 3) != 0 || timestamp == 0)
        return std::nullopt;
    return Reading{timestamp, Vector3(data[0], data[1], data[2])};
}

}  // namespace silkline
