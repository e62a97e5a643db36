// AdController: the persistent interstitial-ad controller (optional: a scene may have none, so
// callers go through Instance() and test it). It keeps one interstitial loading or loaded through
// the engine's ad service. ShowInterstitialAd shows a loaded one over a copy of the "LoadingAdBG"
// backdrop: 3 s of real time (it runs while the game is paused), the application muted, a frame,
// the backdrop's text emptied, the event "showInterstitial", the ad, 1 s, then the backdrop goes.
// The application stays muted until the ad service reports the ad closed.
//
// Sharp edges: a failed load is tried again at the next frame, never from inside the failure
// (a service that fails at once would otherwise recurse without end). While a show is pending,
// further requests are ignored (each would leave a backdrop behind). A show whose ad is gone by
// the end of the wait neither mutes nor shows, and removes its backdrop. A second controller
// (the menu scene loaded again) removes its own object: the first one is kept across scenes.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class AdService;

class AdController final : public Behaviour {
public:
    // Settings (the controller's template).
    std::string appId;
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;

    // ---- run-time ----
    bool areInterstitialsReady = false;
    bool disabled = false;
    Ref<GameObject> adBG;  // the backdrop of the pending show

    static void Reflect(TypeBuilder<AdController>& t) {
        PW_FIELD(t, appId);
        PW_FIELD(t, bannerAdUnitId);
        PW_FIELD(t, interstitialAdUnitId);
    }

    // The single instance of the current App, or null.
    static AdController* Instance();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    bool AreInterstitialsReady();
    bool Disabled() const { return disabled; }

    void InitAds();
    void LoadInterstitialAd();
    void ShowInterstitialAd(bool force);
    void ShowBannerAd();
    void Disable();

    // The ad service's events.
    void HandleInterstitialLoaded();
    void HandleOnAdFailedToLoad(const std::string& message);
    void LoadNextInterstitial();

    bool ShowPending() const { return showPending_; }

private:
    Routine ShowRoutine();
    AdService* Ads();
    bool retryLoad_ = false;
    bool showPending_ = false;
    bool subscribed_ = false;
};

}  // namespace pw
