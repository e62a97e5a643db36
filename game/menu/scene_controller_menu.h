// SceneController_menu: the menu scene's hub, on the object "SceneController". At scene start it
// sends "mainMenu", makes the match controller when there is none, waits 0.1 s, replaces any
// carrier by a fresh copy of its template, copies the catalogue, plays the intro camera tweens and
// fills the panels (the vehicle panel shows its first item); 1.5 s later it raises `start1` and
// shows the notice once per catalogue version. The panels call CheckStuff after each forward step
// (the mode and vehicle lists from the stored choice) and walk the back list through it; the
// vehicle panel's SELECT (or CallStart) runs StartGame, which fills the carrier from the stored
// choice and loads "NeutralScene1". The back key opens the quit dialog while no panel is in.
//
// Bad stored data never indexes out of range: a stored scenario, main mode, mode position or
// track outside the catalogue (also a negative one, also from a match) reads as 0 with an error
// line; a vehicle id outside the vehicle list is skipped with an error line; a match group that is
// negative or does not fit 32 bits is an error line and no match (0), and the game still starts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/shell/main_game_setup.h"

namespace pw {

class BlackPanel;
class ImportantInfoWindow;
class MultiplayerNetworkController;
class MusicController;
class PersistanceController;
class SelectionPanel;
class SelectionPanelTrack;
class SubmitLocalScore;
class TouchOrbit;
class UIManager;
class UIPanelManager;

// A game's choice by catalogue positions (tools and tests; the panels store keys instead).
struct GameChoice {
    int scenario = 0;        // index into the catalogue's scenarios
    int mode = 0;            // index into that scenario's modes
    int track = 0;           // track index of the mode
    int vehicle = 0;         // position in helis
    bool multiplayer = false;
};

class SceneController_menu final : public Behaviour {
public:
    // ---- scene data ----
    Ref<GameObject> persis_pref;
    Ref<GameObject> multiplayerController_prefab;
    Ref<MainGameSetup> gameSetup;
    Ref<SelectionPanel> scenario_panel, gameMode_panel, heli_panel;
    Ref<SelectionPanelTrack> track_panel;
    Ref<GameObject> quitDialog;
    std::vector<Ref<GameObject>> panelObjects;
    Ref<BlackPanel> loadingScreen;
    Ref<UIManager> uiManager;
    Ref<UIPanelManager> panelManager;
    Ref<GameObject> mainPanel;
    Ref<GameObject> stageCamera;           // carries the camera tweens (UITweenPlayer)
    std::vector<std::string> cameraEvents;
    Ref<SubmitLocalScore> submitLocal;
    Ref<TouchOrbit> touchOrbit;
    Ref<GameObject> newsPanel;             // receives "Disable"
    Ref<ImportantInfoWindow> importantInfoWindow;
    Ref<GameObject> mainStaticRoot;
    Ref<GameObject> multiplayerSelectionScreen, waiting_other_player_screen;

    // ---- run-time ----
    std::vector<SelectionContent> scenarios, gameModes, helis;
    std::vector<AdvancedScenarioInfo> advanced_scenarios;
    std::string lastPanel;
    std::vector<std::string> back_array;
    int lastUsedBack = 0;
    std::vector<std::string> back_array_debug;
    Ref<PersistanceController> persis;
    Ref<GameObject> persis_obj;
    bool start1 = false;
    Ref<MusicController> musicController;
    float importantInfo_save = 0;
    bool multiplayer_on = false;
    Ref<MultiplayerNetworkController> multiplayerController;
    bool displayingInfo = false;
    bool panelsSetup = false;
    int active_counter = 0;
    bool cam_hasMoved = false;
    int actual_scenario = 0;
    int actual_gameMode = 0;
    int actual_heli = 0;
    int main_game_mode_id = 0;
    int actual_track = 0;
    int real_gameMode = 0;
    bool internetOn = false;
    int fixed_game_mode = 0;
    int tmp_heli = 0;
    std::string gcMatch;

    static void Reflect(TypeBuilder<SceneController_menu>& t);
    static SceneController_menu* Instance();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LoadMultiplayerController();
    void DataSetup();
    void SetupPanels();
    static std::vector<SelectionContent> CheckContentAvailability(const std::vector<SelectionContent>& cnt, int* counter = nullptr);
    void CheckStuff();
    void StartCameraMove();
    void MoveCamera(int id);
    void StandardCamera();
    void EnableTouchOrbit();
    void DisableTouchOrbit();
    void UpdateBackArrayDebug() { back_array_debug = back_array; }
    bool CheckInternet();
    void CallStart();
    Routine StartGame();
    // Stores the choice under the panels' keys and starts it (set-up first when it has not run);
    // false (error line) for a choice outside the catalogue.
    bool StartGame(const GameChoice& choice);
    void LoadNeutralScene();
    void SelectTraining();
    void StartTraining();
    void ClearReferences();
    void MultiplayerOn() { multiplayer_on = true; }
    uint32_t GetGCMatchId();
    // A match's choice: the scenario's resource name, the main mode id and the track (the match
    // description's fields; its record comes with the wire protocol).
    void SetSelectionBasedOnMatchInfo(const std::string& scenario, int gameMode_id, int track);
    int FindScenarioBasedOnName(const std::string& nm) const;

    // The back walk of a panel named `panel` (the panels' back): the target to bring in backwards.
    // `fromLastUsed`: the position comes from lastUsedBack - 1 whenever lastUsedBack is set
    // (otherwise from the list's end). Removes the panel's own entries; `removed` tells whether
    // any was. A position outside the list after the removals is clamped; -1 is "MainPanel".
    std::string WalkBack(const std::string& panel, int& toCallBack_id, bool& removed);

    // The panels' keys (their save_name fields; the defaults when a panel is missing).
    std::string ScenarioKey() const;
    std::string ModePanelKey() const;
    std::string MainModeKey() const { return ModePanelKey() + "main_game_mode_id"; }
    std::string TrackKey() const;
    std::string VehicleKey() const;

    // The value under `key` when it lies in 0..count-1, else 0 (error line naming key and value).
    int ReadBounded(const std::string& key, int count, const char* what) const;
    static int Bounded(int value, int count, const std::string& what);
    // The position of the last mode of scenario `scenario` whose main mode id is `mainId`; `keep`
    // when none is.
    int FindMode(int scenario, int mainId, int keep) const;

private:
    Routine SceneStart();
    void StoreKey(const std::string& key, int value);
};

}  // namespace pw
