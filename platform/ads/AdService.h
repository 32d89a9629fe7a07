#pragma once

#include <memory>

#include "platform/ads/AdDeploymentSettings.h"
#include "platform/ads/AdNetwork.h"

namespace silkline {

class Runtime;
class ScriptedAdNetwork;
class SimulatedAdNetwork;

// The runtime's ad service: the network backend that the game talks to and the deployment
// settings it was configured with. It starts with a simulated network in test mode and no
// settings; the game installs its configured network at start-up, tests a scripted one.
//
// Every frame, in the input step (before posted tasks and touches), the service moves the
// network's clock to the runtime's unscaled time and then delivers its queued events.
class AdService {
public:
    explicit AdService(Runtime& runtime);
    ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // The service of the current runtime, installed on first use.
    static AdService& Current();
    static AdService& Of(Runtime& runtime);

    AdNetwork& Network() const { return *slot_->network; }
    // A null network is refused: there is always one.
    void SetNetwork(std::unique_ptr<AdNetwork> network);
    // The installed network as that backend, or nullptr.
    SimulatedAdNetwork* Simulated() const;
    ScriptedAdNetwork* Scripted() const;

    const AdDeploymentSettings& Deployment() const { return deployment_; }
    void SetDeployment(AdDeploymentSettings deployment) { deployment_ = std::move(deployment); }

private:
    // Shared with the frame loop's pump, which outlives the service inside the runtime.
    struct Slot {
        std::shared_ptr<AdNetwork> network;
    };

    std::shared_ptr<Slot> slot_;
    AdDeploymentSettings deployment_;
};

}  // namespace silkline
