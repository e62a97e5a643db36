/*
 * Advances the services at two points of the App's frame: polling at its begin, ads at present.
 */
#include "engine/services/services_system.h"

namespace pw {

ServicesSystem::ServicesSystem(App& app)
    : app_(app), match_(std::make_unique<MatchService>()), peers_(std::make_unique<PeerService>()) {
    // muteHook_ is read at each call, so it can be set after construction.
    ads_.SetMuteHook([this](bool muted) {
        if (muteHook_) muteHook_(muted);
    });
}

void ServicesSystem::OnFrameBegin() {
    http_.Poll();
    leaderboards_.Poll();
    match_->Poll();
    peers_->Poll();
}

void ServicesSystem::OnPresent() { ads_.Update(app_.GetTime().unscaledDeltaTime); }

void RegisterServices(App& app) {
    if (app.GetSystem<ServicesSystem>()) return;
    app.AddSystem(std::make_unique<ServicesSystem>(app));
}

}  // namespace pw
