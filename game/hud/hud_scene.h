// IHudScene: what the HUD and the window manager call on the scene hub of a game scene (the
// SceneController_game on the object "SceneController"): the start flags and the start hold, the
// player's life, the pause broadcasts to the vehicle, the fast restart, the mode's root object,
// the carrier of the run and the match, and what the settings panels read of the vehicle. The hub implements it; FindSceneHub<IHudScene> finds it.
#pragma once

namespace pw {

class GameObject;
class Transform;
class PersistanceController;

class IHudScene {
public:
    virtual ~IHudScene() = default;
    virtual bool Start0() const = 0;
    virtual bool Start1() const = 0;
    // Clears the briefing hold; the staged start then goes on to start1.
    virtual void ReleaseStartHold() = 0;
    virtual float PlayerLife() const = 0;
    virtual float PlayerMaxLife() const = 0;
    // The instruments: the battery (0 to 1), the radio signal (0 to 1) and the aircraft's visual
    // body (null until the vehicle has set it).
    virtual float BatteryNormalized() const = 0;
    virtual float RadioSignal() const = 0;
    virtual Transform* SmoothedTarget() const = 0;
    // "PauseGame" / "UnPauseGame" to the vehicle and everything under it.
    virtual void PauseGame() = 0;
    virtual void UnPauseGame() = 0;
    virtual bool FastRestartAllowed() const = 0;
    // The mode's row says its controller restarts in place (free flight).
    virtual bool ModeRestartsInPlace() const = 0;
    virtual void FastRestart() = 0;
    virtual bool MultiplayerOn() const = 0;
    // A two-player mode is running (a retry then respawns instead of reloading).
    virtual bool MatchModeRunning() const = 0;
    // Leaves a running match unless the player joined it by invitation.
    virtual void LeaveMatchForMenu() = 0;
    virtual GameObject* GameModeRoot() const = 0;
    virtual PersistanceController* Carrier() const = 0;
    // The settings panels: the vehicle kind (1 plane, 2 helicopter), whether the run hides the
    // vehicle options, and the device class the interface is laid out for.
    virtual int VehicleType() const = 0;
    virtual bool VehicleOptsDisabled() const = 0;
    virtual int DeviceClass() const = 0;
};

}  // namespace pw
