/*
 * Turns the catalogue and the stored choice into a running game. DataSetup makes the carrier and
 * copies the catalogue, SetupPanels then fills the panels from those copies, and CheckStuff later
 * narrows the mode and vehicle lists to the current choice. The preference keys link the steps: a
 * choice is stored there first, and the StartGame routine reads it back, writes resource names
 * into the carrier and loads the next scene. Scenario and main mode positions read from the keys
 * are bounded before they index a list, while a vehicle is stored by its real_id and searched for.
 */
#include "game/menu/scene_controller_menu.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/input/input.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_panel_manager.h"
#include "engine/ui/ui_tween_player.h"
#include "game/cameras/touch_orbit.h"
#include "game/common/transient_data.h"
#include "game/common/vr_helper.h"
#include "game/flight/plane_controller.h"
#include "game/hud/black_panel.h"
#include "game/menu/important_info_window.h"
#include "game/menu/selection_panel.h"
#include "game/menu/selection_panel_track.h"
#include "game/multiplayer/multiplayer_network_controller.h"
#include "game/services/analytics_controller.h"
#include "game/services/submit_local_score.h"
#include "game/shell/internet_available.h"
#include "game/shell/music_controller.h"
#include "game/shell/persistance_controller.h"

namespace pw {

namespace {
// These keys serve a scene that lacks the matching panel. With a panel present its save_name is
// the key, so changing save_name moves the choice to another preference entry.
const char* const kDefaultScenarioKey = "scenario_choice";
const char* const kDefaultModeKey = "gameMode_choice";
const char* const kDefaultTrackKey = "track_choice";
const char* const kDefaultVehicleKey = "vehicle_choice";
}  // namespace

void SceneController_menu::Reflect(TypeBuilder<SceneController_menu>& t) {
    PW_FIELD(t, persis_pref);
    PW_FIELD(t, multiplayerController_prefab);
    PW_FIELD(t, gameSetup);
    PW_FIELD(t, scenario_panel);
    PW_FIELD(t, gameMode_panel);
    PW_FIELD(t, heli_panel);
    PW_FIELD(t, track_panel);
    PW_FIELD(t, quitDialog);
    PW_FIELD(t, panelObjects);
    PW_FIELD(t, loadingScreen);
    PW_FIELD(t, uiManager);
    PW_FIELD(t, panelManager);
    PW_FIELD(t, mainPanel);
    PW_FIELD(t, stageCamera);
    PW_FIELD(t, cameraEvents);
    PW_FIELD(t, submitLocal);
    PW_FIELD(t, touchOrbit);
    PW_FIELD(t, newsPanel);
    PW_FIELD(t, importantInfoWindow);
    PW_FIELD(t, mainStaticRoot);
    PW_FIELD(t, multiplayerSelectionScreen);
    PW_FIELD(t, waiting_other_player_screen);
    PW_MESSAGE(t, CallStart);
    PW_MESSAGE(t, SelectTraining);
    PW_MESSAGE(t, StartTraining);
    PW_MESSAGE(t, MultiplayerOn);
}

// Null when no app is current, and also until Awake has registered the controller in the app's
// instance table.
SceneController_menu* SceneController_menu::Instance() {
    App* app = App::Current();
    return app ? app->Instances().Get<SceneController_menu>().Get() : nullptr;
}

void SceneController_menu::Awake() {
    GetApp().Instances().Set(this);
    if (quitDialog) quitDialog->SetActive(false);
}

void SceneController_menu::Start() { StartCoroutine(SceneStart()); }

void SceneController_menu::OnDestroy() { multiplayerController = nullptr; }

// ---- keys ----

std::string SceneController_menu::ScenarioKey() const { return scenario_panel ? scenario_panel->save_name : kDefaultScenarioKey; }
std::string SceneController_menu::ModePanelKey() const { return gameMode_panel ? gameMode_panel->save_name : kDefaultModeKey; }
std::string SceneController_menu::TrackKey() const { return track_panel ? track_panel->save_name : kDefaultTrackKey; }
std::string SceneController_menu::VehicleKey() const { return heli_panel ? heli_panel->save_name : kDefaultVehicleKey; }

// Keeps a value from 0 to count - 1 and turns anything else into 0 with an error in the log: with
// a count of 3, a 2 stays and a 3 becomes 0. A count of 0 also yields 0, which is then no valid
// position, so a caller must rule out an empty list before indexing with the result.
int SceneController_menu::Bounded(int value, int count, const std::string& what) {
    if (value >= 0 && value < count) return value;
    Log::Error("SceneController_menu: " + what + " " + std::to_string(value) + " is outside the catalogue (" +
               std::to_string(count) + "); using 0");
    return 0;
}

// Corrects only the returned number. The preference entry keeps its out-of-range value, so the
// next read logs the error again unless a new choice has been stored in between.
int SceneController_menu::ReadBounded(const std::string& key, int count, const char* what) const {
    return Bounded(GetApp().Prefs().GetInt(key), count, std::string("stored ") + what + " under \"" + key + "\"");
}

// An empty key, as from a panel whose save_name is not set, stores nothing.
void SceneController_menu::StoreKey(const std::string& key, int value) {
    if (!key.empty()) GetApp().Prefs().SetInt(key, value);
}

// Translates a main mode id into a position within one scenario's own mode list. The search runs
// from the end, so among duplicates the last wins: with main ids 2, 5, 2, looking for 2 gives
// position 2. Without a match, or with a bad scenario, the caller gets `keep` back; passing -1
// makes the miss detectable. Modes marked off are found as well.
int SceneController_menu::FindMode(int scenario, int mainId, int keep) const {
    if (scenario < 0 || scenario >= int(advanced_scenarios.size())) return keep;
    const auto& modes = advanced_scenarios[size_t(scenario)].gameModes;
    for (int i = int(modes.size()) - 1; i >= 0; --i)
        if (modes[size_t(i)].main_game_mode_id == mainId) return i;
    return keep;
}

// ---- scene start ----

void SceneController_menu::LoadMultiplayerController() {
    if (!multiplayerController_prefab) return;
    GetApp().Instantiate(*multiplayerController_prefab);
    multiplayerController = GetApp().FindObjectOfType<MultiplayerNetworkController>();
}

Routine SceneController_menu::SceneStart() {
    App& app = GetApp();
    AnalyticsController::SendEvent(app, "mainMenu", {}, false);
    musicController = app.FindObjectOfType<MusicController>();
    if (newsPanel) newsPanel->GetTransform().SetPosition({0, 10000, 0});
    multiplayerController = app.FindObjectOfType<MultiplayerNetworkController>();
    if (!multiplayerController) LoadMultiplayerController();
    app.GetTime().timeScale = 1;
    back_array.clear();
    co_await Wait(0.1);
    if (!panelsSetup) {  // a start from code may have run the set-up already
        DataSetup();
        if (!VRHelper::IsVR(app)) StartCameraMove();
        SetupPanels();
    }
    co_await Wait(1.5);
    importantInfo_save = app.Prefs().GetFloat("ImportantInfo");
    start1 = true;
    // The notice appears once per version. With 1 stored and an actual_version of 2 it is shown
    // and 2 is stored; at the next menu start 2 < 2 fails and it stays hidden.
    if (gameSetup && gameSetup->hasImportantNews && !gameSetup->importantNews.empty() &&
        importantInfo_save < gameSetup->actual_version) {
        displayingInfo = true;
        if (importantInfoWindow) {
            importantInfoWindow->Display(gameSetup->importantNews);
            if (importantInfoWindow->message_disp) importantInfoWindow->message_disp->GetTransform().SetLocalScale({0.575f, 0.575f, 0.575f});
        }
        app.Prefs().SetFloat("ImportantInfo", gameSetup->actual_version);
    }
}

void SceneController_menu::DataSetup() {
    App& app = GetApp();
    // Carriers from an earlier game are removed together with their whole root hierarchy, and at
    // once rather than later, so that they are gone before the new carrier is made.
    for (auto* old : app.FindObjectsOfType<PersistanceController>(true)) app.DestroyImmediate(&old->GetTransform().Root().GetGameObject());
    GameObject* copy = persis_pref ? app.Instantiate(*persis_pref) : nullptr;
    if (!copy) {
        Log::Error("SceneController_menu: no persis_pref; making an empty carrier");
        copy = &app.CreateObject("PersistanceController");
        copy->AddComponent<PersistanceController>();
    }
    persis_obj = copy;
    persis = copy->GetComponent<PersistanceController>();
    // The carrier exists by now, but without a catalogue the lists are left as they were. The game
    // start tests for empty lists and refuses on its own.
    if (!gameSetup) {
        Log::Error("SceneController_menu: no gameSetup; the menu has no catalogue");
        return;
    }
    scenarios = gameSetup->scenarios;
    gameModes = gameSetup->gameModes;
    helis = gameSetup->helis;
    advanced_scenarios = gameSetup->advanced_scenarios;
    if (submitLocal) submitLocal->boards = gameSetup->boards;
}

// Drops the entries marked off and keeps the order of the rest. Positions in the result can
// therefore differ from catalogue positions: of three entries with the middle one off, the third
// moves to position 1. `counter` is optional and receives the size of the result.
std::vector<SelectionContent> SceneController_menu::CheckContentAvailability(const std::vector<SelectionContent>& cnt, int* counter) {
    std::vector<SelectionContent> out;
    for (const auto& c : cnt)
        if (!c.off) out.push_back(c);
    if (counter) *counter = int(out.size());
    return out;
}

// Needs DataSetup to have run, since it hands out the copied lists and writes to the new carrier.
// The flag set at the end keeps SceneStart and a start from code from both doing the set-up, which
// would replace the carrier a second time.
void SceneController_menu::SetupPanels() {
    if (scenario_panel) scenario_panel->selectableItems = CheckContentAvailability(scenarios, &active_counter);
    if (gameMode_panel) gameMode_panel->selectableItems = gameModes;
    if (heli_panel) {
        heli_panel->selectableItems = helis;
        heli_panel->DisplayItem(0);
    }
    if (persis) {
        if (gameSetup) persis->boards = gameSetup->boards;
        persis->main_menu_sceneName = GetApp().ActiveSceneName();
    }
    panelsSetup = true;
}

// ---- back key ----

void SceneController_menu::Update() {
    // One active entry in panelObjects is enough to keep escape from opening the quit dialog.
    for (auto& p : panelObjects)
        if (p && p->ActiveInHierarchy()) return;
    if (Input::GetKeyDown("escape") && quitDialog) quitDialog->SetActive(true);
}

// ---- list refresh ----

void SceneController_menu::CheckStuff() {
    // Rebuilds the mode and vehicle lists from the stored choice. The order matters: the scenario
    // decides the modes, the mode decides the tracks, and mode or track decides the vehicles. Two
    // mode numbers are in play: main_game_mode_id is a position in the shared gameModes list,
    // while real_gameMode is a position in the current scenario's own list.
    PreferenceStore& prefs = GetApp().Prefs();
    Log::Info("SceneController_menu    CheckStuff() ");
    // Stored values outside the catalogue read as 0 before anything is indexed by them.
    actual_scenario = ReadBounded(ScenarioKey(), int(std::min(scenarios.size(), advanced_scenarios.size())), "scenario");
    actual_gameMode = prefs.GetInt(ModePanelKey());
    main_game_mode_id = ReadBounded(MainModeKey(), int(gameModes.size()), "main mode");
    actual_track = prefs.GetInt(TrackKey());
    actual_heli = prefs.GetInt(VehicleKey());
    Log::Info("SceneController_menu    CheckStuff()   actual_scenario : " + std::to_string(actual_scenario) +
              "  actual_gameMode : " + std::to_string(actual_gameMode) + "  main_game_mode_id : " + std::to_string(main_game_mode_id) +
              "  actual_track : " + std::to_string(actual_track));
    if (scenarios.empty() || advanced_scenarios.empty()) return;
    real_gameMode = FindMode(actual_scenario, main_game_mode_id, real_gameMode);

    // The same position indexes scenarios and advanced_scenarios, which is why it was bounded by
    // the smaller size: with 5 and 4 entries, a stored 4 reads as 0.
    const SelectionContent& S = scenarios[size_t(actual_scenario)];
    const std::vector<int>* ids = nullptr;
    // An empty multiplayer list falls back to the ordinary one. If that is empty too, ids stays
    // null and the whole mode catalogue is offered.
    if (multiplayer_on && !S.multiplayer_gameModes.empty()) ids = &S.multiplayer_gameModes;
    else if (!S.game_modes.empty()) ids = &S.game_modes;
    std::vector<SelectionContent> tmp_array;
    if (ids) {
        const auto& modes = advanced_scenarios[size_t(actual_scenario)].gameModes;
        // The panel's order follows the id list, not the scenario's mode list. An id is taken only
        // through an enabled mode that carries it: for ids 2, 0 and modes with main ids 0 and 2 of
        // which 2 is off, only entry 0 remains.
        for (int id : *ids) {
            if (id < 0 || id >= int(gameModes.size())) {
                Log::Error("SceneController_menu: mode id " + std::to_string(id) + " of scenario " + std::to_string(actual_scenario) +
                           " is outside the catalogue; skipped");
                continue;
            }
            for (const auto& m : modes)
                if (m.main_game_mode_id == id && !m.off) tmp_array.push_back(gameModes[size_t(id)]);
        }
        if (multiplayer_on && ids == &S.multiplayer_gameModes)
            Log::Info("SceneController_menu      CheckStuff()         assigning game modes for multiplayer   !!!        tmp_array1.length =" +
                      std::to_string(tmp_array.size()));
    } else {
        tmp_array = gameModes;
    }
    if (gameMode_panel) gameMode_panel->selectableItems = tmp_array;

    const auto& modes = advanced_scenarios[size_t(actual_scenario)].gameModes;
    // FindMode may have kept a position that belonged to another scenario with more modes, so it
    // is checked against this scenario's list before it is used.
    if (real_gameMode < 0 || real_gameMode >= int(modes.size())) real_gameMode = 0;
    if (modes.empty()) return;
    const AdvancedGameModeInfo& M = modes[size_t(real_gameMode)];
    if (actual_track < 0 || actual_track >= int(M.tracks.size())) actual_track = 0;

    const std::vector<int>* vids = nullptr;
    // Vehicles come from the track when the mode says its tracks handle them, otherwise from the
    // main mode's catalogue entry. In either case an empty multiplayer list gives way to the
    // ordinary one.
    if (M.track_handles_helis && !M.tracks.empty()) {
        const AdvancedTrack& tr = M.tracks[size_t(actual_track)];
        vids = multiplayer_on && !tr.multiplayer_vehicles.empty() ? &tr.multiplayer_vehicles : &tr.vehicles;
    } else {
        const SelectionContent& src = gameModes[size_t(main_game_mode_id)];
        vids = multiplayer_on && !src.multiplayer_vehicles.empty() ? &src.multiplayer_vehicles : &src.vehicles;
    }
    std::vector<SelectionContent> vehicles;
    for (int id : *vids) {
        if (id < 0 || id >= int(helis.size())) {
            Log::Error("SceneController_menu: vehicle id " + std::to_string(id) + " is outside the vehicle list; skipped");
            continue;
        }
        vehicles.push_back(helis[size_t(id)]);
    }
    // Covers both an empty id list and one whose ids were all skipped, so the panel is not left
    // without a vehicle as long as the catalogue has one.
    if (vehicles.empty()) {
        vehicles = helis;
        Log::Info("SceneController_menu  <<<<<<<<<<< CheckStuff()  add all helis >>>>>>>>>>> ");
    }
    if (heli_panel) {
        heli_panel->selectableItems = vehicles;
        // A hidden or disabled panel just receives the new list; only a visible one is redrawn
        // here.
        if (heli_panel->GetGameObject().ActiveInHierarchy() && heli_panel->Enabled()) heli_panel->UpdatePanel();
    }
    Log::Info("SceneController_menu  <<<<<<<<<<< CheckStuff()  DONE ");
}

// ---- camera ----

namespace {
// A missing camera, or one without a tween player, makes this a no-op, so callers need no test of
// their own.
void PlayTween(GameObject* camera, const std::string& name) {
    if (!camera) return;
    if (auto* player = camera->GetComponent<UITweenPlayer>()) player->Play(name);
}
}  // namespace

void SceneController_menu::StartCameraMove() {
    PlayTween(stageCamera.Get(), "Intro_mov");
    PlayTween(stageCamera.Get(), "Intro_rot");
}

void SceneController_menu::MoveCamera(int id) {
    if (id != 0) return;
    // Recorded before the VR and event checks, so StandardCamera treats the camera as moved even
    // when no tween was played. The two events after it need at least two names in cameraEvents.
    cam_hasMoved = true;
    if (VRHelper::IsVR(GetApp()) || cameraEvents.size() < 2) return;
    PlayTween(stageCamera.Get(), cameraEvents[1]);
    PlayTween(stageCamera.Get(), cameraEvents[0]);
}

void SceneController_menu::StandardCamera() {
    // The return tweens run once per MoveCamera; a repeated call finds the flag cleared and does
    // not restart them. In VR just the flag is reset.
    if (!cam_hasMoved) return;
    if (!VRHelper::IsVR(GetApp())) {
        PlayTween(stageCamera.Get(), "BackToStandardPos");
        PlayTween(stageCamera.Get(), "BackToStandardRot");
    }
    cam_hasMoved = false;
}

void SceneController_menu::EnableTouchOrbit() {
    if (touchOrbit && !touchOrbit->Enabled()) touchOrbit->SetEnabled(true);
}

void SceneController_menu::DisableTouchOrbit() {
    if (touchOrbit && touchOrbit->Enabled()) touchOrbit->SetEnabled(false);
}

bool SceneController_menu::CheckInternet() {
    internetOn = InternetAvailable(GetApp());
    Log::Info(std::string("SceneController_menu      >>>>>>>>> CheckInternet() <<<<<<<<  ") + (internetOn ? "TRUE" : "FALSE") +
              "  >>>>>>>>>> ");
    return internetOn;
}

// ---- back list ----

std::string SceneController_menu::WalkBack(const std::string& panel, int& toCallBack_id, bool& removed) {
    // Finds the panel to go back to. A lastUsedBack of 0 starts the walk at the end of the list,
    // any other value one step before it. Example: with A, B, C in the list, leaving C starts at
    // 2, C is erased, the clamp gives 1 and the target is B. Leaving B then gives 1 - 1 = 0, which
    // is A. Leaving A empties the list, the clamp gives -1 and the target is "MainPanel".
    toCallBack_id = int(back_array.size()) - 1;
    if (lastUsedBack != 0) toCallBack_id = lastUsedBack - 1;
    removed = false;
    for (size_t i = 0; i < back_array.size(); ++i) {
        if (back_array[i] != panel) continue;
        back_array.erase(back_array.begin() + std::ptrdiff_t(i));
        removed = true;
    }
    // Clamped after the removals, so the usual walk is unchanged; outside the list is "MainPanel".
    toCallBack_id = std::clamp(toCallBack_id, -1, int(back_array.size()) - 1);
    lastUsedBack = toCallBack_id;
    Log::Info(std::to_string(toCallBack_id));
    std::string target = toCallBack_id < 0 ? std::string("MainPanel") : back_array[size_t(toCallBack_id)];
    UpdateBackArrayDebug();
    return target;
}

// ---- game start ----

void SceneController_menu::CallStart() {
    const PreferenceStore& prefs = GetApp().Prefs();
    Log::Info("SceneController_menu: start of the stored choice: scenario " + std::to_string(prefs.GetInt(ScenarioKey())) + ", mode " +
              std::to_string(prefs.GetInt(MainModeKey())) + ", track " + std::to_string(prefs.GetInt(TrackKey())) + ", vehicle " +
              std::to_string(prefs.GetInt(VehicleKey())));
    // The routine reads the keys by itself, so the choice must be stored before this message
    // arrives.
    StartCoroutine(StartGame());
}

bool SceneController_menu::StartGame(const GameChoice& c) {
    // Starts a game from explicit positions rather than from the panels. Every check comes before
    // the first write, so a refused choice leaves the stored keys and multiplayer_on as they were.
    // True means that the start routine was launched, not that the scene has loaded.
    auto bad = [](const std::string& what) {
        Log::Error("SceneController_menu: " + what + " is outside the catalogue; no game started");
        return false;
    };
    if (!panelsSetup) {
        DataSetup();
        SetupPanels();
    }
    if (c.scenario < 0 || c.scenario >= int(std::min(scenarios.size(), advanced_scenarios.size())))
        return bad("scenario " + std::to_string(c.scenario));
    const auto& modes = advanced_scenarios[size_t(c.scenario)].gameModes;
    if (c.mode < 0 || c.mode >= int(modes.size())) return bad("mode " + std::to_string(c.mode));
    const int mainId = modes[size_t(c.mode)].main_game_mode_id;
    if (mainId < 0 || mainId >= int(gameModes.size())) return bad("main mode " + std::to_string(mainId));
    if (c.vehicle < 0 || c.vehicle >= int(helis.size())) return bad("vehicle " + std::to_string(c.vehicle));
    // Track 0 is accepted even for a mode without tracks; a higher number must exist in the mode's
    // list.
    if (c.track < 0 || (c.track > 0 && c.track >= int(modes[size_t(c.mode)].tracks.size()))) return bad("track " + std::to_string(c.track));
    multiplayer_on = c.multiplayer;
    StoreKey(ScenarioKey(), c.scenario);
    StoreKey(ModePanelKey(), c.mode);
    StoreKey(MainModeKey(), mainId);
    StoreKey(TrackKey(), c.track);
    // The choice names a position, but the key holds the vehicle's real_id. Position 3 with
    // real_id 7 stores 7, and the start routine searches the list for 7 to get the position again.
    StoreKey(VehicleKey(), helis[size_t(c.vehicle)].real_id);
    actual_heli = c.vehicle;
    StartCoroutine(StartGame());
    return true;
}

Routine SceneController_menu::StartGame() {
    // Resolves the stored keys into the carrier's fields and then changes scene. All names are
    // copied before ClearReferences runs; the carrier reference survives that call and is used
    // again one frame later.
    App& app = GetApp();
    PreferenceStore& prefs = app.Prefs();
    Log::Info(" START GAME !!! ");
    if (loadingScreen) loadingScreen->GetGameObject().SetActive(true);
    if (!persis || scenarios.empty() || advanced_scenarios.empty() || gameModes.empty() || helis.empty()) {
        Log::Error("SceneController_menu: StartGame without a carrier or a catalogue; no game started");
        co_return;
    }
    actual_scenario = ReadBounded(ScenarioKey(), int(std::min(scenarios.size(), advanced_scenarios.size())), "scenario");
    actual_gameMode = prefs.GetInt(ModePanelKey());
    main_game_mode_id = ReadBounded(MainModeKey(), int(gameModes.size()), "main mode");
    fixed_game_mode = gameModes[size_t(main_game_mode_id)].gameMode_id;
    tmp_heli = prefs.GetInt(VehicleKey());
    // Converts the stored real_id back into a list position, the first match winning. Without a
    // match actual_heli keeps its earlier value, so it is bounded afterwards.
    for (size_t i = 0; i < helis.size(); ++i)
        if (helis[i].real_id == tmp_heli) {
            actual_heli = int(i);
            break;
        }
    actual_heli = Bounded(actual_heli, int(helis.size()), "vehicle position");
    Log::Info("actual_heli = " + std::to_string(actual_heli));
    persis->scenario_resource = scenarios[size_t(actual_scenario)].resource_name;

    const auto& modes = advanced_scenarios[size_t(actual_scenario)].gameModes;
    // No mode with the main mode id leaves the mode panel's key, which must then be bounded too.
    actual_gameMode = Bounded(FindMode(actual_scenario, main_game_mode_id, actual_gameMode), int(modes.size()), "mode position");
    // Tested separately because bounding against an empty list gives 0, which would index past the
    // end below.
    if (modes.empty()) {
        Log::Error("SceneController_menu: scenario " + std::to_string(actual_scenario) + " has no modes; no game started");
        co_return;
    }
    const AdvancedGameModeInfo& M = modes[size_t(actual_gameMode)];
    // A mode without tracks counts as having one, so a stored 0 passes without an error. The
    // result indexes the track list only where that list is known to be filled.
    actual_track = ReadBounded(TrackKey(), std::max<int>(1, int(M.tracks.size())), "track");
    persis->gameMode_resource = multiplayer_on ? M.multiplayer_resource_name : M.resource_name;
    Log::Info("persis.gameMode_resource =  " + persis->gameMode_resource);

    const SelectionContent& heli = helis[size_t(actual_heli)];
    persis->scenario_saveName = ScenarioKey();
    persis->vehicle_resource = heli.resource_name;
    persis->track_saveName = TrackKey();
    // The suffix gives the mode's gameMode_id an entry of its own: "gameMode_choice" holds the
    // panel's position and "gameMode_choice_fix" the id written below, so neither overwrites the
    // other.
    persis->gameMode_saveName = ModePanelKey() + "_fix";
    persis->vehicle_saveName = VehicleKey();
    prefs.SetInt(persis->gameMode_saveName, fixed_game_mode);

    if (!M.tracks.empty()) {
        persis->tracks_vehicles.clear();
        // Each track adds one entry, even when it has no usable vehicle, so that position n in
        // tracks_vehicles belongs to track n. Within an entry the resource names are split by
        // isPro.
        for (const auto& tr : M.tracks) {
            VehicleTrackInfo info;
            for (int id : multiplayer_on ? tr.multiplayer_vehicles : tr.vehicles) {
                if (!gameSetup || id < 0 || id >= int(gameSetup->helis.size())) {
                    Log::Error("SceneController_menu: vehicle id " + std::to_string(id) + " of track \"" + tr.title +
                               "\" is outside the vehicle list; skipped");
                    continue;
                }
                const SelectionContent& v = gameSetup->helis[size_t(id)];
                (v.isPro ? info.pro_vehicles : info.easy_vehicles).push_back(v.resource_name);
            }
            persis->tracks_vehicles.push_back(std::move(info));
        }
    }
    // This call re-reads the scenario and mode keys into the members. M and heli are references
    // taken earlier, so they still point at the mode and vehicle resolved above.
    persis->gc_match_id = GetGCMatchId();
    persis->pro_vehicle_chosen = heli.isPro;
    persis->actual_levelUnlock_saveName = M.unlock_level_save_name;
    persis->game_sceneName = gameSetup ? gameSetup->scenarios[size_t(actual_scenario)].resource_name : persis->scenario_resource;
    if (!M.tracks.empty()) {
        // The track title depends on whether the vehicle is a drone. Either the catalogue flag or
        // a PlaneController in the vehicle's template, inactive children included, is enough to
        // make it one.
        bool isDrone = heli.isDrone;
        if (auto* tmpl = app.GetResources().Load<GameObject>("Vehicles/" + persis->vehicle_resource))
            for (auto* pc : tmpl->GetComponentsInChildren<PlaneController>(true)) isDrone = isDrone || pc->isDrone;
        persis->actual_trackName = M.tracks[size_t(actual_track)].GetTitle(isDrone);
    }
    if (multiplayerController) multiplayerController->general_lock = !multiplayer_on;
    ClearReferences();
    co_await NextFrame();
    // A frame has passed since the last check, so the carrier is tested again before it is written
    // to.
    if (!persis) co_return;
    persis->chosen_gameMode = main_game_mode_id;
    persis->nextScene = persis->scenario_resource;
    LoadNeutralScene();
}

// Both callers set the carrier's nextScene before they come here, as this loads only the neutral
// scene in between.
void SceneController_menu::LoadNeutralScene() {
    TransientData<bool>::SetValue(GetApp(), "AutoMenu.autoNavigateMenu", true);
    GetApp().LoadScene("NeutralScene1");
}

uint32_t SceneController_menu::GetGCMatchId() {
    PreferenceStore& prefs = GetApp().Prefs();
    if (!gameSetup || gameSetup->scenarios.empty() || gameSetup->gameModes.empty()) return 0;
    actual_scenario = ReadBounded(ScenarioKey(), int(gameSetup->scenarios.size()), "scenario");
    actual_gameMode = prefs.GetInt(ModePanelKey());
    main_game_mode_id = ReadBounded(MainModeKey(), int(gameSetup->gameModes.size()), "main mode");
    actual_gameMode = FindMode(actual_scenario, main_game_mode_id, actual_gameMode);
    const int a = gameSetup->scenarios[size_t(actual_scenario)].gameCenter_group_id;
    const int b = gameSetup->gameModes[size_t(main_game_mode_id)].gameCenter_group_id;
    // Groups 12 and 3 join to "123" and give the number 123. The checks below run in an order that
    // matters: negative groups and texts over 10 characters are ruled out first, so stoull sees
    // only digits and cannot overflow. Groups 42949 and 67296 make 4294967296, which has 10 digits
    // but is one too large and gives 0.
    gcMatch = std::to_string(a) + std::to_string(b);
    // Both devices join the two decimal texts; a group that is negative or whose joined text does
    // not fit 32 bits offers no match for this choice (0); the game itself still starts.
    if (a < 0 || b < 0 || gcMatch.size() > 10 || std::stoull(gcMatch) > 0xFFFFFFFFull) {
        Log::Error("SceneController_menu: match group \"" + gcMatch + "\" is negative or does not fit 32 bits; no match for this choice");
        return 0;
    }
    return uint32_t(std::stoull(gcMatch));
}

// ---- lessons ----

void SceneController_menu::SelectTraining() {
    // Stores a fixed choice and locks multiplayer but starts nothing. Later readers bound these
    // numbers: with fewer than 9 main modes, the stored 8 reads as main mode 0.
    if (newsPanel) newsPanel->SendMessage("Disable");
    StoreKey(ScenarioKey(), 1);
    StoreKey(ModePanelKey(), 8);
    StoreKey(MainModeKey(), 8);
    if (multiplayerController) multiplayerController->general_lock = true;
}

void SceneController_menu::StartTraining() {
    if (loadingScreen) loadingScreen->GetGameObject().SetActive(true);
    // The lesson uses the first scenario and the first vehicle whatever is stored, so the
    // positions are reset here instead of being read from the keys.
    actual_scenario = actual_gameMode = actual_heli = actual_track = 0;
    fixed_game_mode = 5;
    Log::Info("actual_heli = 0");
    if (!persis || scenarios.empty() || helis.empty() || !gameSetup || gameSetup->scenarios.empty()) {
        Log::Error("SceneController_menu: StartTraining without a carrier or a catalogue; no lesson started");
        return;
    }
    persis->scenario_resource = scenarios[0].resource_name;
    persis->gameMode_resource = "House_training";
    persis->vehicle_resource = helis[0].resource_name;
    persis->scenario_saveName = ScenarioKey();
    // The lesson has its own names for the track, mode and vehicle entries, which keeps them apart
    // from the choice made for ordinary games. The number stored under the "_fix" name below
    // matches fixed_game_mode, so the two must change together.
    persis->track_saveName = "tutorial_house_heli";
    persis->gameMode_saveName = "tutorial_house_heli_fix";
    persis->vehicle_saveName = "training_heli";
    GetApp().Prefs().SetInt("tutorial_house_heli_fix", 5);
    if (!advanced_scenarios.empty()) {
        const AdvancedScenarioInfo& s0 = advanced_scenarios[0];
        if (!s0.gameModes.empty()) persis->actual_levelUnlock_saveName = s0.gameModes[0].unlock_level_save_name;
        if (!s0.tutorial.lessons.empty()) persis->actual_trackName = s0.tutorial.lessons[0].title;
    }
    persis->game_sceneName = gameSetup->scenarios[0].resource_name;
    persis->nextScene = persis->scenario_resource;
    if (multiplayerController) multiplayerController->general_lock = true;
    ClearReferences();
    LoadNeutralScene();
}

// Releases the scene's objects before the scene changes. The carrier and the multiplayer
// controller stay referenced, because StartGame still writes to the carrier afterwards. Since
// persis_pref is cleared, a later DataSetup on this object would make the empty carrier instead of
// a prefab copy.
void SceneController_menu::ClearReferences() {
    if (multiplayerController) multiplayerController->GetGameObject().SendMessage("DeAssignReferences");
    if (musicController) musicController->GetGameObject().SendMessage("DeAssignReferences");
    mainStaticRoot = nullptr;
    persis_obj = nullptr;
    persis_pref = nullptr;
    importantInfoWindow = nullptr;
    stageCamera = nullptr;
    panelManager = nullptr;
    mainPanel = nullptr;
    uiManager = nullptr;
    touchOrbit = nullptr;
    newsPanel = nullptr;
    multiplayerSelectionScreen = nullptr;
    waiting_other_player_screen = nullptr;
    multiplayerController_prefab = nullptr;
}

// ---- a match's choice ----

int SceneController_menu::FindScenarioBasedOnName(const std::string& nm) const {
    // An unknown name gives 0, the same answer as the first scenario, so a caller cannot tell the
    // two apart.
    if (!gameSetup) return 0;
    for (size_t i = 0; i < gameSetup->scenarios.size(); ++i)
        if (gameSetup->scenarios[i].resource_name == nm) return int(i);
    return 0;
}

void SceneController_menu::SetSelectionBasedOnMatchInfo(const std::string& scenario, int gameMode_id, int track) {
    multiplayer_on = true;
    Log::Info("SceneController_menu: match choice: scenario " + scenario + ", mode " + std::to_string(gameMode_id));
    // A peer's values are validated against this device's catalogue before they are stored.
    const int sc = FindScenarioBasedOnName(scenario);
    StoreKey(ScenarioKey(), sc);
    const int mainId = Bounded(gameMode_id, int(gameModes.size()), "match main mode");
    StoreKey(MainModeKey(), mainId);
    int tracks = 0;
    if (sc < int(advanced_scenarios.size())) {
        // Asking with -1 shows whether the scenario has this mode at all. If not, the track count
        // stays 0 and the track is stored as 0; with 3 tracks, a received 4 also becomes 0.
        const int m = FindMode(sc, mainId, -1);
        if (m >= 0) tracks = int(advanced_scenarios[size_t(sc)].gameModes[size_t(m)].tracks.size());
    }
    StoreKey(TrackKey(), Bounded(track, tracks, "match track"));
    if (heli_panel) heli_panel->disable_back_button = true;
    if (!panelManager) panelManager = UIPanelManager::Instance(GetApp());
    // Must follow the key writes and the multiplayer switch, because it reads both; it also has
    // the vehicle list ready before the "HeliSelect" panel is brought in.
    CheckStuff();
    if (newsPanel) newsPanel->SendMessage("Disable");
    if (panelManager) panelManager->BringIn("HeliSelect");
}

}  // namespace pw
