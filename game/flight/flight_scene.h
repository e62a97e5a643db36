// IFlightScene: what the aircraft and the controls read and write on the scene hub (the
// SceneController_game on the object "SceneController"): the start flags, the radio transmitter
// and range factor, the normalised radio signal, the vehicle-ready flag, the player record, the
// device class, the chosen vehicle's resource name, the HUD's red message line, and what a crash
// reaches: the damage bar, the on-screen message, the camera's crash view and the mode's root;
// the scenario's resource name and the level-of-detail areas for the landing strips; the drone's
// mode in force and its HUD controls. The scene
// hub implements it; FindFlightScene finds it on "SceneController" (or on any object) by type.
#pragma once

#include <string>
#include <vector>

#include "engine/math/math.h"

namespace pw {

class App;
class AudioClip;
class Collider;
class Component;
class GameObject;
class InputController;
class MagnetButton;
class MagnetButtonTarget;
class PlaneController;
class Transform;

class IFlightScene {
public:
    virtual ~IFlightScene() = default;
    virtual bool Start0() const = 0;
    virtual bool Start1() const = 0;
    virtual bool Start2() const = 0;
    virtual int DeviceClass() const = 0;                   // actual_device_res
    virtual std::string VehicleResource() const = 0;       // the carrier's vehicle resource name
    virtual InputController* GetInputController() const = 0;
    virtual float RadioSignalModifier() const = 0;         // radio_signal_modifier
    virtual Transform* RadioHolder() const = 0;            // actual_radio_holder
    virtual void SetRadioSignal(float normalised) = 0;     // radio_signal
    virtual float RadioSignal() const = 0;
    virtual void SetPlane(PlaneController* plane, Transform* smoothedTarget, Collider* playerTrigger) = 0;
    virtual void SetVehicleReady() = 0;                    // vehicle_ready
    // playerInfo: battery, life, max_batt, maxLife, then MyNormalize.
    virtual void SetPlayerInfo(float battery, float life, float maxBattery, float maxLife) = 0;
    // MainGui.OnScreenMessageRedDisplay.
    virtual void ShowRedMessage(const std::string& text, float seconds) = 0;
    // SetTarget: the camera follows `target` (the visual body) and sits at `insideTarget` inside.
    virtual void SetCameraTarget(Transform* target, Transform* insideTarget) {}
    // ---- damage and the crash ----
    // MainGui.UpdateDamage: the damage bar after an impact.
    virtual void UpdateDamage(float life, float maxLife) {}
    // MainGui.OnScreenMessageDisplay(text, 0, true): a moving message in a free slot.
    virtual void OnScreenMessage(const std::string& text) {}
    // The camera's crash view.
    virtual void Crash() {}
    // The running mode's root object (actual_gameMode_root), which receives "Crash"; null when none.
    virtual GameObject* GameModeRoot() const { return nullptr; }
    // The carrier's scenario resource name (the landing strips' key prefix).
    virtual std::string ScenarioResource() const { return {}; }
    // The level-of-detail controller, when the scene has one, is marked started and readies the
    // areas close to `area`; false when there is none.
    virtual bool ReadyLodAreas(int area) { return false; }
    // smoothedTarget: the plane's visual body, which the compass, the map and the modes read.
    virtual void SetSmoothedTarget(Transform* visualBody) {}
    virtual bool CombatMode() const { return false; }             // combat_mode: weapons are set up
    virtual AudioClip* ExplosionClip() const { return nullptr; }  // Stuff_holder.explosion
    // ---- the helicopter ----
    // heliScript2 and v_type.
    virtual void RegisterHelicopter(Component& heli, int vehicleType) {}
    // body_mesh: what the inside view hides.
    virtual void SetBodyMesh(GameObject* mesh) {}
    // The HUD's end window: UpdatePanel(title, content), then SetupButtons(buttons).
    virtual void ShowEndWindow(const std::string& title, const std::string& content, int buttons) {}
    // GuiController.PauseGame.
    virtual void PauseFromWindows() {}
    // The mode-table object (gameMode_obj), which also hears "Landed"; null when none.
    virtual GameObject* GameModeTable() const { return nullptr; }
    virtual AudioClip* HitClip() const { return nullptr; }       // Stuff_holder.hit_s
    virtual AudioClip* ChargingClip() const { return nullptr; }  // Stuff_holder.charging_s
    // MainGui.ActivateProInvertedButtons.
    virtual void ActivateProInvertedButtons() {}
    // overrideEngineVol with engineVol: true and the volume when the scene sets one.
    virtual bool EngineVolumeOverride(float& volume) const { return false; }
    // SetupVehicleStartPos: the loaded vehicle is put at the transform's position.
    virtual void SetupVehicleStartPos(Transform* start_pos) {}
    // The game area controller's SetupStartArea; nothing while the scene has none.
    virtual void SetupStartArea(int area_n) {}
    // drone_flightMode: the drone's flight mode in force, as the plane confirms it.
    virtual void DroneModeConfirmed(int mode) {}
    // The HUD's drone controls (the flight modes and return-home) come up: the vehicle is a drone.
    virtual void ShowDroneControls() {}
    // ---- the cargo hook ----
    // MainGui.magnet_buttons: the HUD's magnet buttons (none without a HUD).
    virtual std::vector<MagnetButton*> MagnetButtons() const { return {}; }
    // MainGui.SetupMagnetButtons: links the HUD's magnet buttons to the hook and hides them.
    virtual void SetupMagnetButtons(MagnetButtonTarget* hookController) {}
};

// The scene hub on the object "SceneController", else the first component that implements it.
IFlightScene* FindFlightScene(App& app);

}  // namespace pw
