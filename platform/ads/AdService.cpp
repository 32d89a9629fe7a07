/*
 * Ties one ad network to a runtime. The constructor installs a simulated network and registers a
 * pump that advances and delivers whichever network the slot holds at that moment, so SetNetwork
 * needs no new registration.
 */
#include "platform/ads/AdService.h"

#include "platform/ads/ScriptedAdNetwork.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/ExceptionText.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"

namespace silkline {

AdService::AdService(Runtime& runtime) : slot_(std::make_shared<Slot>()) {
    slot_->network = std::make_shared<SimulatedAdNetwork>();
    // The pump holds the slot weakly: once the service is gone, lock gives null and the pump does
    // nothing.
    std::weak_ptr<Slot> weak = slot_;
    runtime.AddPump([weak, &runtime] {
        std::shared_ptr<Slot> slot = weak.lock();
        if (!slot) return;
        // Held for the delivery, so that a handler replacing the network cannot pull it away.
        std::shared_ptr<AdNetwork> network = slot->network;
        // A network whose clock fails still hands over what it has already queued.
        try {
            network->Advance(runtime.UnscaledElapsed());
        } catch (...) {
            Log::Error("The ad network's clock failed: " + ExceptionText(std::current_exception()));
        }
        network->DeliverQueued();
    });
}

AdService::~AdService() = default;

AdService& AdService::Current() {
    return Of(Runtime::Current());
}

AdService& AdService::Of(Runtime& runtime) {
    if (AdService* found = runtime.FindService<AdService>()) return *found;
    return runtime.SetService(std::make_unique<AdService>(runtime));
}

void AdService::SetNetwork(std::unique_ptr<AdNetwork> network) {
    if (!network) return;
    // The old network goes away here together with its undelivered events, unless a delivery under
    // way still holds it; that delivery finishes its batch first.
    slot_->network = std::shared_ptr<AdNetwork>(std::move(network));
}

SimulatedAdNetwork* AdService::Simulated() const {
    return dynamic_cast<SimulatedAdNetwork*>(slot_->network.get());
}

ScriptedAdNetwork* AdService::Scripted() const {
    return dynamic_cast<ScriptedAdNetwork*>(slot_->network.get());
}

}  // namespace silkline
