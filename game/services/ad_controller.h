// AdController: the persistent interstitial-ad controller (optional: a scene may have none, so
// callers go through Instance() and test it). ShowInterstitialAd shows a loaded ad over a copy of
// the "LoadingAdBG" backdrop: 3 s of real time muted, the event "showInterstitial", the ad, 1 s,
// then the backdrop goes.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class AdController final : public Behaviour {
public:
    bool adsEnabled = true;        // the service state; off: only forced shows
    std::string unitId = "interstitial";

    static void Reflect(TypeBuilder<AdController>& t) {
        PW_FIELD(t, adsEnabled);
        PW_FIELD(t, unitId);
    }

    // The single instance of the current App, or null.
    static AdController* Instance();

    void Awake() override;
    void ShowInterstitialAd(bool force);
    bool Showing() const { return showing_; }

private:
    Routine ShowSequence();
    bool showing_ = false;
};

}  // namespace pw
