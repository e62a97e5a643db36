/*
 * Simulates interstitial ads with two countdowns, one for loading and one for showing, which move
 * only in Update. Load picks an outcome and starts the first countdown; Show spends the loaded ad
 * and starts the second. Callbacks run inside Show, Close and Update after the state has been
 * changed, so a handler may call back into the service.
 */
#include "engine/services/ad_service.h"

#include "engine/core/log.h"

namespace pw {

void AdService::Initialize(std::string appId) {
    if (appId.empty()) {
        Log::Error("Ads: Initialize with an empty application id");
        return;
    }
    appId_ = std::move(appId);
    initialized_ = true;
}

void AdService::Load(std::string unitId) {
    // Also serves as a mark of which load is current: Update compares it to notice a load started
    // by a callback.
    ++loadCount_;
    loaded_ = false;
    loading_ = true;
    unitId_ = std::move(unitId);
    if (!initialized_ || unitId_.empty()) {
        // A refused load becomes a pending failure with no delay, so it takes the same path
        // through Update as any other. It uses up no scripted outcome.
        std::string error = !initialized_ ? "ad service not initialized" : "empty ad unit id";
        Log::Error("Ads: load failed: " + error);
        pending_ = LoadScript{false, 0.0f, std::move(error)};
    } else if (!scripts_.empty()) {
        pending_ = std::move(scripts_.front());
        scripts_.pop_front();
    } else {
        pending_ = LoadScript{};
    }
    loadLeftSeconds_ = pending_.delaySeconds;
}

bool AdService::Show() {
    if (!loaded_ || showing_) return false;
    // The ad is spent before the hook and onOpened run, so a handler can already call Load for the
    // next one, or Close this one.
    loaded_ = false;
    showing_ = true;
    ++showCount_;
    showLeftSeconds_ = showSeconds_;
    SetApplicationMuted(true);
    if (auto fn = onOpened) fn();
    return true;
}

void AdService::Close() {
    if (showing_) FinishClose();
}

void AdService::FinishClose() {
    showing_ = false;
    showLeftSeconds_ = 0;
    SetApplicationMuted(false);
    if (auto fn = onClosed) fn();
}

void AdService::SetApplicationMuted(bool muted) {
    muted_ = muted;
    if (muteHook_) muteHook_(muted);
}

void AdService::ShowBanner(std::string unitId) {
    if (unitId.empty()) {
        Log::Error("Ads: a banner needs an ad unit id");
        return;
    }
    bannerShown_ = true;
}

void AdService::Update(float realDeltaSeconds) {
    if (!(realDeltaSeconds >= 0)) realDeltaSeconds = 0;  // NaN and negative steps do not run time back
    // Callbacks are copied before the call: a handler may replace itself, or call Load or Show.
    // A load or show started by a callback during this update starts counting at the next one.
    const int loadsBefore = loadCount_;
    // The show is advanced before the load, so an ad shown from onLoaded is not charged for this
    // step.
    if (showing_) {
        showLeftSeconds_ -= realDeltaSeconds;
        if (showLeftSeconds_ <= 0) FinishClose();
    }
    if (loading_ && loadCount_ == loadsBefore) {
        loadLeftSeconds_ -= realDeltaSeconds;
        // With the default 0.5 s, two updates of 0.3 s leave 0.2 and then -0.1, which ends the
        // load; the overshoot is dropped.
        if (loadLeftSeconds_ <= 0) {
            loading_ = false;
            // Moved out first because a handler that calls Load writes a new pending_.
            LoadScript done = std::move(pending_);
            pending_ = LoadScript{};
            if (done.succeeds) {
                loaded_ = true;
                if (auto fn = onLoaded) fn();
            } else {
                std::string error = done.error.empty() ? std::string("no ad available") : done.error;
                if (auto fn = onFailed) fn(error);
            }
        }
    }
}

void AdService::ScriptNextLoad(bool succeeds, float delaySeconds, std::string error) {
    // Written as a negated test so that NaN becomes 0 as well.
    if (!(delaySeconds >= 0)) delaySeconds = 0;
    scripts_.push_back(LoadScript{succeeds, delaySeconds, std::move(error)});
}

// Read when Show starts a countdown, so an ad already showing keeps its time.
void AdService::ScriptShowDuration(float seconds) { showSeconds_ = (seconds >= 0) ? seconds : 0; }

}  // namespace pw
