#include "game/services/ad_controller.h"

#include "engine/core/app.h"
#include "engine/services/services_system.h"
#include "game/services/analytics_controller.h"

namespace pw {

AdController* AdController::Instance() { return InstanceOf<AdController>(); }

void AdController::Awake() {
    GetApp().Instances().Set(this);
    GetApp().DontDestroyOnLoad(GetGameObject().GetTransform().Root().GetGameObject());
}

void AdController::ShowInterstitialAd(bool force) {
    auto* services = ServicesSystem::Of(GetApp());
    bool loaded = services && services->Ads().IsLoaded();
    Log::Info(std::string("AdController: enabled = ") + (adsEnabled ? "true" : "false") +
              ", loaded = " + (loaded ? "true" : "false") + ", force = " + (force ? "true" : "false"));
    if (!adsEnabled && !force) return;
    if (!loaded || showing_) return;
    StartCoroutine(ShowSequence());
}

Routine AdController::ShowSequence() {
    showing_ = true;
    App& app = GetApp();
    Ref<GameObject> backdrop;
    if (auto* tpl = app.GetResources().Load<GameObject>("LoadingAdBG")) backdrop = app.Instantiate(*tpl);
    auto* services = ServicesSystem::Of(app);
    co_await WaitReal(3.0);
    co_await NextFrame();
    AnalyticsController::SendEvent(app, "showInterstitial", {}, false);
    if (services) services->Ads().Show();
    co_await WaitReal(1.0);
    if (backdrop) app.Destroy(backdrop.Get());
    showing_ = false;
}

}  // namespace pw
