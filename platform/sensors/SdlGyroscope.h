#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Vector3.h"
#include "platform/sensors/GyroscopeBackend.h"

struct _SDL_Sensor;

namespace silkline {

// A real gyroscope through SDL's sensor API. The sensor reports angular velocity; the attitude
// is its integral over the sensor's own timestamps, starting from the identity (lying flat, screen
// up) when the stream starts.
class SdlGyroscope : public GyroscopeBackend {
public:
    // The first gyroscope SDL finds, or nullptr when there is none (a desktop, a sandbox).
    static std::unique_ptr<SdlGyroscope> Open();
    ~SdlGyroscope() override;
    SdlGyroscope(const SdlGyroscope&) = delete;
    SdlGyroscope& operator=(const SdlGyroscope&) = delete;

    bool IsSupported() const override { return true; }
    void Poll() override;
    Quaternion Attitude() const override { return attitude_; }
    void SetActive(bool active) override;

    const std::string& Name() const { return name_; }

    // The attitude after turning at `radiansPerSecond` (about the sensor's x, y and z axes) for
    // `seconds`, starting from `attitude`.
    static Quaternion Integrate(const Quaternion& attitude, const Vector3& radiansPerSecond,
                                double seconds);

private:
    SdlGyroscope(_SDL_Sensor* sensor, std::string name);

    _SDL_Sensor* sensor_;
    std::string name_;
    Quaternion attitude_;
    uint64_t lastTimestamp_ = 0;
};

}  // namespace silkline
