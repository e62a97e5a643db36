/*
 * One coroutine takes the mode through the hub's three start flags, placing the vehicle and
 * loading the playlist at the first, starting music and countdown at the second, and marking the
 * run as started after the third. FastRestart repeats the placing, shuffling and music start
 * without the flags or the countdown. The hub reference found at the start is shared with
 * PlaceHelicopter.
 */
#include "game/modes/free_flight_controller.h"

#include "engine/core/app.h"
#include "game/common/scene_hub.h"
#include "game/modes/mode_scene.h"
#include "game/shell/music_controller.h"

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
    // The cast is repeated on each use, so a hub that goes away during a wait reads as null
    // instead of leaving a stale pointer.
    auto scene = [this] { return dynamic_cast<IModeScene*>(sceneController.Get()); };
    if (!scene()) {
        Log::Error("FreeFlightController: no SceneController_game on \"SceneController\"");
        co_return;
    }
    // A lost hub also ends the wait, which is why each wait is followed by a null test before the
    // hub is used.
    co_await Until([&scene] { return !scene() || scene()->Start0(); });
    if (!scene()) co_return;
    PlaceHelicopter();
    SetupMusic();
    co_await Until([&scene] { return !scene() || scene()->Start1(); });
    if (!scene()) co_return;
    if (MusicController* music = GetApp().FindObjectOfType<MusicController>()) music->StartMusic(0);
    // Start2 follows this countdown, so the last wait must come after it.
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

void FreeFlightController::SetupMusic() {
    MusicController* music = GetApp().FindObjectOfType<MusicController>();
    if (!music) return;
    music->SetupTrackList(backgroundMusic, music_wait_time);
    music->in_game_menu_music = 0;
    music->RandomizeBuiltinArray(music->actual_inGame_playlist);
}

Routine FreeFlightController::FastRestart() {
    ++fastRestarts_;
    PlaceHelicopter();
    if (MusicController* music = GetApp().FindObjectOfType<MusicController>())
        music->RandomizeBuiltinArray(music->actual_inGame_playlist);
    co_await Wait(0.3);
    // The player is looked up again because the one found before the wait may be gone by now.
    if (MusicController* music = GetApp().FindObjectOfType<MusicController>()) music->StartMusic(0);
}

}  // namespace pw
