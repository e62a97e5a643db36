#include "game/modes/game_mode_controller.h"

#include "engine/core/app.h"
#include "game/game_scene/scene_controller_game.h"

namespace pw {

void GameModeController::GameMode::Reflect(TypeBuilder<GameMode>& t) {
    PW_FIELD(t, game_mode_name);
    PW_FIELD(t, descritpion);
    PW_FIELD(t, info_panel_type);
    PW_FIELD(t, score_bar);
    PW_FIELD(t, combat_mode);
    PW_FIELD(t, game_type);
    PW_FIELD(t, requires_arrow);
    PW_FIELD(t, firefighter_mode);
    PW_FIELD(t, race_mode);
    PW_FIELD(t, coin_frenzy_mode);
    PW_FIELD(t, supported_maps);
}

void FreeFlightController::Reflect(TypeBuilder<FreeFlightController>& t) {
    PW_FIELD(t, saveName);
    PW_FIELD(t, start_pos);
    PW_FIELD(t, backgroundMusic);
    PW_FIELD(t, music_wait_time);
    PW_MESSAGE(t, FastRestart);
}

void FreeFlightController::Start() { StartCoroutine(SceneStart()); }

Routine FreeFlightController::SceneStart() {
    if (GameObject* sc = GetApp().Find("SceneController")) sceneController = sc->GetComponent<SceneController_game>();
    if (!sceneController) {
        Log::Error("FreeFlightController: no SceneController_game on \"SceneController\"");
        co_return;
    }
    co_await Until([this] { return !sceneController || sceneController->start1; });
    if (!sceneController) co_return;
    sceneController->StartCountdown(4);
    co_await Until([this] { return !sceneController || sceneController->start2; });
    runStarted_ = true;
}

Routine FreeFlightController::FastRestart() {
    ++fastRestarts_;
    co_await Wait(0.3);
}

}  // namespace pw
