// AirbusModeController: the airliner route mode. The player flies a plane from a start strip
// along a route of the map's strips and must land on each in order before the countdown runs out;
// each landing on the expected strip but the last adds that entry's time to the countdown, the
// landing on the last completes the track. The result is the flight time (the game clock's
// integer) on the track's local score table.
//
// The reference form of the mode frame: the scene-start routine, tips paging, start of play,
// completion, time end, crash end, next track and level unlock read as lists of steps below,
// built from the frame's blocks (EndLatch, TipsPager, LevelUnlock, ScoreEntry, NextTrack,
// EndWindowCall) and the strips (RouteStrips).
//
// Sharp edges: a "Landed" for another strip than the expected one, before the start of play or
// after the last landing is logged (" <<<<<<<<<<<< Wrong Airstrip >>>>>>>>>>> ") and ignored. A
// route entry whose strip is not one of the map's strips is logged at set-up and skipped (also
// as the first destination and as the last entry); a route with no valid entry is one error at
// set-up and can only end by time or crash. A stored track index outside the tracks plays track 0
// (error line); a mode without tracks logs and never starts. The first end to begin is the only
// one: later "TimeEnd", "Crash" or landings change nothing.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/modes/end_latch.h"
#include "game/modes/end_window_call.h"
#include "game/modes/route_strips.h"
#include "game/modes/score_entry.h"
#include "game/hud/simple_info.h"
#include "game/modes/tips_pager.h"

namespace pw {

class IModeScene;
class MusicController;
class PlaneController;
class PlaneSmoother;

class AirbusModeController final : public Behaviour {
public:
    // One route entry: a strip of the map and the seconds its landing adds (unused on the last).
    struct AirstripGameInfo {
        int id = 0;
        float time_to_add = 0;
        static void Reflect(TypeBuilder<AirstripGameInfo>& t) {
            PW_FIELD(t, id);
            PW_FIELD(t, time_to_add);
        }
    };
    struct AirbusModeTrack {
        std::vector<SimpleInfo> tips;
        std::string track_name;
        int board_id = 0;
        int start_airfield = 0;     // the start strip
        int start_runway_pos = 0;   // the take-off spot on it
        float score_per_landing = 0;
        float start_time = 60;      // seconds on the countdown at the start of play
        std::vector<AirstripGameInfo> airstrip_list;
        static void Reflect(TypeBuilder<AirbusModeTrack>& t);
    };

    // ---- scene data ----
    std::vector<AirbusModeTrack> tracks;
    std::string victory_txt;
    std::string gameOver_txt;
    std::string button_text_defeat;
    float score_per_sec = 0;
    bool debug = false;
    int level = 0;
    std::vector<Ref<AudioClip>> audioFiles;  // [0]: the sound of every end
    float standarGameTime = 0;
    std::vector<std::string> backgroundMusic;

    // ---- run-time ----
    Ref<Component> sceneController;  // the scene hub, an IModeScene
    float actual_score = 0;
    int next_airstrip = 0;           // index into the track's route
    int next_airstrip_id = -1;       // the strip of that entry
    Ref<GameObject> plane_o, plane_s_o;
    Ref<PlaneController> plane_c;
    Ref<PlaneSmoother> plane_s;
    bool canStart = false;
    int actual_track = 0;
    Ref<MusicController> musicController;
    bool land_check = false;
    Ref<Transform> arrowTarget;      // where the objective arrow points
    RouteStrips airstripsController;
    EndWindowCall gameEnd_window;
    TipsPager infoWindow;
    ScoreEntry scoreEntry;           // actual_board, isHighScore
    EndLatch end;                    // endStatus, crashed, finished

    static void Reflect(TypeBuilder<AirbusModeController>& t);

    void Start() override;

    // ---- the frame ----
    void TrackDescription(int id) { infoWindow.TrackDescription(Track().tips, id); }
    Routine NextInfo() { co_await infoWindow.NextInfo(Track().tips); }
    void GameStart();
    void Landed(int id);
    void NextAirstrip();
    void AddTime(float tm);
    Routine Finished();
    Routine TimeEnd();
    Routine Crash();
    void Next();
    void SaveLevel();
    void UpdateScore();

    // ---- set-up steps of the scene start ----
    void SetupMusic();
    void GuiSetup();
    void MainSetup();

    // The landing message: "SUCCESSFULL LANDING !  /n NEW DESTINATION ", a line break, then
    // "   + " seconds " SECONDS" (15 for 15.0, 7.5 for 7.5).
    static std::string LandingMessage(float seconds);
    const AirbusModeTrack& Track() const;

private:
    Routine SceneStart();
    IModeScene* Hub() const;
    int NextValidEntry(int from) const;
    void PointArrow(int stripId);
    void ControlsOff();
    void PlayEndSound();
    void PauseGame();
    void Message(const std::string& text);
    int Result() const;

    AirbusModeTrack noTrack_;  // what a mode without tracks reads
};

}  // namespace pw
