#pragma once

#include <memory>

#include "platform/core/Quaternion.h"
#include "platform/sensors/GyroscopeBackend.h"

namespace silkline {

class Runtime;
class ScriptedGyroscope;

// The device's gyroscope as the game sees it: whether there is one, an on/off switch, and the
// attitude. The attitude follows the backend only while the sensor is on; switched off, it holds
// the last reading, as a real sensor that stops reporting does.
//
// A new runtime's gyroscope is scripted (supported, at the identity, off), so that tests and the
// headless autoplay are deterministic; the window host installs a device sensor when SDL finds
// one, or its simulated phone.
class Gyroscope {
public:
    explicit Gyroscope(std::unique_ptr<GyroscopeBackend> backend);
    ~Gyroscope();
    Gyroscope(const Gyroscope&) = delete;
    Gyroscope& operator=(const Gyroscope&) = delete;

    // The gyroscope of the current runtime; installing it also polls it once per frame.
    static Gyroscope& Current();
    static Gyroscope& Of(Runtime& runtime);
    // Puts the backend into the runtime's gyroscope (hosts: the device sensor or the simulated
    // phone). Never replace the service itself: its frame poll stays with the first one.
    static Gyroscope& Install(Runtime& runtime, std::unique_ptr<GyroscopeBackend> backend);

    bool IsSupported() const { return backend_->IsSupported(); }
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    Quaternion Attitude() const { return attitude_; }

    GyroscopeBackend& Backend() { return *backend_; }
    // The scripted backend when it is the one installed, else nullptr.
    ScriptedGyroscope* Scripted() const;
    // Keeps the switch as it is and takes the new backend's reading at the next poll.
    void SetBackend(std::unique_ptr<GyroscopeBackend> backend);

    // One reading: the frame loop calls it in its input step.
    void Poll();

private:
    std::unique_ptr<GyroscopeBackend> backend_;
    bool enabled_ = false;
    Quaternion attitude_;
};

}  // namespace silkline
