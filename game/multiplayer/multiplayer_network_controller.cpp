#include "game/multiplayer/multiplayer_network_controller.h"

#include "engine/core/app.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/shell/persistance_controller.h"

namespace pw {

MultiplayerNetworkController* MultiplayerNetworkController::Instance() { return InstanceOf<MultiplayerNetworkController>(); }

void MultiplayerNetworkController::Awake() {
    GetApp().Instances().Set(this);
    GetApp().DontDestroyOnLoad(GetTransform().Root().GetGameObject());
    Ref<MultiplayerNetworkController> self(this);
    listener_ = GetApp().AddSceneLoadedListener([self](const std::string&) {
        if (self && self->GetApp().FindObjectOfType<SceneController_game>()) self->StartCoroutine(self->GameSceneSetup());
    });
}

void MultiplayerNetworkController::OnDestroy() {
    if (listener_) GetApp().RemoveSceneLoadedListener(listener_);
    listener_ = 0;
}

Routine MultiplayerNetworkController::GameSceneSetup() {
    scene_ = GetApp().FindObjectOfType<SceneController_game>();
    if (!scene_) co_return;
    scene_->multiplayerController = this;
    co_await Until([this] { return !scene_ || scene_->start0; });
    if (!scene_) co_return;
    SceneController_game* scene = scene_.Get();
    if (auto* persis = GetApp().Instances().Get<PersistanceController>().Get()) matchId_ = persis->gc_match_id;
    if (!general_lock) scene->multiplayerOn = true;
}

void MultiplayerNetworkController::DeAssignReferences() {}

void MultiplayerNetworkController::DisconnectFromMatchHard() {
    gameRunning_ = false;
    beenInvited = false;
    gameController = nullptr;
    StopAllCoroutines();
}

void MultiplayerNetworkController::SendReliableData(const std::string& str) {
    Log::Info("MultiplayerNetworkController.SendReliableData: " + str);
    // The platform's match service is unavailable here: nothing leaves the device.
}

}  // namespace pw
