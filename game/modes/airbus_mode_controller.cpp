/*
 * Runs a timed flight along a list of strips as a set of coroutines. SceneStart sets the mode up
 * in step with the scene hub's start stages and ends in GameStart, which picks the first
 * destination and starts the clocks. From then on Landed drives NextAirstrip, which either moves
 * next_airstrip and next_airstrip_id on together or starts Finished. Finished, TimeEnd and Crash
 * first claim the shared latch `end`, which Landed also reads, so the first claim closes the
 * route. Code that resumes after a wait looks the hub up again through Hub(), as it may be gone by
 * then.
 */
#include "game/modes/airbus_mode_controller.h"

#include <charconv>

#include "engine/core/app.h"
#include "game/common/scene_hub.h"
#include "game/controls/input_controller.h"
#include "game/flight/plane_controller.h"
#include "game/flight/plane_smoother.h"
#include "game/hud/gui_controller.h"
#include "game/hud/main_gui.h"
#include "game/modes/level_unlock.h"
#include "game/modes/mode_scene.h"
#include "game/modes/next_track.h"
#include "game/services/submit_local_score.h"
#include "game/shell/main_audio_controller.h"
#include "game/shell/music_controller.h"
#include "game/shell/persistance_controller.h"

namespace pw {

void AirbusModeController::AirbusModeTrack::Reflect(TypeBuilder<AirbusModeTrack>& t) {
    PW_FIELD(t, tips);
    PW_FIELD(t, track_name);
    PW_FIELD(t, board_id);
    PW_FIELD(t, start_airfield);
    PW_FIELD(t, start_runway_pos);
    PW_FIELD(t, score_per_landing);
    PW_FIELD(t, start_time);
    PW_FIELD(t, airstrip_list);
}

// Run-time state such as next_airstrip is left out of the fields. The messages are the entry
// points reached by name, which is why nothing in the mode itself calls TimeEnd or Crash.
void AirbusModeController::Reflect(TypeBuilder<AirbusModeController>& t) {
    PW_FIELD(t, tracks);
    PW_FIELD(t, victory_txt);
    PW_FIELD(t, gameOver_txt);
    PW_FIELD(t, button_text_defeat);
    PW_FIELD(t, score_per_sec);
    PW_FIELD(t, debug);
    PW_FIELD(t, level);
    PW_FIELD(t, audioFiles);
    PW_FIELD(t, standarGameTime);
    PW_FIELD(t, backgroundMusic);
    PW_MESSAGE(t, Landed);
    PW_MESSAGE(t, TimeEnd);
    PW_MESSAGE(t, Crash);
    PW_MESSAGE(t, NextInfo);
    PW_MESSAGE(t, Next);
}

namespace {
const char* const kWrongAirstrip = " <<<<<<<<<<<< Wrong Airstrip >>>>>>>>>>> ";
}

// Null when the reference is empty or the component is not an IModeScene. Callers that can run
// after a wait test the result instead of keeping a pointer.
IModeScene* AirbusModeController::Hub() const { return dynamic_cast<IModeScene*>(sceneController.Get()); }

// An index outside the list yields noTrack_, whose route and tips are empty, so callers can read a
// track without checking the index first.
const AirbusModeController::AirbusModeTrack& AirbusModeController::Track() const {
    return actual_track >= 0 && actual_track < int(tracks.size()) ? tracks[size_t(actual_track)] : noTrack_;
}

void AirbusModeController::Start() { StartCoroutine(SceneStart()); }

// ---- scene-start routine ----

Routine AirbusModeController::SceneStart() {
    sceneController = FindSceneHubComponent<IModeScene>(GetApp());
    if (!Hub()) {
        Log::Error("AirbusModeController: no SceneController_game on \"SceneController\"");
        co_return;
    }
    SetupMusic();
    // The condition also holds once the hub is gone; otherwise the routine would wait forever. The
    // test after each wait then tells the two cases apart.
    co_await Until([this] { return !Hub() || Hub()->Start0(); });
    if (!Hub()) co_return;
    GuiSetup();
    MainSetup();
    // Leaving here keeps canStart false, so Landed goes on rejecting every strip and no countdown
    // is requested.
    if (tracks.empty()) co_return;
    co_await Until([this] { return !Hub() || Hub()->Start1(); });
    if (!Hub()) co_return;
    if (musicController) musicController->StartMusic(0);
    if (!Track().tips.empty()) co_await infoWindow.ShowTips(Track().tips, GetGameObject());
    if (!Hub()) co_return;
    Hub()->StartCountdown(4);
    co_await Until([this] { return !Hub() || Hub()->Start2(); });
    if (!Hub()) co_return;
    GameStart();
}

void AirbusModeController::SetupMusic() {
    musicController = GetApp().FindObjectOfType<MusicController>();
    if (!musicController) return;
    musicController->SetupTrackList(backgroundMusic);
    musicController->in_game_menu_music = 0;
    musicController->RandomizeBuiltinArray(musicController->actual_inGame_playlist);
}

void AirbusModeController::GuiSetup() {
    gameEnd_window.Setup(GetApp());
    MainGui* gui = MainGui::Instance();
    if (!gui) return;
    gui->UpdateScore(1, "TIME LEFT : ", "0");
    gui->UpdateScore(2, "TIME : ", "00 : 00 : 00");
    gui->SetupCountdownTimer(0);
    gui->SetupGameTimer(1);
}

// Needs a live hub, which it does not test itself: SceneStart checks it just before, with no wait
// in between. The strips must be set up before NextValidEntry or Valid is asked about the route.
void AirbusModeController::MainSetup() {
    IModeScene* hub = Hub();
    PersistanceController* carrier = hub->Carrier();
    actual_track = carrier && !carrier->track_saveName.empty() ? GetApp().Prefs().GetInt(carrier->track_saveName) : 0;
    if (tracks.empty()) {
        Log::Error("AirbusModeController: the mode has no tracks");
        return;
    }
    if (actual_track < 0 || actual_track >= int(tracks.size())) {
        Log::Error("AirbusModeController: stored track " + std::to_string(actual_track) + " is outside the " +
                   std::to_string(tracks.size()) + " tracks; playing track 0");
        actual_track = 0;
    }
    plane_c = dynamic_cast<PlaneController*>(hub->PlaneScript());
    if (plane_c) {
        plane_o = &plane_c->GetGameObject();
        plane_s = plane_c->planeSmoother;
        plane_s_o = plane_s ? &plane_s->GetGameObject() : nullptr;
    }
    airstripsController.Setup(GetApp());
    airstripsController.RegisterMode(GetGameObject());
    const AirbusModeTrack& track = Track();
    airstripsController.SetStartPosition(track.start_airfield, track.start_runway_pos, plane_o.Get(), true);

    const auto& route = track.airstrip_list;
    const std::string where = "AirbusModeController: track " + std::to_string(actual_track) + " (\"" + track.track_name + "\")";
    // A result equal to the route's size means that no entry is usable, which includes an empty
    // route. Returning here keeps the loop below from also logging each bad entry.
    if (NextValidEntry(0) >= int(route.size())) {
        Log::Error(where + " has no route entry on one of the map's " + std::to_string(airstripsController.Count()) +
                   " strips; it cannot be completed");
        return;
    }
    for (size_t i = 0; i < route.size(); ++i)
        if (!airstripsController.Valid(route[i].id))
            Log::Error(where + ": route entry " + std::to_string(i) + " names strip " + std::to_string(route[i].id) +
                       ", not one of the map's " + std::to_string(airstripsController.Count()) + " strips; skipped");
}

// Gives the first index at or after `from` whose strip exists, or the route's size if there is
// none. With three entries of which only the middle one is invalid, 0 gives 0, 1 gives 2 and 3
// gives 3.
int AirbusModeController::NextValidEntry(int from) const {
    const auto& route = Track().airstrip_list;
    int i = std::max(from, 0);
    while (i < int(route.size()) && !airstripsController.Valid(route[size_t(i)].id)) ++i;
    return i;
}

// ---- start of play and the route ----

void AirbusModeController::GameStart() {
    next_airstrip = NextValidEntry(0);
    const auto& route = Track().airstrip_list;
    next_airstrip_id = next_airstrip < int(route.size()) ? route[size_t(next_airstrip)].id : -1;
    PointArrow(next_airstrip_id);
    if (MainGui* gui = MainGui::Instance()) {
        gui->StartCountdownTimer(Track().start_time);
        gui->StartGameTimer();
    }
    // Set last, so landings count only once the destination and the clocks are in place.
    canStart = true;
}

void AirbusModeController::Landed(int id) {
    // After an end has begun the run is over: no time is added and no destination moves.
    if (id != next_airstrip_id || land_check || !canStart || end.endStatus != 0) {
        Log::Info(kWrongAirstrip);
        return;
    }
    // Blocks a repeated message for the same touchdown while the route moves on. NextAirstrip
    // clears it only when there is a further destination.
    land_check = true;
    NextAirstrip();
}

void AirbusModeController::NextAirstrip() {
    const auto& route = Track().airstrip_list;
    // Kept before the index moves, because the time added belongs to the strip just reached, not
    // to the next one. With entries worth 15 and 20 seconds, the first landing adds 15 and moves
    // to index 1; the second gives index 2, the route's size, so Finished starts and the 20 is not
    // added.
    const int landedOn = next_airstrip;
    next_airstrip = NextValidEntry(next_airstrip + 1);
    if (next_airstrip >= int(route.size())) {
        StartCoroutine(Finished());  // land_check stays set: later landings are wrong ones
        return;
    }
    const float added = route[size_t(landedOn)].time_to_add;
    AddTime(added);
    next_airstrip_id = route[size_t(next_airstrip)].id;
    Message(LandingMessage(added));
    PointArrow(next_airstrip_id);
    land_check = false;
}

void AirbusModeController::AddTime(float tm) {
    if (MainGui* gui = MainGui::Instance()) gui->CountdownTimerAdd(tm);
}

std::string AirbusModeController::LandingMessage(float seconds) {
    char buf[32];
    // to_chars writes no terminating zero, so the string is built from the range up to res.ptr.
    // Without a precision it writes the shortest text that reads back as the same float, which
    // fits in 32 characters.
    auto res = std::to_chars(buf, buf + sizeof buf, seconds);
    return std::string("SUCCESSFULL LANDING !  /n NEW DESTINATION ") + "\n" + "   + " + std::string(buf, res.ptr) + " SECONDS";
}

void AirbusModeController::PointArrow(int stripId) {
    // The objective arrow and the map's target marker come with the HUD's arrow and the map; the
    // mode keeps the point they are to turn toward.
    arrowTarget = airstripsController.Target(stripId);
}

void AirbusModeController::UpdateScore() {
    char buf[32];
    auto res = std::to_chars(buf, buf + sizeof buf, actual_score);
    if (MainGui* gui = MainGui::Instance()) gui->UpdateScore(1, "SCORE : ", std::string(buf, res.ptr));
}

// ---- the ends ----

Routine AirbusModeController::Finished() {
    if (!end.BeginCompletion()) co_return;
    scoreEntry.isHighScore = false;
    MainGui* gui = MainGui::Instance();
    // The clock stops before the waits, so the score test and the later insertion read the same
    // Result() rather than one that has run on for two seconds.
    if (gui) gui->StopGameTimer();
    end.finished = true;
    ControlsOff();
    if (gui) gui->StopCountdownTimer();
    Message("FLIGHT COMPLETED !!!");
    PersistanceController* carrier = Hub() ? Hub()->Carrier() : nullptr;
    // Progress is saved before the first wait, so leaving the scene during the end sequence does
    // not lose it.
    if (carrier && LevelUnlock::Due(GetApp().Prefs(), carrier->actual_levelUnlock_saveName, actual_track)) SaveLevel();
    PlayEndSound();
    co_await Wait(0.5);
    scoreEntry.Test(Hub() ? Hub()->ScoreSubmit() : nullptr, Track().board_id, Result());
    co_await Wait(2.0);
    PauseGame();
    gameEnd_window.UpdatePanel(victory_txt, "");
    co_await scoreEntry.Insert(gameEnd_window, Result());
    // Passes 1 while another track follows, else 0. With five tracks, index 3 gives 4 < 5 and so
    // 1, and index 4 gives 0.
    gameEnd_window.SetupButtons(actual_track + 1 < int(tracks.size()) ? 1 : 0);
}

// Unlike Finished, this end and Crash neither test a score nor save a level, so a run that ends
// here leaves the stored progress as it was.
Routine AirbusModeController::TimeEnd() {
    if (!end.Begin()) co_return;
    PlayEndSound();
    ControlsOff();
    Message("Time Over !!!");
    co_await Wait(2.0);
    gameEnd_window.UpdatePanel("TIME OVER", "");
    gameEnd_window.SetupButtons(0);
    PauseGame();
}

Routine AirbusModeController::Crash() {
    if (!end.Begin()) co_return;
    PlayEndSound();
    end.crashed = true;
    ControlsOff();
    // The pause and the window come four seconds after the crash; until then the scene runs on
    // with the controls already switched over.
    co_await Wait(4.0);
    PauseGame();
    gameEnd_window.UpdatePanel(gameOver_txt, "");
    gameEnd_window.SetupButtons(0);
}

void AirbusModeController::Next() { NextTrack::Step(Hub() ? Hub()->Carrier() : nullptr, actual_track, tracks, gameEnd_window); }

void AirbusModeController::SaveLevel() {
    PersistanceController* carrier = Hub() ? Hub()->Carrier() : nullptr;
    LevelUnlock::Save(GetApp().Prefs(), carrier ? carrier->actual_levelUnlock_saveName : std::string(), actual_track);
}

// ---- small steps ----

int AirbusModeController::Result() const {
    MainGui* gui = MainGui::Instance();
    return gui ? gui->gameTime.intTime : 0;
}

void AirbusModeController::ControlsOff() {
    InputController* input = Hub() ? Hub()->GetInputController() : nullptr;
    if (input) input->control_mode = 3;
}

void AirbusModeController::PlayEndSound() {
    MainAudioController* audio = Hub() ? Hub()->MainAudio() : nullptr;
    if (audio && !audioFiles.empty()) audio->PlayAudio(audioFiles[0]);
}

void AirbusModeController::PauseGame() {
    if (GuiController* gui = GuiController::Instance()) gui->PauseGame();
}

// The log line comes first and does not depend on the HUD, so the text is recorded even when there
// is no MainGui to show it.
void AirbusModeController::Message(const std::string& text) {
    Log::Info("AirbusModeController: \"" + text + "\"");
    if (MainGui* gui = MainGui::Instance()) gui->OnScreenMessageDisplay(text, 0, true);
}

}  // namespace pw
