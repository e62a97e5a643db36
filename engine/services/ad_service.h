// A simulated interstitial-ad network (see services.h). Outcomes are scripted; without a script a
// load succeeds after 0.5 s and a shown ad closes after 2 s, both in real time through Update().
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>

namespace pw {

class AdService {
public:
    static constexpr float DefaultLoadSeconds = 0.5f;
    static constexpr float DefaultShowSeconds = 2.0f;

    // Event callbacks; each may be left empty.
    std::function<void()> onLoaded;
    std::function<void(std::string error)> onFailed;
    std::function<void()> onOpened;
    std::function<void()> onClosed;

    // An empty app id is refused (error line); the service stays uninitialised.
    void Initialize(std::string appId);
    bool IsInitialized() const { return initialized_; }

    // Starts loading an interstitial for the unit, dropping any loaded or loading one (a showing
    // ad is not touched). Before Initialize, or with an empty unit id, the load fails: an error
    // line now, and onFailed at the next Update (so a handler that retries at once cannot recurse).
    void Load(std::string unitId);
    bool IsLoaded() const { return loaded_; }
    bool IsLoading() const { return loading_; }
    bool IsShowing() const { return showing_; }
    const std::string& UnitId() const { return unitId_; }

    // Shows the loaded ad: mutes (hook true), then onOpened. False and nothing happens when no ad
    // is loaded or one is showing already.
    bool Show();
    // Closes a showing ad now, as if its time had run out.
    void Close();

    // Advances a pending load and a showing ad by real seconds.
    void Update(float realDeltaSeconds);

    // Called with true when an ad starts showing and false when it closes, and by
    // SetApplicationMuted.
    void SetMuteHook(std::function<void(bool muted)> hook) { muteHook_ = std::move(hook); }
    // Mutes or unmutes the application (the game asks before and after an ad shows).
    void SetApplicationMuted(bool muted);
    bool ApplicationMuted() const { return muted_; }

    // The banner: made, shown and hidden by the game; the simulation only keeps its state.
    void ShowBanner(std::string unitId);
    void HideBanner() { bannerShown_ = false; }
    bool BannerShown() const { return bannerShown_; }

    // Scripts the outcome of the next Load (queued: one entry per Load, in order).
    void ScriptNextLoad(bool succeeds, float delaySeconds = 0, std::string error = "");
    // How long every following shown ad stays open, in real seconds.
    void ScriptShowDuration(float seconds);

    int LoadCount() const { return loadCount_; }
    int ShowCount() const { return showCount_; }

private:
    struct LoadScript {
        bool succeeds = true;
        float delaySeconds = DefaultLoadSeconds;
        std::string error;
    };
    void FinishClose();

    std::function<void(bool)> muteHook_;
    std::deque<LoadScript> scripts_;
    LoadScript pending_;
    std::string appId_;
    std::string unitId_;
    float loadLeftSeconds_ = 0;
    float showLeftSeconds_ = 0;
    float showSeconds_ = DefaultShowSeconds;
    int loadCount_ = 0;
    int showCount_ = 0;
    bool initialized_ = false;
    bool loading_ = false;
    bool loaded_ = false;
    bool showing_ = false;
    bool muted_ = false;
    bool bannerShown_ = false;
};

}  // namespace pw
