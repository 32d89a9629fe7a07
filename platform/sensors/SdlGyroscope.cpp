#include "platform/sensors/SdlGyroscope.h"

#include <SDL.h>

#include <cmath>
#include <utility>

#include "platform/core/Log.h"

namespace silkline {

namespace {

// Readings further apart than this are a stream that stalled (the game was paused, the sensor
// was off): integrating across the gap would spin the view by whatever the last rate was.
constexpr double kMaxGapSeconds = 0.25;

}  // namespace

std::unique_ptr<SdlGyroscope> SdlGyroscope::Open() {
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) {
        Log::Info(std::string("No sensors: ") + SDL_GetError());
        return nullptr;
    }
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_GYRO) continue;
        SDL_Sensor* sensor = SDL_SensorOpen(i);
        if (!sensor) {
            Log::Warning(std::string("The gyroscope could not be opened: ") + SDL_GetError());
            continue;
        }
        const char* name = SDL_SensorGetName(sensor);
        return std::unique_ptr<SdlGyroscope>(new SdlGyroscope(sensor, name ? name : "gyroscope"));
    }
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
    return nullptr;
}

SdlGyroscope::SdlGyroscope(_SDL_Sensor* sensor, std::string name)
    : sensor_(sensor), name_(std::move(name)) {}

SdlGyroscope::~SdlGyroscope() {
    SDL_SensorClose(sensor_);
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

void SdlGyroscope::SetActive(bool active) {
    // The next reading starts a fresh interval: time spent switched off is not a turn.
    if (active) lastTimestamp_ = 0;
}

void SdlGyroscope::Poll() {
    SDL_SensorUpdate();
    Uint64 timestamp = 0;
    float rate[3] = {0.0f, 0.0f, 0.0f};
    if (SDL_SensorGetDataWithTimestamp(sensor_, &timestamp, rate, 3) != 0) return;
    if (timestamp == 0 || timestamp == lastTimestamp_) return;
    if (lastTimestamp_ != 0 && timestamp > lastTimestamp_) {
        double seconds = static_cast<double>(timestamp - lastTimestamp_) * 1e-6;
        if (seconds <= kMaxGapSeconds)
            attitude_ = Integrate(attitude_, Vector3(rate[0], rate[1], rate[2]), seconds);
    }
    lastTimestamp_ = timestamp;
}

Quaternion SdlGyroscope::Integrate(const Quaternion& attitude, const Vector3& radiansPerSecond,
                                   double seconds) {
    // The rates are in the device's own frame, so the turn composes on the right.
    const double angle = static_cast<double>(radiansPerSecond.Magnitude()) * seconds;
    if (angle < 1e-9) return attitude;
    const Vector3 axis = radiansPerSecond.Normalized();
    const auto s = static_cast<float>(std::sin(angle * 0.5));
    const Quaternion turn(axis.x * s, axis.y * s, axis.z * s,
                          static_cast<float>(std::cos(angle * 0.5)));
    return (attitude * turn).Normalized();
}

}  // namespace silkline
