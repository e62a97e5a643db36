/*
 * Runs a game scene from load to play and keeps the references its parts share. Start launches a
 * staged coroutine: the first stage finds the carrier, input, music and cameras and begins loading
 * vehicle and mode, the second finds the HUD and fills the briefing from the mode table, and later
 * stages wait for the start hold and the tips. Vehicle loading runs beside it and pauses until the
 * new vehicle calls back through RegisterPlane or SetVehicleReady. A fast restart destroys the
 * vehicle, reuses that loading routine, then tells cameras, HUD and mode. Optional collaborators
 * are tested before use, but the carrier must be set before a mode or vehicle is loaded.
 */
#include "game/game_scene/scene_controller_game.h"

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/cameras/main_camera_controller.h"
#include "game/controls/fire_button.h"
#include "game/controls/input_controller.h"
#include "game/flight/airstrip_manager.h"
#include "game/flight/plane_controller.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/app.h"
#include "engine/render/render_system.h"
#include "game/hud/black_panel.h"
#include "game/hud/game_end_window.h"
#include "game/hud/gui_controller.h"
#include "game/hud/main_gui.h"
#include "game/hud/settings_controller.h"
#include "game/hud/settings_vehicle_controller.h"
#include "game/hud/tips_controller.h"
#include "game/modes/game_mode_controller.h"
#include "game/multiplayer/multiplayer_network_controller.h"
#include "game/services/submit_local_score.h"
#include "game/shell/main_audio_controller.h"
#include "game/shell/music_controller.h"
#include "game/shell/persistance_controller.h"
#include "game/world/fans_handler.h"
#include "game/world/game_area_controller.h"
#include "game/world/game_map_controller.h"
#include "game/world/lod_controller.h"

namespace pw {

namespace {
void DebugLog(const std::string& text) { Log::Debug(text); }
}  // namespace

void SceneController_game::PlayerInfo::Reflect(TypeBuilder<PlayerInfo>& t) {
    PW_FIELD(t, life);
    PW_FIELD(t, maxLife);
    PW_FIELD(t, life_normalized);
    PW_FIELD(t, battery);
    PW_FIELD(t, max_batt);
    PW_FIELD(t, battery_normalized);
}

// Turns the raw values into shares of their maximum: life 30 of maxLife 120 gives 0.25. A maximum
// of 0 gives 0 instead of a division by zero. The result is not clamped, so life above maxLife
// gives more than 1.
void SceneController_game::PlayerInfo::MyNormalize() {
    life_normalized = maxLife != 0 ? life / maxLife : 0.0f;
    battery_normalized = max_batt != 0 ? battery / max_batt : 0.0f;
}

// Lists the fields that scene data can fill; run-time state such as persis, main_gui and the start
// flags is left out. inputController and airstripManager are listed although set-up can find them,
// because FirstSetup searches only when they are empty, so an assigned object wins.
void SceneController_game::Reflect(TypeBuilder<SceneController_game>& t) {
    PW_FIELD(t, device_save_name);
    PW_FIELD(t, special_device_settings);
    PW_FIELD(t, radioInfo);
    PW_FIELD(t, takeOff_pos);
    PW_FIELD(t, takeOff_pos_water);
    PW_FIELD(t, debug);
    PW_FIELD(t, debug_game_mode);
    PW_FIELD(t, debug_persis);
    PW_FIELD(t, overrideEngineVol);
    PW_FIELD(t, engineVol);
    PW_FIELD(t, gameMode_prefab);
    PW_FIELD(t, playerInfo);
    PW_FIELD(t, v_type);
    PW_FIELD(t, actual_radio_holder);
    PW_FIELD(t, inputController);
    PW_FIELD(t, mainAudio);
    PW_FIELD(t, stuffHolder);
    PW_FIELD(t, musicController_prefab);
    PW_FIELD(t, scoreSubmit);
    PW_FIELD(t, fast_restart);
    PW_FIELD(t, water_start_selected);
    PW_FIELD(t, waterAirstrip);
    PW_FIELD(t, cameraController);
    PW_FIELD(t, airstripManager);
    PW_FIELD(t, lodController);
    PW_FIELD(t, areaController);
    PW_FIELD(t, fansHandler);
    PW_FIELD(t, body_mesh);
    PW_FIELD(t, tipController);
    // These methods are registered by name, the form in which SendMessage and BroadcastMessage
    // address a call. Renaming one means changing the strings that name it as well.
    PW_MESSAGE(t, Crash);
    PW_MESSAGE(t, ReleaseStartHold);
    PW_MESSAGE(t, FastRestart);
    PW_MESSAGE(t, PauseGame);
    PW_MESSAGE(t, UnPauseGame);
    PW_MESSAGE(t, Drone_SetFlightMode);
    PW_MESSAGE(t, Drone_ToggleGoHome);
}

void SceneController_game::Start() { StartCoroutine(StagedStart()); }

// ---- staged start ----

Routine SceneController_game::StagedStart() {
    // FirstSetup must come first: MainSetup uses the device class and the mode index it reads, and
    // the carrier it finds. Both finish before the first wait, so they run in one go.
    FirstSetup();
    MainSetup();
    co_await Wait(0.2);
    start0 = true;
    // Needs the sticks prepared in FirstSetup and the window manager found in MainSetup, so it
    // cannot move ahead of either.
    SettingsSetup();
    co_await Wait(0.2);
    while (gameStart_hold) co_await NextFrame();
    // The vehicle is told to run only after the hold is released. The hold is raised in MainSetup,
    // so a release that came before that would be overwritten.
    UnPauseGame();
    GetApp().GetResources().UnloadUnusedAssets();
    if (TipsController* tips = tipController.Get()) {
        tips->Setup(main_gui.Get());
        tips->StartCoroutine(tips->CheckTips());
        // A tips object hidden meanwhile stops its check: the start does not wait for it then.
        while (tipController && tipController->GetGameObject().ActiveInHierarchy() && !tipController->Done())
            co_await NextFrame();
    }
    // Reached at once when there is no tips object; otherwise only after the tips are done or
    // their object is hidden.
    start1 = true;
}

// Later steps here depend on earlier ones: the carrier supplies the preference keys and resource
// names, and the device values must be read before the level-of-detail and camera set-up.
void SceneController_game::FirstSetup() {
    App& app = GetApp();
    if (!airstripManager) airstripManager = app.FindObjectOfType<AirstripManager>();
    DebugLog("SceneController    FirstSetup()    --- start -----");
    // An input controller on this object is preferred; the scene-wide instance is the fallback. If
    // neither exists the pointer stays null, and each use in this class tests it.
    if (!inputController) inputController = GetComponent<InputController>();
    if (!inputController) inputController = app.Instances().Get<InputController>();
    // The carrier is sought in three steps: the existing instance, then the debug_persis template,
    // then a new object with default values. The code below dereferences persis without a test and
    // relies on one of these having succeeded.
    persis = app.Instances().Get<PersistanceController>();
    if (!persis) {
        if (debug_persis) {
            tmp_obj = app.Instantiate(*debug_persis);
            if (tmp_obj) persis = tmp_obj->GetComponent<PersistanceController>();
        }
        if (!persis) {
            Log::Error("SceneController_game: no PersistanceController and no debug_persis carrier; using an empty carrier");
            tmp_obj = &app.CreateObject("PersistanceController");
            persis = &tmp_obj->AddComponent<PersistanceController>();
        }
    }
    // A music controller that already exists is reused, so the prefab is instantiated only when
    // none is found and two do not play side by side.
    if (auto* music = app.FindObjectOfType<MusicController>()) {
        musicController = music;
    } else if (musicController_prefab) {
        musicController_prefab_obj = app.Instantiate(*musicController_prefab);
        if (musicController_prefab_obj) musicController = musicController_prefab_obj->GetComponent<MusicController>();
    }
    // Two values are kept per device, the second under a suffixed key: with the default name they
    // are "device_settings" and "device_settings_real_". The first goes to the resolution and HUD
    // set-up, the second to quality and level of detail. An empty name leaves both as they are and
    // applies no special setting.
    if (!device_save_name.empty()) {
        actual_device_res = app.Prefs().GetInt(device_save_name);
        actual_device_real = app.Prefs().GetInt(device_save_name + "_real_");
        HandleSpecialDeviceSettings(actual_device_real);
    }
    // The scene begins at normal speed, whatever time scale was in force before it.
    app.GetTime().timeScale = 1.0f;
    if (lodController && lodController->GetGameObject().ActiveInHierarchy()) lodController->Setup(actual_device_real);
    SetupCameras();
    chosen_game_mode = app.Prefs().GetInt(persis->gameMode_saveName);
    Log::Info("SceneController_game: chosen game mode " + std::to_string(chosen_game_mode));
    if (auto* audio = app.GetSystem<AudioSystem>()) audio->SetMasterVolume(1.0f);
    if (inputController) {
        inputController->SetupSticks();
        inputController->SetEnabled(false);  // no control values until the countdown ends
    }
    // With debug set, neither the vehicle nor the mode template is loaded; the debug mode index is
    // written to the preferences instead.
    if (debug) {
        app.Prefs().SetInt(persis->gameMode_saveName, debug_game_mode);
    } else {
        // StartCoroutine runs VehicleSetup up to its first wait, so the vehicle is loaded and
        // instantiated before the mode template is. The rest of VehicleSetup continues in later
        // frames, beside the staged start.
        StartCoroutine(VehicleSetup());
        GameModeLoad();
    }
    DebugLog("SceneController    FirstSetup()    --- end -----");
}

void SceneController_game::SettingsSetup() {
    // The in-game settings panel applies the stored layout, tilt and volumes at its set-up; a
    // scene without one still applies the stored layout, so it holds from the start of the run.
    if (SettingsController* settings = guiController ? guiController->settings_gui.Get() : nullptr) {
        settings->Setup();
        return;
    }
    if (!inputController) return;
    // The stored transmitter layout has to be loaded before SetupControl applies it.
    inputController->LoadRemoteMode();
    inputController->SetupControl();
}

// Applies the graphics quality of the rows whose dev_id matches. The loop does not stop at a
// match, so with two rows for one device the later one stands. No match leaves the quality level
// alone.
void SceneController_game::HandleSpecialDeviceSettings(int dev) {
    for (const auto& s : special_device_settings) {
        if (s.dev_id != dev) continue;
        if (auto* render = GetApp().GetSystem<RenderSystem>()) render->Quality().SetQualityLevel(s.graphics_quality, true);
        Log::Info(" >>>>>>>>>>>>> HandleSpecialDeviceSettings(dev : int) " + std::to_string(s.graphics_quality));
    }
}

// Instantiates the mode's own object, which is separate from the mode table in gameMode_obj. On a
// missing template actual_gameMode_root stays empty, and FastRestartCR tests for that before
// messaging it.
void SceneController_game::GameModeLoad() {
    const std::string path = "GameModes/" + persis->gameMode_resource;
    res_gameMode_prefab = GetApp().GetResources().Load<GameObject>(path);
    if (!res_gameMode_prefab) {
        Log::Error("SceneController_game: no game mode template \"" + path + "\"");
        return;
    }
    actual_gameMode_root = GetApp().Instantiate(*res_gameMode_prefab);
}

void SceneController_game::MainSetup() {
    App& app = GetApp();
    DebugLog("SceneController    MainSetup()    --- start -----");
    guiController = app.FindObjectOfType<GuiController>();
    main_gui = app.FindObjectOfType<MainGui>();
    // Counts the set-ups of this scene across sessions: a stored 4 becomes 5 and is written back
    // at once.
    time_counter = app.Prefs().GetInt("time_counter") + 1;
    app.Prefs().SetInt("time_counter", time_counter);
    gameStart_hold = true;
    // The table must exist before SetupGameMode below, which gives up without rows. main_gui must
    // be found by then too, or the briefing is only stored and logged.
    if (gameMode_prefab) {
        gameMode_obj = app.Instantiate(*gameMode_prefab);
        if (gameMode_obj) gameModeController = gameMode_obj->GetComponent<GameModeController>();
    }
    if (inputController) inputController->SetupResolution(actual_device_res);
    if (guiController) guiController->SetupRes(actual_device_res);
    SetupGameMode(chosen_game_mode);
    if (combat_mode) Log::Info("SceneController_game: combat scene");
}

// Copies one row of the mode table into the hub and the HUD. Without a table it returns early,
// leaving combat_mode, mode_restarts_in_place and the briefing texts unchanged.
void SceneController_game::SetupGameMode(int mode_) {
    DebugLog("SceneController    SetupGameMode(mode_ : int)     --- start-----  +   mode_ : " + std::to_string(mode_));
    if (!gameModeController || gameModeController->gameModes.empty()) {
        Log::Error("SceneController_game: no mode table (gameMode_prefab with a GameModeController and rows)");
        return;
    }
    const auto& rows = gameModeController->gameModes;
    // With 5 rows, valid indices are 0 to 4, so a stored 7 or -1 becomes 0. Only the parameter
    // changes; chosen_game_mode keeps the stored number.
    if (mode_ < 0 || mode_ >= int(rows.size())) {
        Log::Error("SceneController_game: stored mode index " + std::to_string(mode_) + " is outside the mode table (" +
                   std::to_string(rows.size()) + " rows); using row 0");
        mode_ = 0;
    }
    const auto& row = rows[size_t(mode_)];
    combat_mode = row.combat_mode;
    mode_restarts_in_place = row.restarts_in_place;
    if (main_gui) {
        main_gui->SetupInfoPanel(actual_device_res, row.info_panel_type);
        if (row.score_bar < 1) main_gui->ScorePanelOff();
        else main_gui->SetupScorePanel();
    }
    std::string description;
    // Vehicle types count from 1 and the list from 0: type 1 reads entry 0, and type 3 with only
    // two entries takes the warning branch.
    if (v_type >= 1 && v_type - 1 < int(row.descritpion.size())) {
        description = row.descritpion[size_t(v_type - 1)];
    } else {
        // Vehicle type 0 (a plane on the scene's own take-off points) or a short list: the mode
        // name alone, with an empty description.
        Log::Warning("SceneController_game: mode \"" + row.game_mode_name + "\" has no description for vehicle type " +
                     std::to_string(v_type));
    }
    briefingTitle_ = row.game_mode_name;
    briefingTrack_ = persis ? persis->actual_trackName : "";
    briefingText_ = description;
    Log::Info("SceneController_game: briefing \"" + briefingTitle_ + "\" / \"" + briefingTrack_ + "\"");
    // The texts are kept in members first, so they can be read even without a HUD. An empty track
    // name selects the two-text form of the panel.
    if (BlackPanel* briefing = main_gui ? main_gui->blackPanelController.Get() : nullptr) {
        if (briefingTrack_.empty()) briefing->UpdatePanel(briefingTitle_, briefingText_);
        else briefing->UpdatePanel(briefingTitle_, briefingTrack_, briefingText_);
    }
    DebugLog("SceneController    SetupGameMode(mode_ : int)     --- END----");
}

// ---- vehicle ----

void SceneController_game::CheckVehicleForTrack() {
    // check_v ends up true only when the carrier's vehicle was found on the list that applies; a
    // replacement or a skipped check leaves it false.
    check_v = false;
    auto& lists = persis->tracks_vehicles;
    if (chosen_track < 0 || chosen_track >= int(lists.size())) {
        Log::Error("SceneController_game: stored track index " + std::to_string(chosen_track) + " is outside the " +
                   std::to_string(lists.size()) + " per-track vehicle lists; vehicle check skipped");
        return;
    }
    const VehicleTrackInfo& info = lists[size_t(chosen_track)];
    // A reference, so a replacement is written into the carrier itself; VehicleSetup then loads
    // that vehicle and VehicleResource() reports it.
    std::string& vehicle = persis->vehicle_resource;
    auto onList = [&](const std::vector<std::string>& l) { return std::find(l.begin(), l.end(), vehicle) != l.end(); };
    // Without the pro choice the easy list decides: for easy vehicles A and B, a stored B is kept
    // and a stored C becomes A.
    if (!persis->pro_vehicle_chosen && !info.easy_vehicles.empty()) {
        check_v = onList(info.easy_vehicles);
        if (!check_v) vehicle = info.easy_vehicles[0];
        return;
    }
    // The track has no easy vehicles, so the first pro vehicle is taken without looking at the
    // stored one.
    if (!persis->pro_vehicle_chosen && !info.pro_vehicles.empty()) {
        vehicle = info.pro_vehicles[0];
        return;
    }
    // Reached with the pro choice made, or with both lists empty. An empty pro list means there is
    // nothing to compare with, and the stored vehicle stays.
    if (info.pro_vehicles.empty()) return;
    check_v = onList(info.pro_vehicles);
    if (!check_v) vehicle = info.pro_vehicles[0];
}

Routine SceneController_game::VehicleSetup() {
    App& app = GetApp();
    DebugLog("SceneController    VehicleSetup()    --- start -----");
    // Without a key chosen_track keeps its present value, which is 0 unless something has set it.
    if (!persis->track_saveName.empty()) chosen_track = app.Prefs().GetInt(persis->track_saveName);
    if (!persis->tracks_vehicles.empty()) CheckVehicleForTrack();
    const std::string path = "Vehicles/" + persis->vehicle_resource;
    res_vehicle_prefab = app.GetResources().Load<GameObject>(path);
    // Cleared before Instantiate, because the new vehicle may report ready during that call;
    // clearing it afterwards would lose the report and the wait below would not end.
    vehicle_ready = false;
    if (!res_vehicle_prefab) {
        Log::Error("SceneController_game: no vehicle template \"" + path + "\"");
        co_return;
    }
    // Strip 0, spot 0 (a scene without strips: its first take-off point).
    Vector3 pos;
    // With neither a strip nor a take-off point, the vehicle appears at the default position,
    // unrotated.
    Quaternion rot = Quaternion::Identity();
    Transform* first = airstripManager ? airstripManager->GetStartPosition(0, 0) : nullptr;
    if (!first && !takeOff_pos.empty()) first = takeOff_pos[0].Get();
    if (first) {
        pos = first->Position();
        rot = first->Rotation();
    }
    // This first placement cannot choose between land and water, since that is known only once the
    // plane has registered. The final spot is therefore set after the wait.
    v_instantiated = app.Instantiate(*res_vehicle_prefab, pos, rot);
    co_await Until([this] { return vehicle_ready; });
    // Type 0 uses the scene's own take-off points and moves only the position, keeping the
    // rotation given at creation. An empty list or an unset first entry leaves the vehicle where
    // it is.
    if (v_type == 0) {
        auto& list = planeWaterCapable_ ? takeOff_pos_water : takeOff_pos;
        if (!list.empty() && list[0] && v_instantiated) v_instantiated->GetTransform().SetPosition(list[0]->Position());
    } else if (v_type == 1) {
        if (planeWaterCapable_) Log::Info("SceneController_game Asking for water airstrip");
        // With the default waterAirstrip of 2, a water-capable plane goes to strip 2 and any other
        // to strip 0, in both cases at spot 0.
        if (airstripManager) airstripManager->SetStartPosition(planeWaterCapable_ ? waterAirstrip : 0, 0, v_instantiated.Get(), true);
        if (radioInfo.hasBasicRoundRange)
            if (auto* plane = dynamic_cast<PlaneController*>(planeScript.Get())) plane->SetRadioRange(radioInfo.radio_range);
        // Passes the remembered flight mode to the new vehicle, so a drone created by a fast
        // restart takes up the mode of the one before it.
        Drone_SetFlightMode(drone_flightMode);
    }
    DebugLog("SceneController    VehicleSetup()    --- end -----");
}

// Clears the helicopter reference so that only one of the two scripts is set. A water-only plane
// counts as water-capable regardless; one that can merely land on water does so only when
// water_start_selected is on.
void SceneController_game::RegisterPlane(Component& plane, bool waterOnly, bool canLandOnWater) {
    planeScript = &plane;
    heliScript2 = nullptr;
    planeWaterCapable_ = waterOnly || (canLandOnWater && water_start_selected);
    vehicle_ready = true;
}

// The counterpart for helicopters: it takes over the vehicle type but leaves vehicle_ready alone,
// which is why VehicleReadyForRestart also looks at heliScript2.
void SceneController_game::RegisterHelicopter(Component& heli, int vehicleType) {
    heliScript2 = &heli;
    planeScript = nullptr;
    v_type = vehicleType;
}

// The title is logged even when there is no window to show it.
void SceneController_game::ShowEndWindow(const std::string& title, const std::string& content, int buttons) {
    Log::Info("SceneController_game: end window \"" + title + "\"");
    GameEndWindow* window = main_gui ? main_gui->gameEnd_window.Get() : nullptr;
    if (!window) return;
    window->UpdatePanel(title, content);
    window->SetupButtons(buttons);
}

// Goes through the window manager, unlike PauseGame, which informs only the vehicle.
void SceneController_game::PauseFromWindows() {
    if (guiController) guiController->PauseGame();
}

void SceneController_game::ActivateProInvertedButtons() {
    if (main_gui) main_gui->ActivateProInvertedButtons();
}

// Unset entries are skipped, so the result can be shorter than the HUD's list and its indices need
// not match. The pointers are borrowed from the HUD.
std::vector<MagnetButton*> SceneController_game::MagnetButtons() const {
    std::vector<MagnetButton*> out;
    if (main_gui)
        for (auto& m : main_gui->magnet_buttons)
            if (m) out.push_back(m.Get());
    return out;
}

void SceneController_game::SetupMagnetButtons(MagnetButtonTarget* hookController) {
    if (main_gui) main_gui->SetupMagnetButtons(hookController);
}

// Remembers the spot even when it is null or no vehicle exists, but moves the vehicle only when
// both are there. The rotation is not changed.
void SceneController_game::SetupVehicleStartPos(Transform* start_pos) {
    actual_start_pos = start_pos;
    if (!start_pos || !v_instantiated) return;
    v_instantiated->GetTransform().SetPosition(start_pos->Position());
    // The vehicle's bodies go with it, at rest (a body keeps its own pose until told).
    for (Rigidbody* rb : v_instantiated->GetComponentsInChildren<Rigidbody>()) {
        // The root has moved already, so each body's transform gives its new place with its offset
        // kept: a body 2 units above the root stays 2 units above it.
        rb->SetPosition(rb->GetTransform().Position());
        rb->SetVelocity({});
        rb->SetAngularVelocity({});
    }
}

// ---- countdown ----

void SceneController_game::StartCountdown(int s) { StartCoroutine(StartCountdownCR(s)); }

// Waits before it shows, so the digit on screen is the seconds left: a count of 3 shows 2, 1 and 0
// at one-second steps, then starts. A count of 0 or less skips the loop and starts at once.
Routine SceneController_game::StartCountdownCR(int s) {
    secs = s;
    DebugLog("SceneController_game: countdown " + std::to_string(s));
    while (secs > 0) {
        co_await Wait(1.0);
        if (mainAudio && stuffHolder) mainAudio->PlayAudio(stuffHolder->beep_countdown);
        secs -= 1;
        OnScreenMessage(std::to_string(secs));
    }
    // Ends the lock set in FirstSetup; control comes on before start2 is raised.
    if (inputController) inputController->SetEnabled(true);
    if (mainAudio && stuffHolder) mainAudio->PlayAudio(stuffHolder->start_sound);
    start2 = true;
    DebugLog("SceneController_game: start2");
}

InputController* SceneController_game::GetInputController() const { return inputController.Get(); }

std::string SceneController_game::VehicleResource() const { return persis ? persis->vehicle_resource : std::string(); }

std::string SceneController_game::ScenarioResource() const { return persis ? persis->scenario_resource : std::string(); }

// A null plane registers nothing and leaves the map alone, yet the smoothed target and the trigger
// are still replaced. The water flags are read from the plane here, so they must be set before
// this call.
void SceneController_game::SetPlane(PlaneController* plane, Transform* smoothed, Collider* trigger) {
    if (plane) RegisterPlane(*plane, plane->waterOnly, plane->canLandOnWater);
    smoothedTarget = smoothed;
    playerTrigger = trigger;
    // The map marks the aircraft.
    if (plane && guiController && guiController->mapController)
        if (auto* map = guiController->mapController->GetComponent<GameMapController>()) map->player_pos = &plane->GetTransform();
}

// Battery comes before life in both pairs of arguments. The shares are recomputed on each call, so
// BatteryNormalized() agrees with the values just given.
void SceneController_game::SetPlayerInfo(float battery, float life, float maxBattery, float maxLife) {
    playerInfo.battery = battery;
    playerInfo.life = life;
    playerInfo.max_batt = maxBattery;
    playerInfo.maxLife = maxLife;
    playerInfo.MyNormalize();
}

void SceneController_game::ShowRedMessage(const std::string& text, float seconds) {
    messages_.push_back(text);
    if (main_gui) main_gui->OnScreenMessageRedDisplay(text, seconds);
    Log::Info("SceneController_game: red message \"" + text + "\" for " + std::to_string(seconds) + " s");
}

void SceneController_game::UpdateDamage(float life, float maxLife) {
    if (main_gui) main_gui->UpdateDamage(life, maxLife);
}

void SceneController_game::OnScreenMessage(const std::string& text) {
    messages_.push_back(text);
    if (main_gui) main_gui->OnScreenMessageDisplay(text, 0, true);
    Log::Info("SceneController_game: on-screen message \"" + text + "\"");
}

// ---- fast restart ----

void SceneController_game::FastRestart() {
    // FastRestartCR raises this flag before its first wait, so a second call in the same frame is
    // already turned away.
    if (fastRestart_yield) {
        Log::Warning("FastRestart() SceneController ---- ignored: a fast restart is already running");
        return;
    }
    StartCoroutine(FastRestartCR());
}

bool SceneController_game::VehicleReadyForRestart() const {
    // Only the plane raises vehicle_ready; a helicopter of the new vehicle counts once it has
    // registered itself.
    return vehicle_ready || bool(heliScript2);
}

Routine SceneController_game::FastRestartCR() {
    App& app = GetApp();
    fastRestart_yield = true;
    Log::Info("FastRestart() SceneController ---- step 1");
    // The old vehicle and both script references go before the new one is requested; a helicopter
    // reference left over would make VehicleReadyForRestart true at once.
    if (v_instantiated) app.Destroy(v_instantiated.Get());
    v_instantiated = nullptr;
    heliScript2 = nullptr;
    planeScript = nullptr;
    // Lifts a paused or slowed game to normal speed: 0 and 0.5 become 1, while 2 stays 2.
    if (app.GetTime().timeScale < 1.0f) app.GetTime().timeScale = 1.0f;
    app.GetResources().UnloadUnusedAssets();
    vehicle_ready = false;
    Log::Info("FastRestart() SceneController ---- step 1.4");
    StartCoroutine(VehicleSetup());
    // VehicleSetup has loaded the template before its first wait: without one no vehicle will
    // ever be ready, so the restart ends here instead of waiting behind the loading panel.
    if (!res_vehicle_prefab) {
        // VehicleSetup has logged the error line naming the template.
        Log::Warning("FastRestart() SceneController ---- ended without a vehicle");
        // Without this the flag would stay up and later restarts would be ignored.
        fastRestart_yield = false;
        co_return;
    }
    while (!VehicleReadyForRestart()) co_await NextFrame();
    Log::Info("FastRestart() SceneController ---- step 1.8");
    // The cameras are set up again only now, because their targets belong to the new vehicle.
    if (cameraController) cameraController->Setup();
    Log::Info("FastRestart() SceneController ---- step 2");
    if (guiController) guiController->GetGameObject().BroadcastMessage("FastRestart");
    if (SettingsVehicleController* options = SettingsVehicleController::Instance()) options->FastRestart();
    // A HUD under the window manager's object has had the broadcast already.
    if (main_gui && !(guiController && main_gui->GetTransform().IsChildOf(guiController->GetTransform())))
        main_gui->GetGameObject().BroadcastMessage("FastRestart");
    // The mode is told last, when vehicle, cameras and HUD have been through their restart. The
    // running flag is still up, so a handler that calls FastRestart meets the ignored branch.
    if (actual_gameMode_root) actual_gameMode_root->SendMessage("FastRestart");
    fastRestart_yield = false;
    if (main_gui && main_gui->loadingPanel) main_gui->loadingPanel->GetGameObject().SetActive(false);
    ++fastRestartsDone_;
    Log::Info("FastRestart() SceneController --- THE END");
}

// ---- small operations ----

void SceneController_game::PauseGame() {
    if (v_instantiated) v_instantiated->BroadcastMessage("PauseGame");
}

void SceneController_game::UnPauseGame() {
    if (v_instantiated) v_instantiated->BroadcastMessage("UnPauseGame");
}

// Stores the area's values for later readers and hands the fixed camera holder on at once, null
// included.
void SceneController_game::Area(int area_n, float signal_mod, Transform* fixed_cam_holder) {
    radio_signal_modifier = signal_mod;
    actual_area = area_n;
    actual_fixed_cam_holder = fixed_cam_holder;
    if (cameraController) cameraController->ChangeFixedHolder(fixed_cam_holder);
    DebugLog("[SCENE CONTROLLER] player entered area : " + std::to_string(area_n));
}

Collider* SceneController_game::PlayerTrigger() const { return playerTrigger.Get(); }

GameAreaController* SceneController_game::AreaController() const { return areaController.Get(); }

MainCameraController* SceneController_game::CameraController() const { return cameraController.Get(); }

// The return value tells the caller whether level of detail is in use; on false nothing has been
// changed.
bool SceneController_game::ReadyLodAreas(int area) {
    // A controller that its device class switched off (every area shown) is no controller here.
    if (!lodController || !lodController->GetGameObject().ActiveInHierarchy()) return false;
    lodController->started = true;
    lodController->FindCloseLodAreas(area);
    return true;
}

void SceneController_game::AddScore(int score_, int) {
    score += score_;
    Log::Info("Score : " + std::to_string(score));
}

// The request is stored first and then replaced by whatever mode the plane reports back. With no
// plane present the request stays and VehicleSetup applies it later.
void SceneController_game::Drone_SetFlightMode(int md) {
    drone_flightMode = md;
    if (auto* plane = dynamic_cast<PlaneController*>(planeScript.Get())) drone_flightMode = plane->DroneSetMode(md);
}

void SceneController_game::ShowDroneControls() {
    // Found by name below the HUD's transform, so renaming that object breaks the lookup. A scene
    // without a HUD ends in the same error line.
    Transform* buttons = main_gui ? main_gui->GetTransform().Find("DroneButtons") : nullptr;
    if (buttons) buttons->GetGameObject().SetActive(true);
    else Log::Error("SceneController_game: the HUD has no DroneButtons; the drone's modes and return-home stay off screen");
}

void SceneController_game::Drone_ToggleGoHome() {
    if (auto* plane = dynamic_cast<PlaneController*>(planeScript.Get())) plane->DroneToggleGoHome();
}

PersistanceController* SceneController_game::Carrier() const { return persis.Get(); }
SubmitLocalScore* SceneController_game::ScoreSubmit() const { return scoreSubmit.Get(); }
MainAudioController* SceneController_game::MainAudio() const { return mainAudio.Get(); }

// A controller alone is not enough: the match counts as running once its gameController is set as
// well.
bool SceneController_game::MatchModeRunning() const {
    return multiplayerController && multiplayerController->gameController;
}

// A player who has been invited is not disconnected here.
void SceneController_game::LeaveMatchForMenu() {
    if (multiplayerController && !multiplayerController->beenInvited) multiplayerController->DisconnectFromMatchHard();
}

IPlaneNetwork* SceneController_game::MatchNetwork() const { return multiplayerController.Get(); }

// The hub only keeps a reference. Until one is set, MatchNetwork() returns null and
// MatchModeRunning() false.
void SceneController_game::SetMultiplayerController(MultiplayerNetworkController* controller) {
    multiplayerController = controller;
}

}  // namespace pw
