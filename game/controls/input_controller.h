// InputController: the one component that turns touch sticks, tilt, keyboard axes or a gamepad
// into the four control values every flight model reads (thrust_input, turn_input, roll_input,
// elevator_input). control_mode picks the source (0 sticks, 1 tilt with the left stick, 2 keyboard
// axes, 3 and 4 all zero); remote_mode 1..4 picks the transmitter layout. A gamepad's axes write
// turn, roll and elevator every frame whatever the mode; its throttle moves the mode to 2, but
// never out of 3 or 4 (the controls a finished run switched off stay off).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"
#include "game/controls/generic_controller.h"
#include "game/controls/control_target.h"

namespace pw {

class AnalogStick;
class AccelerometerController;
class Camera;
class GameObject;

// The four control values.
struct ControlValues {
    float thrust = 0;
    float turn = 0;
    float roll = 0;
    float elevator = 0;
};

class InputController : public Behaviour {
public:
    struct StickPos {
        Vector3 stick_scale{1, 1, 1};
        Vector3 stick_pos;
        static void Reflect(TypeBuilder<StickPos>& t) {
            PW_FIELD(t, stick_scale);
            PW_FIELD(t, stick_pos);
        }
    };
    struct PlatformControls {
        int platform_name = 0;
        int control_mode = 0;
        bool ignore_setup = false;
        static void Reflect(TypeBuilder<PlatformControls>& t) {
            PW_FIELD(t, platform_name);
            PW_FIELD(t, control_mode);
            PW_FIELD(t, ignore_setup);
        }
    };

    static constexpr int DefaultRemoteMode = 2;

    // The platform identifiers that platform_controls entries name (platform_name), by the
    // platform name the device service reports:
    //   1 "macOS", 2 "Windows", 8 "iOS", 11 "Android", 13 "Linux", 17 "WebGL".
    // A name outside the table has the identifier UnknownPlatform, which no entry names.
    static constexpr int UnknownPlatform = -1;
    static int PlatformId(std::string_view platformName);

    Ref<AnalogStick> analogStick_left;
    Ref<GameObject> analogStick_left_obj;
    Ref<AnalogStick> analogStick_right;
    Ref<GameObject> analogStick_right_obj;
    Ref<AccelerometerController> accel;
    std::vector<PlatformControls> platform_controls;
    bool proMode = false;
    int v_type = 1;
    Ref<ControlTarget> planeController;  // the PlaneController (scene data)
    int control_mode = 0;
    int remote_mode = DefaultRemoteMode;
    bool pro_inverted_button = false;
    float thrust_input = 0;
    float turn_input = 0;
    float roll_input = 0;
    float elevator_input = 0;
    std::vector<Rect> device_touch_area;
    std::vector<Vector2> device_touch_area_offsets;
    std::vector<StickPos> stick_positions;
    bool rudder_active = true;
    bool aileron_active = true;
    float zero0 = 0, zero1 = 0, zero2 = 0;
    bool initialized = true;
    int act_pltf = 0;
    bool sticksStatus = false;
    Ref<Component> weaponController;   // the weapon system; receives the fire state

    static void Reflect(TypeBuilder<InputController>& t);
    // The scene's input controller (of the current App), or null.
    static InputController* Instance();

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetupLocks(bool rud, bool ail);
    void SetupControl();
    void SetupSticks();
    void SetupResolution(int device);
    void WeaponSetup(Component* cnt);
    void GetButtonInput(int id, float val);
    // Stores the identifier of the platform the device service reports in act_pltf and applies
    // the matching platform_controls entries (the last wins). Runs once when the controller is
    // created, so the desktop build starts in the mode its entry names; the training lessons
    // can send it again by name.
    void PlatformDetect();
    void NoControl();
    void JoysticksControl();
    void VRControl() {}
    void ControlVehicle();
    void HideSticks();
    void ShowSticks();
    void RightStickOff();
    void RightStickOn();

    // A stored layout ("RemoteMode") as the controller uses it: 0 (never stored) the default
    // layout; outside 0..4 the default layout, with an error line naming the value.
    static int SanitizeRemoteMode(int stored);
    // Reads "RemoteMode" from the preference store (absent: the default layout); the scene
    // applies it at start0 through SetupControl.
    void LoadRemoteMode();

    // The stick mapping of control_mode 0 for layout `remoteMode`; false (values untouched) for
    // a layout outside 1..4. left/right are the sticks' (x_input, y_input).
    static bool MapSticks(int remoteMode, Vector2 left, Vector2 right, bool invertedThrust, ControlValues& out);
    // Source step for the current control_mode, then the gamepad step.
    void Step(float frameTime);

    IGamepadControl* Gamepad() const { return gamepad_.get(); }
    void SetGamepad(std::unique_ptr<GenericController> pad) { gamepad_ = std::move(pad); }
    // The fire state last sent to the weapon system (for the weapon system and tests).
    bool Firing() const { return firing_; }

private:
    void StickStep();
    void TiltStep();
    void KeyboardStep();
    void GamepadStep(float frameTime);
    void ZeroAll();
    void SetFiring(bool on);
    int DevicePlatformId();
    void LayOutBoth();
    void LayOutLeftOnly();
    void LockSticks();
    Routine SetupSticksRoutine();
    Routine SetupResolutionRoutine(int device);
    int platformId_ = UnknownPlatform;
    bool platformResolved_ = false;
    ControlValues Values() const { return {thrust_input, turn_input, roll_input, elevator_input}; }
    void SetValues(const ControlValues& v);

    std::unique_ptr<GenericController> gamepad_;
    bool firing_ = false;
    bool laidOut_ = false;   // SetupControl has run
};

}  // namespace pw
