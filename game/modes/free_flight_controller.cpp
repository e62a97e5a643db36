#include "game/modes/free_flight_controller.h"

#include "engine/core/app.h"
#include "game/common/scene_hub.h"
#include "game/modes/mode_scene.h"

namespace pw {

void FreeFlightController::Reflect(TypeBuilder<FreeFlightController>& t) {
    PW_FIELD(t, saveName);
    PW_FIELD(t, start_pos);
    PW_FIELD(t, backgroundMusic);
    PW_FIELD(t, music_wait_time);
    PW_MESSAGE(t, FastRestart);
}

void FreeFlightController::Start() { StartCoroutine(SceneStart()); }

Routine FreeFlightController::SceneStart() {
    sceneController = FindSceneHubComponent<IModeScene>(GetApp());
    auto scene = [this] { return dynamic_cast<IModeScene*>(sceneController.Get()); };
    if (!scene()) {
        Log::Error("FreeFlightController: no SceneController_game on \"SceneController\"");
        co_return;
    }
    co_await Until([&scene] { return !scene() || scene()->Start0(); });
    if (!scene()) co_return;
    PlaceHelicopter();
    co_await Until([&scene] { return !scene() || scene()->Start1(); });
    if (!scene()) co_return;
    scene()->StartCountdown(4);
    co_await Until([&scene] { return !scene() || scene()->Start2(); });
    runStarted_ = true;
}

void FreeFlightController::PlaceHelicopter() {
    auto* scene = dynamic_cast<IModeScene*>(sceneController.Get());
    // A helicopter starts on the map's helicopter start position, not on the runway.
    if (scene && scene->HeliScript())
        sceneController->GetGameObject().SendMessage("SetupStartPosition", start_pos, MessageRequire::Required);
}

Routine FreeFlightController::FastRestart() {
    ++fastRestarts_;
    PlaceHelicopter();
    co_await Wait(0.3);
}

}  // namespace pw
