/*
 * Keeps one match controller alive across scenes and attaches it to each game scene that loads.
 * Awake publishes the object and hooks the scene-loaded event; a load that finds an IMatchScene
 * hub starts GameSceneSetup, which hands the controller to the scene and finishes once the scene
 * has started. OnDestroy unhooks the event again.
 */
#include "game/multiplayer/multiplayer_network_controller.h"

#include "engine/core/app.h"
#include "game/common/scene_hub.h"
#include "game/multiplayer/match_scene.h"
#include "game/shell/persistance_controller.h"

namespace pw {

MultiplayerNetworkController* MultiplayerNetworkController::Instance() { return InstanceOf<MultiplayerNetworkController>(); }

void MultiplayerNetworkController::Awake() {
    GetApp().Instances().Set(this);
    GetApp().DontDestroyOnLoad(GetTransform().Root().GetGameObject());
    // The callback holds a Ref instead of a bare this, so a call after the controller is gone does
    // nothing.
    Ref<MultiplayerNetworkController> self(this);
    listener_ = GetApp().AddSceneLoadedListener([self](const std::string&) {
        if (self && FindSceneHub<IMatchScene>(self->GetApp())) self->StartCoroutine(self->GameSceneSetup());
    });
}

void MultiplayerNetworkController::OnDestroy() {
    if (listener_) GetApp().RemoveSceneLoadedListener(listener_);
    listener_ = 0;
}

Routine MultiplayerNetworkController::GameSceneSetup() {
    scene_ = FindSceneHubComponent<IMatchScene>(GetApp());
    // Looked up afresh at each use, because the scene can be unloaded while the coroutine is
    // suspended.
    auto scene = [this] { return dynamic_cast<IMatchScene*>(scene_.Get()); };
    if (!scene()) co_return;
    scene()->SetMultiplayerController(this);
    // A vanished scene ends the wait as well; the check below then tells the two cases apart.
    co_await Until([&scene] { return !scene() || scene()->Start0(); });
    if (!scene()) co_return;
    if (auto* persis = GetApp().Instances().Get<PersistanceController>().Get()) matchId_ = persis->gc_match_id;
    if (!general_lock) scene()->SetMultiplayerOn(true);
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
