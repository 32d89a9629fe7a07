#include "scenes/ads/AdsContent.h"

#include <memory>
#include <string>
#include <utility>

#include "platform/ads/AdService.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TouchArea.h"
#include "scenes/shared/SceneContent.h"

namespace silkline {

SimulatedAdNetwork::Settings GameAdNetworkSettings(const AdDeploymentSettings& deployment) {
    SimulatedAdNetwork::Settings settings;
    settings.initialisationSeconds = 0.3;
    settings.fillRate = deployment.IsTestMode() ? 1.0f : 0.9f;
    settings.loadLatencySeconds = 0.4;
    settings.loadLatencyJitterSeconds = 0.8;
    settings.videoSeconds = 15.0;
    settings.interstitialSeconds = 5.0;
    settings.closeDelaySeconds = 0.5;
    settings.bannerRefreshSeconds = 30.0;
    return settings;
}

void InstallAdNetwork(Runtime& runtime, AdDeploymentSettings deployment) {
    AdService& service = AdService::Of(runtime);
    service.SetNetwork(std::make_unique<SimulatedAdNetwork>(GameAdNetworkSettings(deployment)));
    if (deployment.IsTestMode()) {
        Log::Info("Ads: no SDK key is configured; the ad network shows test ads");
    }
    service.SetDeployment(std::move(deployment));
}

AdsContent BuildAdsContent(Runtime& runtime) {
    const AdDeploymentSettings& deployment = AdService::Of(runtime).Deployment();
    AdsContent content;

    SceneObject& ads = runtime.CreateObject("AdsManager");
    AdsManager& facade = ads.Add<AdsManager>();
    facade.useLogging = true;
    facade.dntDestroyOnLoad = true;
    facade.useNormalBanner = true;
    facade.useInterstitialBanner = true;
    facade.useRewardBasedVideo = true;
    facade.timeBetweenIntBanner = 60.0f;
    // The key stays with the provider alone: nothing reads the facade's copy.
    facade.SetKeys(deployment.bannerId, deployment.interstitialId, deployment.rewardedId, "");
    AppLovinMediationManager& provider = ads.Add<AppLovinMediationManager>();
    content.ads = Ref<SceneObject>(ads);
    content.facade = Ref<AdsManager>(facade);
    content.provider = Ref<AppLovinMediationManager>(provider);

    // Top left of the portrait canvas (1080 x 1920 around its centre), clear of the banner.
    SceneObject& button = runtime.CreateObject("NoAdsButton");
    button.SetLocalPosition(Vector3(-400.0f, 880.0f, 0.0f));
    Sprite& sprite = button.Add<Sprite>();
    sprite.image = "button_no_ads";
    sprite.width = 220.0f;
    sprite.height = 90.0f;
    TouchArea& area = button.Add<TouchArea>();
    area.width = 220.0f;
    area.height = 90.0f;
    button.Add<Button>().onClick.Subscribe(Handler<>::Function(&AdsManager::DisableAds));
    SceneObject& caption = runtime.CreateObject("Caption", &button);
    Label& label = caption.Add<Label>();
    label.text = "No ads";
    label.fontSize = 32.0f;
    content.noAdsButton = Ref<SceneObject>(button);
    // Kept on the control, which belongs to the scene: the facade's object is shared by every
    // load of the scene, or is a copy that destroys itself when an earlier facade survived.
    button.Add<SceneContent<AdsContent>>().content = content;
    return content;
}

}  // namespace silkline
