// ServicesSystem: the App's platform services in one place, driven by the frame: the HTTP
// client and the leaderboards are polled once per frame, the ad service advances in real time,
// and the match and peer services are polled. The match and peer services can be replaced (a loopback pair in tests).
#pragma once

#include <functional>
#include <memory>

#include "engine/core/app.h"
#include "engine/net/http_client.h"
#include "engine/net/byte_socket.h"
#include "engine/services/services.h"

namespace pw {

class ServicesSystem final : public AppSystem {
public:
    explicit ServicesSystem(App& app);

    HttpClient& Http() { return http_; }
    AnalyticsService& Analytics() { return analytics_; }
    AdService& Ads() { return ads_; }
    DeviceService& Device() { return device_; }
    LeaderboardService& Leaderboards() { return leaderboards_; }
    MatchService& Match() { return *match_; }
    PeerService& Peers() { return *peers_; }
    VrRuntime& Vr() { return vr_; }
    void SetMatchService(std::unique_ptr<MatchService> m) { match_ = std::move(m); }
    void SetPeerService(std::unique_ptr<PeerService> p) { peers_ = std::move(p); }
    // Called with true while an ad shows (the audio system mutes the application).
    void SetApplicationMuteHook(std::function<void(bool)> hook) { muteHook_ = std::move(hook); }

    void OnFrameBegin() override;
    void OnPresent() override;

    static ServicesSystem* Of(App& app) { return app.GetSystem<ServicesSystem>(); }

private:
    App& app_;
    HttpClient http_;
    AnalyticsService analytics_;
    AdService ads_;
    DeviceService device_;
    LeaderboardService leaderboards_;
    std::unique_ptr<MatchService> match_;
    std::unique_ptr<PeerService> peers_;
    VrRuntime vr_;
    std::function<void(bool)> muteHook_;
};

void RegisterServices(App& app);

}  // namespace pw
