/*
 * Takes one interstitial at a time through load, show, close and reload. Awake settles which
 * controller survives and starts the first load; the service's callbacks then set the ready flag,
 * leave a retry for Update or begin the next load after a close. ShowInterstitialAd makes the
 * checks and puts up the backdrop, and ShowRoutine does the timed part. showPending_ links the two
 * and holds off a second show until the routine ends.
 */
#include "game/services/ad_controller.h"

#include "engine/core/app.h"
#include "engine/render/text_mesh.h"
#include "engine/services/services_system.h"
#include "game/common/vr_helper.h"
#include "game/services/analytics_controller.h"

namespace pw {

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

AdController* AdController::Instance() { return InstanceOf<AdController>(); }

AdService* AdController::Ads() {
    auto* services = ServicesSystem::Of(GetApp());
    return services ? &services->Ads() : nullptr;
}

void AdController::Awake() {
    // In VR just this component goes and its object stays, while a duplicate below takes its whole
    // object with it.
    if (VRHelper::IsVR(GetApp())) {
        GetApp().Destroy(this);
        return;
    }
    AdController* kept = Instance();
    if (kept && kept != this) {
        Log::Info("AdController: one is kept across scenes already; this copy is removed");
        GetApp().Destroy(&GetGameObject());
        return;
    }
    // Published after the duplicate check, so a second copy cannot replace the kept one.
    GetApp().Instances().Set(this);
    GetApp().DontDestroyOnLoad(GetGameObject().GetTransform().Root().GetGameObject());
    InitAds();
}

void AdController::OnDestroy() {
    if (adBG) GetApp().Destroy(adBG.Get());
    // Only a controller that installed the callbacks clears them. A copy removed in Awake never
    // subscribed, and clearing them there would cut off the kept controller.
    AdService* ads = subscribed_ ? Ads() : nullptr;
    if (!ads) return;
    ads->onLoaded = nullptr;
    ads->onFailed = nullptr;
    ads->onClosed = nullptr;
    // A show cut off half-way may have muted the application, and the onClosed handler that would
    // lift the mute has just been removed.
    if (showPending_) ads->SetApplicationMuted(false);
}

void AdController::InitAds() {
    AdService* ads = Ads();
    if (!ads) {
        Log::Error("AdController: no ad service; ads stay off");
        return;
    }
    ads->Initialize(appId);
    LoadInterstitialAd();
}

void AdController::LoadInterstitialAd() {
    AdService* ads = Ads();
    if (!ads) return;
    // The service drops the current interstitial when it loads a new one.
    Ref<AdController> self(this);
    ads->onLoaded = [self] {
        if (self) self->HandleInterstitialLoaded();
    };
    ads->onFailed = [self](const std::string& error) {
        if (self) self->HandleOnAdFailedToLoad(error);
    };
    ads->onClosed = [self] {
        if (self) self->LoadNextInterstitial();
    };
    subscribed_ = true;
    // Cleared before Load, like the handlers are set before it: a service that answers inside the
    // call sets the flag, and clearing it afterwards would lose that answer.
    areInterstitialsReady = false;
    ads->Load(interstitialAdUnitId);
}

void AdController::Update() {
    if (!retryLoad_) return;
    // Cleared before the load, because a load that fails inside the call sets it again for the
    // next frame.
    retryLoad_ = false;
    LoadInterstitialAd();
}

void AdController::HandleInterstitialLoaded() {
    areInterstitialsReady = true;
    Log::Warning("Interstitial loaded!");
}

void AdController::HandleOnAdFailedToLoad(const std::string& message) {
    Log::Error("-------------------------- Interstitial load failed! --------------------------");
    Log::Error(message);
    Log::Error("-------------------------------------------------------------------------------");
    // Not from here: a service that fails inside Load would call back into this at once.
    retryLoad_ = true;
}

void AdController::LoadNextInterstitial() {
    areInterstitialsReady = false;
    // Lifts the mute that ShowRoutine set before the ad was shown.
    if (AdService* ads = Ads()) ads->SetApplicationMuted(false);
    LoadInterstitialAd();
    Log::Warning("Load next interstitial");
}

bool AdController::AreInterstitialsReady() {
    AdService* ads = Ads();
    // Either source is enough here; ShowRoutine asks the service itself again after its wait.
    return areInterstitialsReady || (ads && ads->IsLoaded());
}

void AdController::ShowInterstitialAd(bool force) {
    const bool ready = AreInterstitialsReady();
    Log::Warning(std::string("ShowInterstitialAd: ") + TrueFalse(!disabled) + " : " + TrueFalse(ready));
    // force overrides only the disabled setting; the ready and pending checks below still apply.
    if (disabled && !force) return;
    if (!ready) return;
    if (showPending_) {
        Log::Info("ShowInterstitialAd: a show is pending already; this request is ignored");
        return;
    }
    App& app = GetApp();
    GameObject* tpl = app.GetResources().Load<GameObject>("LoadingAdBG");
    adBG = tpl ? Ref<GameObject>(app.Instantiate(*tpl)) : Ref<GameObject>();
    if (!tpl) Log::Error("AdController: no resource LoadingAdBG; the ad shows without a backdrop");
    showPending_ = true;
    StartCoroutine(ShowRoutine());
}

Routine AdController::ShowRoutine() {
    App& app = GetApp();
    co_await WaitReal(3.0);
    AdService* ads = Ads();
    bool shown = false;
    if (ads && ads->IsLoaded()) {
        ads->SetApplicationMuted(true);
        co_await NextFrame();
        // Fetched again, since the service may have gone while the routine was suspended.
        ads = Ads();
        if (adBG) {
            if (auto* ui = adBG->GetComponentInChildren<UIText>(true)) ui->text.clear();
            if (auto* mesh = adBG->GetComponentInChildren<TextMesh>(true)) mesh->text.clear();
        }
        AnalyticsController::SendEvent(app, "showInterstitial", {}, false);
        shown = ads && ads->Show();
        // Gone during the frame: nothing shows, so nothing may stay muted.
        if (!shown && ads) ads->SetApplicationMuted(false);
    }
    if (!shown) {
        Log::Warning("ShowInterstitialAd: the interstitial is no longer loaded; nothing is shown");
    } else {
        co_await WaitReal(1.0);
    }
    // Both outcomes end here, so the backdrop is removed and the next request is let in whether or
    // not an ad was shown.
    if (adBG) app.Destroy(adBG.Get());
    adBG = Ref<GameObject>();
    showPending_ = false;
}

void AdController::ShowBannerAd() {
    if (disabled) return;
    AdService* ads = Ads();
    if (!ads) return;
    Log::Error("Need to load like interstitial here...");
    ads->ShowBanner(bannerAdUnitId);
}

void AdController::Disable() {
    disabled = true;
    if (AdService* ads = Ads(); ads && ads->BannerShown()) ads->HideBanner();
}

}  // namespace pw
