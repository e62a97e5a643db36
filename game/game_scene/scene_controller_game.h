// SceneController_game: the hub of a game scene, on the object named "SceneController". It loads
// the mode table and the mode ("GameModes/" + the carrier's mode) and the vehicle ("Vehicles/" +
// the carrier's vehicle, checked against the track's allowed lists), and runs the staged start:
// start0 0.2 s after set-up, start1 once the start hold is released and the tips are shown, start2
// when a mode's countdown has run out (one beep and one digit per second). It also broadcasts pause
// to the vehicle, restarts a run in place (FastRestart), and offers the small scene operations.
//
// Guarantees: the start flags go false -> true once each and are never cleared in the scene (a
// fast restart keeps them). Stored indices from another build never index out of range: a mode
// index outside the table logs and uses row 0; a track index outside the per-track vehicle lists
// skips the vehicle check; a briefing for a vehicle type without a description shows the mode
// name with an empty description. A fast restart counts a helicopter that has registered as
// ready; a second fast restart while one runs is ignored; a fast restart whose vehicle template
// is missing ends at once after the one error line that names it. Scenes started without a
// carrier use their debug carrier.
//
// The input controller is switched off from the first set-up until the countdown ends; the stored
// transmitter layout ("RemoteMode") is applied at start0.
//
// The camera controller (scene data, else the scene's one) gets the view-distance tier of the
// device id at set-up, the vehicle's targets, crashes, area holders and a Setup at fast restart.
//
// The briefing, the countdown digits and the messages go to the HUD (and are kept and logged);
// the briefing's start button (the window manager's action 3) releases the start hold.
// The vehicle starts on the airstrip manager's strip 0, spot 0 (the water strip `waterAirstrip`
// for a water-only plane, or a float plane when `water_start_selected`), where the player may
// change the take-off spot.
// The level-of-detail controller (lodController, optional) is set up with the device class at the
// first set-up and started by the airstrip manager around the take-off strip's area.
// The settings window (the window manager's settings_gui) is set up at start0, and the vehicle
// options panel again at a fast restart. Not yet here: achievements.
// The tips (tipController, optional scene data) are checked after the start hold, and start1
// waits until the player has paged through them.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/cameras/camera_scene.h"
#include "game/combat/i_combat_scene.h"
#include "game/controls/control_scene.h"
#include "game/flight/flight_scene.h"
#include "game/hud/hud_scene.h"
#include "game/game_scene/stuff_holder.h"
#include "game/modes/mode_scene.h"
#include "game/multiplayer/match_scene.h"
#include "game/shell/shell_scene.h"
#include "game/world/world_scene.h"

namespace pw {

class AirstripManager;
class PersistanceController;
class GameModeController;
class MusicController;
class MainAudioController;
class SubmitLocalScore;
class MultiplayerNetworkController;
class MainCameraController;
class MainGui;
class GuiController;
class TipsController;
class LodController;
class GameAreaController;
class FansHandler;

// The hub implements the interface of each folder below it that reads it (docs/ENGINE.md, tiers).
class SceneController_game final : public Behaviour,
                                   public IControlScene,
                                   public IFlightScene,
                                   public IShellScene,
                                   public IModeScene,
                                   public IMatchScene,
                                   public ICameraScene,
                                   public IHudScene,
                                   public ICombatScene,
                                   public IWorldScene {
public:
    struct PlayerInfo {
        float life = 1, maxLife = 1, life_normalized = 1;
        float battery = 1, max_batt = 1, battery_normalized = 1;
        static void Reflect(TypeBuilder<PlayerInfo>& t);
        void MyNormalize();
    };
    struct SignalInfo {
        bool hasBasicRoundRange = false;
        float radio_range = 0;
        static void Reflect(TypeBuilder<SignalInfo>& t) {
            PW_FIELD(t, hasBasicRoundRange);
            PW_FIELD(t, radio_range);
        }
    };
    struct SpecialDeviceSetting {
        int dev_id = 0;
        int graphics_quality = 0;
        static void Reflect(TypeBuilder<SpecialDeviceSetting>& t) {
            PW_FIELD(t, dev_id);
            PW_FIELD(t, graphics_quality);
        }
    };

    // ---- scene data ----
    std::string device_save_name = "device_settings";
    std::vector<SpecialDeviceSetting> special_device_settings;
    SignalInfo radioInfo;
    std::vector<Ref<Transform>> takeOff_pos;
    std::vector<Ref<Transform>> takeOff_pos_water;
    bool debug = false;
    int debug_game_mode = 0;
    Ref<GameObject> debug_persis;
    bool overrideEngineVol = false;
    float engineVol = 1.0f;
    Ref<GameObject> gameMode_prefab;
    int v_type = 1;
    Ref<Transform> actual_radio_holder;
    Ref<MainAudioController> mainAudio;
    Ref<Stuff_holder> stuffHolder;
    Ref<GameObject> musicController_prefab;
    Ref<SubmitLocalScore> scoreSubmit;
    bool fast_restart = false;
    bool water_start_selected = false;
    int waterAirstrip = 2;

    // ---- run-time, read and written by other parts of the game ----
    int actual_device_res = 0;
    int actual_device_real = 0;
    Ref<AudioClip> menuMusic;
    Ref<Component> planeScript;   // the plane's controller, set by its own set-up (RegisterPlane)
    Ref<Component> heliScript2;   // the helicopter model, set by its own set-up (RegisterHelicopter)
    Ref<GameObject> gameMode_obj;
    Ref<GameModeController> gameModeController;
    PlayerInfo playerInfo;
    int v_chosen = 0;
    Ref<GameObject> v_instantiated;
    bool combat_mode = false;
    bool mode_restarts_in_place = false;  // the mode row's restarts_in_place
    float radio_signal = 1.0f;
    float radio_signal_modifier = 1.0f;
    Ref<MusicController> musicController;
    Ref<Transform> smoothedTarget;
    Ref<Collider> playerTrigger;
    Ref<InputController> inputController;  // on this object or found in the scene at set-up
    Ref<MainGui> main_gui;                  // found by type at set-up
    Ref<GuiController> guiController;       // found by type at set-up
    int actual_floor = 1;
    int actual_area = 0;
    Ref<Transform> actual_fixed_cam_holder;
    bool start0 = false, start1 = false, start2 = false;
    int score = 0;
    bool gameStart_hold = false;
    Ref<PersistanceController> persis;
    bool disableVehicleOpts = false;
    Ref<MultiplayerNetworkController> multiplayerController;
    bool multiplayerOn = false;
    int drone_flightMode = 0;
    int time_counter = 0;
    Ref<GameObject> musicController_prefab_obj, tmp_obj;
    Ref<GameObject> actual_gameMode_root;
    int chosen_game_mode = 0;
    bool fastRestart_yield = false;
    Ref<GameObject> res_gameMode_prefab, res_vehicle_prefab;
    bool vehicle_ready = false;
    int chosen_track = 0;
    bool check_v = false;
    Ref<Transform> actual_start_pos;
    int secs = 0;
    Ref<MainCameraController> cameraController;  // scene data, else the scene's one at set-up
    Ref<AirstripManager> airstripManager;         // scene data, else the scene's one at set-up
    Ref<GameObject> body_mesh;                    // a helicopter's body, hidden by the inside view
    Ref<TipsController> tipController;            // scene data, optional
    Ref<LodController> lodController;             // scene data, optional: the area grid
    Ref<GameAreaController> areaController;       // scene data, optional: the game areas
    Ref<FansHandler> fansHandler;                 // scene data, optional: the wind fans the modes set up

    static void Reflect(TypeBuilder<SceneController_game>& t);

    void Start() override;

    // ---- operations ----
    void StartCountdown(int s) override;
    void FastRestart() override;
    void SetupVehicleStartPos(Transform* start_pos) override;
    void PauseGame() override;
    void UnPauseGame() override;
    void Area(int area_n, float signal_mod, Transform* fixed_cam_holder);
    void AddScore(int score_, int player_id);
    void Drone_SetFlightMode(int md);
    void Drone_ToggleGoHome();
    // Clears the briefing hold (the start button of the briefing).
    void ReleaseStartHold() override { gameStart_hold = false; }
    // The vehicle's own set-up: a plane marks itself ready; a helicopter registers with its type.
    void RegisterPlane(Component& plane, bool waterOnly, bool canLandOnWater);
    void RegisterHelicopter(Component& heli, int vehicleType) override;
    // An on-screen message (the HUD's message slot; kept and logged until the HUD exists).
    void OnScreenMessage(const std::string& text) override;

    // The steps, public for tests.
    void FirstSetup();
    void MainSetup();
    void SetupGameMode(int mode_);
    void GameModeLoad();
    Routine VehicleSetup();
    void CheckVehicleForTrack();
    void HandleSpecialDeviceSettings(int dev);
    // At start0: the stored transmitter layout applied to the input controller and its sticks.
    void SettingsSetup();

    // ---- what the HUD and input would show; read by tests ----
    const std::string& BriefingTitle() const { return briefingTitle_; }
    const std::string& BriefingTrack() const { return briefingTrack_; }
    const std::string& BriefingText() const { return briefingText_; }
    const std::vector<std::string>& Messages() const { return messages_; }
    bool FastRestartRunning() const { return fastRestart_yield; }
    int FastRestartsDone() const { return fastRestartsDone_; }

    // ---- what the aircraft and the controls use of the hub ----
    bool Start0() const override { return start0; }
    bool Start1() const override { return start1; }
    bool Start2() const override { return start2; }
    int DeviceClass() const override { return actual_device_res; }
    std::string VehicleResource() const override;
    InputController* GetInputController() const override;
    float RadioSignalModifier() const override { return radio_signal_modifier; }
    Transform* RadioHolder() const override { return actual_radio_holder.Get(); }
    void SetRadioSignal(float normalised) override { radio_signal = normalised; }
    float RadioSignal() const override { return radio_signal; }
    void SetPlane(PlaneController* plane, Transform* smoothed, Collider* trigger) override;
    void SetVehicleReady() override { vehicle_ready = true; }
    void DroneModeConfirmed(int mode) override { drone_flightMode = mode; }
    void ShowDroneControls() override;
    void SetPlayerInfo(float battery, float life, float maxBattery, float maxLife) override;
    void ShowRedMessage(const std::string& text, float seconds) override;
    void UpdateDamage(float life, float maxLife) override;
    std::string ScenarioResource() const override;
    void SetSmoothedTarget(Transform* visualBody) override { smoothedTarget = visualBody; }
    bool CombatMode() const override { return combat_mode; }  // for the aircraft and the weapons alike
    IPlaneNetwork* MatchNetwork() const override;
    AudioClip* ShotClip() const override { return stuffHolder ? stuffHolder->air_shot.Get() : nullptr; }
    AudioClip* ExplosionClip() const override { return stuffHolder ? stuffHolder->explosion.Get() : nullptr; }
    bool ReadyLodAreas(int area) override;

    // ---- what the world uses of the hub ----
    Collider* PlayerTrigger() const override;
    void SetRadioSignalModifier(float modifier) override { radio_signal_modifier = modifier; }
    GameAreaController* AreaController() const override;
    MainCameraController* CameraController() const override;

    AudioClip* MissileStartClip() const override { return stuffHolder ? stuffHolder->missile_start.Get() : nullptr; }
    AudioClip* MissileLoopClip() const override { return stuffHolder ? stuffHolder->missile_loop.Get() : nullptr; }

    // ---- what the helicopter uses of the hub ----
    void SetBodyMesh(GameObject* mesh) override { body_mesh = mesh; }
    void ShowEndWindow(const std::string& title, const std::string& content, int buttons) override;
    void PauseFromWindows() override;
    GameObject* GameModeTable() const override { return gameMode_obj.Get(); }
    AudioClip* HitClip() const override { return stuffHolder ? stuffHolder->hit_s.Get() : nullptr; }
    AudioClip* ChargingClip() const override { return stuffHolder ? stuffHolder->charging_s.Get() : nullptr; }
    void ActivateProInvertedButtons() override;
    bool EngineVolumeOverride(float& volume) const override {
        if (overrideEngineVol) volume = engineVol;
        return overrideEngineVol;
    }
    Component* HeliScript() const override { return heliScript2.Get(); }
    // ---- what the cargo hook uses of the hub ----
    std::vector<MagnetButton*> MagnetButtons() const override;
    void SetupMagnetButtons(MagnetButtonTarget* hookController) override;

    // ---- the cameras (scene_controller_camera.cpp) ----
    void SetTarget(Transform* target, Transform* insideTarget);
    void Crash() override;
    void FloorSetup(float h, int f) override;
    void SetCameraTarget(Transform* target, Transform* insideTarget) override { SetTarget(target, insideTarget); }
    GameObject* BodyMesh() const override;
    Transform* PlaneVisualBody() const override;
    void SetupCameras();

    // ---- what the HUD and the window manager use of the hub ----
    float PlayerLife() const override { return playerInfo.life; }
    float PlayerMaxLife() const override { return playerInfo.maxLife; }
    float BatteryNormalized() const override { return playerInfo.battery_normalized; }
    Transform* SmoothedTarget() const override { return smoothedTarget.Get(); }
    bool FastRestartAllowed() const override { return fast_restart; }
    bool ModeRestartsInPlace() const override { return mode_restarts_in_place; }
    bool MultiplayerOn() const override { return multiplayerOn; }
    bool MatchModeRunning() const override;
    void LeaveMatchForMenu() override;
    GameObject* GameModeRoot() const override { return actual_gameMode_root.Get(); }
    PersistanceController* Carrier() const override;
    int VehicleType() const override { return v_type; }
    bool VehicleOptsDisabled() const override { return disableVehicleOpts; }

    // ---- what the game modes use of the hub ----
    Component* PlaneScript() const override { return planeScript.Get(); }
    SubmitLocalScore* ScoreSubmit() const override;
    MainAudioController* MainAudio() const override;

    // ---- what the match controller uses of the hub ----
    void SetMultiplayerController(MultiplayerNetworkController* controller) override;
    void SetMultiplayerOn(bool on) override { multiplayerOn = on; }

private:
    Routine StagedStart();
    Routine StartCountdownCR(int s);
    Routine FastRestartCR();
    bool VehicleReadyForRestart() const;

    std::string briefingTitle_, briefingTrack_, briefingText_;
    std::vector<std::string> messages_;
    bool planeWaterCapable_ = false;
    int fastRestartsDone_ = 0;
};

}  // namespace pw
