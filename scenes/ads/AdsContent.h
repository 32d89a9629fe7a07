#pragma once

#include "game/ads/AdsManager.h"
#include "game/ads/AppLovinMediationManager.h"
#include "platform/ads/AdDeploymentSettings.h"
#include "platform/ads/SimulatedAdNetwork.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace silkline {

class Runtime;

// The advertising part of "game 1", for the scene's builder, the autoplay and tests; the latest
// build's is SceneContent<AdsContent>::Find(runtime).
struct AdsContent {
    // The facade's object as this build placed it, a root that outlives scene loads, with the
    // provider beside it. When a facade from an earlier load survived, this copy destroys itself
    // as it is created and these read empty: the live facade is AdsManager::Instance.
    Ref<SceneObject> ads;
    Ref<AdsManager> facade;
    Ref<AppLovinMediationManager> provider;
    // The player's "no ads" control; it belongs to the scene.
    Ref<SceneObject> noAdsButton;
};

// How the game's simulated network behaves for a deployment: test ads always fill; with a key it
// acts like a live network, which now and then has no ad to offer.
SimulatedAdNetwork::Settings GameAdNetworkSettings(const AdDeploymentSettings& deployment);

// Gives the runtime the game's ad network: the deployment settings and a simulated network made
// for them. Call it once at start-up, before the first scene; hosts usually pass
// AdDeploymentSettings::LoadFromSystem(). Without it the runtime keeps its test-mode default.
void InstallAdNetwork(Runtime& runtime, AdDeploymentSettings deployment);

// Builds the ads facade (kept across scene loads, the first copy winning) with the mediation
// provider beside it, set up from the runtime's deployment settings, and the "no ads" control.
// Call it from the scene builder before the economy, which reads the facade as it is created.
AdsContent BuildAdsContent(Runtime& runtime);

}  // namespace silkline
