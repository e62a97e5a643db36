/*
 * Turns touch sticks, tilt, keyboard or pad into four shared values: thrust, turn, roll and
 * elevator. Awake probes for a pad and picks control_mode from the platform table, and
 * SetupControl lays out the sticks for that mode. Each Update runs the step that control_mode
 * names and then the pad step, so a connected pad has the last word. ControlVehicle hands the
 * values to the plane. remote_mode decides which stick axis feeds which value, and the layout,
 * lock and mapping code must agree on it.
 */
#include "game/controls/input_controller.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/services/services_system.h"
#include "game/controls/accelerometer_controller.h"
#include "game/controls/analog_stick.h"
#include "game/controls/controls.h"
#include "game/controls/device_input.h"

namespace pw {

void InputController::Reflect(TypeBuilder<InputController>& t) {
    PW_FIELD(t, analogStick_left);
    PW_FIELD(t, analogStick_left_obj);
    PW_FIELD(t, analogStick_right);
    PW_FIELD(t, analogStick_right_obj);
    PW_FIELD(t, accel);
    PW_FIELD(t, platform_controls);
    PW_FIELD(t, proMode);
    PW_FIELD(t, v_type);
    PW_FIELD(t, planeController);
    PW_FIELD(t, control_mode);
    PW_FIELD(t, remote_mode);
    PW_FIELD(t, pro_inverted_button);
    PW_FIELD(t, device_touch_area);
    PW_FIELD(t, device_touch_area_offsets);
    PW_FIELD(t, stick_positions);
    PW_FIELD(t, rudder_active);
    PW_FIELD(t, aileron_active);
    PW_MESSAGE(t, SetupControl);
    PW_MESSAGE(t, PlatformDetect);
    PW_MESSAGE(t, NoControl);
    PW_MESSAGE(t, JoysticksControl);
    PW_MESSAGE(t, VRControl);
    PW_MESSAGE(t, ControlVehicle);
    PW_MESSAGE(t, HideSticks);
    PW_MESSAGE(t, ShowSticks);
    PW_MESSAGE(t, RightStickOff);
    PW_MESSAGE(t, RightStickOn);
}

InputController* InputController::Instance() { return InstanceOf<InputController>(); }

void InputController::Awake() {
    GetApp().Instances().Set(this);
    // Chosen from the joystick names reported at this moment. With no match gamepad_ is null and
    // GamepadStep does nothing.
    gamepad_ = GamepadHelper::GetGamepad(GetApp());
    if (auto* sys = GetApp().GetSystem<ControlsSystem>()) sys->usingGamepad = gamepad_ != nullptr;
    PlatformDetect();  // before the sticks are laid out, which follows the mode it picks
}

void InputController::Start() {
    // The scene switches this controller off during the start and lays the sticks out at start0;
    // its Start then comes at the countdown's end, and laying them out again would restart the
    // sticks' set-up just as the run begins.
    if (!laidOut_) SetupControl();
}

// Keeps 1 to 4 and replaces the rest with the default: 3 stays 3, 0 is replaced silently, 7 is
// replaced with an error line.
int InputController::SanitizeRemoteMode(int stored) {
    if (stored >= 1 && stored <= 4) return stored;
    if (stored == 0) return DefaultRemoteMode;  // never stored: the first start
    Log::Error("InputController   stored RemoteMode " + std::to_string(stored) +
               " is not a transmitter layout (1 to 4): using layout " + std::to_string(DefaultRemoteMode));
    return DefaultRemoteMode;
}

// StickStep follows the new layout at once, but which stick centres and which knob is locked
// change only when SetupControl runs again.
void InputController::LoadRemoteMode() {
    remote_mode = SanitizeRemoteMode(GetApp().Prefs().GetInt("RemoteMode"));
}

// Stores the flags only. LockSticks applies them as part of SetupControl, so call this first.
void InputController::SetupLocks(bool rud, bool ail) {
    rudder_active = rud;
    aileron_active = ail;
}

void InputController::SetupControl() {
    App& app = GetApp();
    laidOut_ = true;
    if (!analogStick_left_obj)
        if (GameObject* g = app.Find("LeftStick")) {
            analogStick_left_obj = g;
            analogStick_left = g->GetComponent<AnalogStick>();
        }
    if (!analogStick_right_obj)
        if (GameObject* g = app.Find("RightStick")) {
            analogStick_right_obj = g;
            analogStick_right = g->GetComponent<AnalogStick>();
        }
    // The scene data may name a stick's object without its component.
    if (analogStick_left_obj && !analogStick_left) analogStick_left = analogStick_left_obj->GetComponent<AnalogStick>();
    if (analogStick_right_obj && !analogStick_right) analogStick_right = analogStick_right_obj->GetComponent<AnalogStick>();
    // Both are hidden first and the layout below shows what it needs. Combinations it does not
    // list, such as modes 3 and 4, or mode 2 with v_type 0, leave both hidden.
    if (analogStick_left_obj) analogStick_left_obj->SetActive(false);
    if (analogStick_right_obj) analogStick_right_obj->SetActive(false);
    if (v_type == 1) {
        if (control_mode == 0 || control_mode == 2) LayOutBoth();
        else if (control_mode == 1) LayOutLeftOnly();
    } else if (v_type == 0) {
        if (control_mode == 1) LayOutLeftOnly();
        else if (control_mode == 0) LayOutBoth();
    }
    LockSticks();
    if (analogStick_left_obj) analogStick_left_obj->SendMessage("SetBounds");
    if (analogStick_right_obj) analogStick_right_obj->SendMessage("SetBounds");
    // The left stick alone is enough: both layouts show it. ActiveInHierarchy also makes a stick
    // under an inactive parent count as hidden.
    sticksStatus = analogStick_left_obj && analogStick_left_obj->ActiveInHierarchy();
}

void InputController::LayOutBoth() {
    if (analogStick_left_obj) analogStick_left_obj->SetActive(true);
    if (analogStick_right_obj) analogStick_right_obj->SetActive(true);
    // For an unknown layout, or with a stick missing, the centring flags keep their earlier
    // values.
    if (remote_mode < 1 || remote_mode > 4 || !analogStick_left || !analogStick_right) return;
    // The throttle stick holds its height; the other centres.
    bool leftThrottle = remote_mode == 2 || remote_mode == 4;
    analogStick_left->isMiddle = analogStick_left->y_reset = !leftThrottle;
    analogStick_right->isMiddle = analogStick_right->y_reset = leftThrottle;
}

void InputController::LayOutLeftOnly() {
    if (analogStick_left_obj) analogStick_left_obj->SetActive(true);
    // TiltStep reads thrust from this stick's height, so it must not spring back.
    if (analogStick_left) analogStick_left->isMiddle = analogStick_left->y_reset = false;
}

// Frees all axes first, so a lock from an earlier set-up does not linger, then locks x where the
// flags ask for it. The y axes are never locked here. In layout 3 with aileron_active false, the
// left knob stops moving sideways, since roll comes from left.x there.
void InputController::LockSticks() {
    AnalogStick* l = analogStick_left.Get();
    AnalogStick* r = analogStick_right.Get();
    for (AnalogStick* s : {l, r})
        if (s) s->x_active = s->y_active = true;
    if (proMode || remote_mode < 1 || remote_mode > 4) return;
    // These freeze only the knob on screen; the axis value is still computed.
    bool rightIsAileron = remote_mode == 1 || remote_mode == 2;
    if (r) r->x_active = rightIsAileron ? aileron_active : rudder_active;
    if (l) l->x_active = rightIsAileron ? rudder_active : aileron_active;
}

void InputController::SetupSticks() { StartCoroutine(SetupSticksRoutine()); }

Routine InputController::SetupSticksRoutine() {
    // Waits for the left stick only; a right stick not linked by then is passed over.
    co_await Until([this] { return bool(analogStick_left); });
    if (analogStick_left) analogStick_left->SetupPlusMinusInfos();
    if (analogStick_right) analogStick_right->SetupPlusMinusInfos();
}

void InputController::SetupResolution(int device) { StartCoroutine(SetupResolutionRoutine(device)); }

// A device class past the end of a per-device table uses its last entry (an empty table nothing).
template <class V>
static const typename V::value_type* DeviceEntry(const V& table, int device, const char* what) {
    // The result points into the table, so it holds only while the table is unchanged; the caller
    // uses it at once, with no wait in between. With three entries, class 4 gets entry 2 and class
    // -1 gets entry 0.
    if (table.empty()) return nullptr;
    if (device < 0 || size_t(device) >= table.size()) {
        Log::Error(std::string("InputController   ") + what + " has no entry for device class " +
                   std::to_string(device) + ": using entry " + std::to_string(device < 0 ? 0 : table.size() - 1));
        return device < 0 ? &table.front() : &table.back();
    }
    return &table[size_t(device)];
}

Routine InputController::SetupResolutionRoutine(int device) {
    if (GetApp().GetLog().DebugBuild())
        Log::Debug("[InputController] SetupResolution(device : int)  device : " + std::to_string(device));
    // Nothing below is applied before the right stick is linked. device is passed by value, so it
    // outlives the wait.
    co_await Until([this] { return bool(analogStick_right); });
    // Each table is looked up by itself, so their lengths may differ and an empty one leaves its
    // setting alone.
    if (const Rect* area = DeviceEntry(device_touch_area, device, "device_touch_area")) {
        if (analogStick_left) analogStick_left->touchArea = *area;
        if (analogStick_right) analogStick_right->touchArea = *area;
    }
    if (const Vector2* off = DeviceEntry(device_touch_area_offsets, device, "device_touch_area_offsets")) {
        if (analogStick_left) analogStick_left->touch_area_offset = *off;
        if (analogStick_right) analogStick_right->touch_area_offset = *off;
    }
    if (const StickPos* pos = DeviceEntry(stick_positions, device, "stick_positions")) {
        if (analogStick_left_obj) {
            analogStick_left_obj->GetTransform().SetLocalScale(pos->stick_scale);
            analogStick_left_obj->GetTransform().SetLocalPosition(pos->stick_pos);
        }
        if (analogStick_right_obj) {
            analogStick_right_obj->GetTransform().SetLocalScale(pos->stick_scale);
            Vector3 p = pos->stick_pos;
            p.x = -p.x;  // the right stick mirrors the left
            analogStick_right_obj->GetTransform().SetLocalPosition(p);
        }
    }
}

void InputController::WeaponSetup(Component* cnt) {
    weaponController = cnt;
    // The double-tap settings need both sticks linked at the time of the call; weaponController is
    // stored either way.
    if (analogStick_left && analogStick_right)
        for (AnalogStick* s : {analogStick_left.Get(), analogStick_right.Get()}) {
            s->doubleTapFire = true;
            s->continuous_doubleTap = false;
            s->doubleTap_gap = 0.35f;
            s->doubleTapInput = 1;
        }
}

// firing_ is recorded even without a weapon. The message goes by name to the object that holds
// weaponController, so this code need not know the component's type.
void InputController::SetFiring(bool on) {
    firing_ = on;
    if (weaponController) weaponController->GetGameObject().SendMessage("SetFiring", on);
}

// Ids other than 1 are ignored. For id 1 a value above 0 starts firing, and 0 or less stops it.
void InputController::GetButtonInput(int id, float val) {
    if (id == 1 && weaponController) SetFiring(val > 0);
}

// The match is exact and case-sensitive. PlatformDetect compares these ids with platform_name in
// the scene's platform_controls, so changing a number here would detach the entries that use it.
int InputController::PlatformId(std::string_view platformName) {
    struct Entry {
        std::string_view name;
        int id;
    };
    static constexpr Entry kPlatforms[] = {
        {"macOS", 1}, {"Windows", 2}, {"iOS", 8}, {"Android", 11}, {"Linux", 13}, {"WebGL", 17},
    };
    for (const Entry& e : kPlatforms)
        if (e.name == platformName) return e.id;
    return UnknownPlatform;
}

// The device's platform never changes while the game runs: its identifier is looked up once.
int InputController::DevicePlatformId() {
    if (platformResolved_) return platformId_;
    // Set before the service is looked for, so a failed lookup is not repeated and the error line
    // below appears once.
    platformResolved_ = true;
    auto* services = ServicesSystem::Of(GetApp());
    if (!services) return platformId_;  // no device service (a bare test app): no platform
    const std::string& name = services->Device().PlatformName();
    platformId_ = PlatformId(name);
    if (platformId_ == UnknownPlatform)
        Log::Error("InputController   platform \"" + name +
                   "\" has no platform identifier: no platform_controls entry applies");
    return platformId_;
}

void InputController::PlatformDetect() {
    // Recorded before the early return, so act_pltf is set even when the table is empty.
    act_pltf = DevicePlatformId();
    if (platform_controls.empty()) return;
    Log::Info("InputController       >>>>> PlatformDetect <<<<<   actual platform == " + std::to_string(act_pltf));
    // The loop does not stop at a match, so the last fitting entry wins: two entries for platform
    // 11 with modes 0 and 1 give mode 1. With no fitting entry control_mode keeps its value.
    for (const PlatformControls& p : platform_controls)
        if (p.platform_name == act_pltf && !p.ignore_setup) {
            control_mode = p.control_mode;
            Log::Info("InputController    PlatformDetect() activated controls : " + std::to_string(control_mode));
        }
}

void InputController::ZeroAll() { thrust_input = turn_input = roll_input = elevator_input = 0; }
void InputController::NoControl() { ZeroAll(); }
void InputController::JoysticksControl() { ZeroAll(); }

// Update does not call this. Whoever sends the message passes on the values as the latest step
// left them, and a v_type other than 1 is ignored.
void InputController::ControlVehicle() {
    if (v_type != 1) return;
    if (planeController) planeController->SetControlInputs(thrust_input, turn_input, roll_input, elevator_input);
}

void InputController::HideSticks() {
    sticksStatus = false;
    if (analogStick_right_obj) {
        analogStick_right_obj->SetActive(false);
        if (analogStick_left_obj) analogStick_left_obj->SetActive(false);
    }
}

// Shows both sticks whatever control_mode is. After a left-only layout, RightStickOff hides the
// right one again.
void InputController::ShowSticks() {
    sticksStatus = true;
    if (analogStick_left_obj) analogStick_left_obj->SetActive(true);
    if (analogStick_right_obj) analogStick_right_obj->SetActive(true);
}

// sticksStatus is left alone, since SetupControl takes it from the left stick.
void InputController::RightStickOff() {
    if (analogStick_right_obj) analogStick_right_obj->SetActive(false);
}
void InputController::RightStickOn() {
    if (analogStick_right_obj) analogStick_right_obj->SetActive(true);
}

// Fills out in the order thrust, turn, roll, elevator. In layout 2, left (0.1, 0.8) and right
// (-0.3, 0.2) give thrust 0.8, turn 0.1, roll -0.3 and elevator 0.2. For a layout outside 1 to 4
// it returns false and leaves out untouched.
bool InputController::MapSticks(int remoteMode, Vector2 left, Vector2 right, bool invertedThrust, ControlValues& out) {
    switch (remoteMode) {
        case 1: out = {right.y, left.x, right.x, left.y}; break;
        case 2: out = {left.y, left.x, right.x, right.y}; break;
        case 3: out = {right.y, right.x, left.x, left.y}; break;
        case 4: out = {left.y, right.x, left.x, right.y}; break;
        default: return false;
    }
    // Stretches 0..1 to the full range: 0 becomes -1, 0.5 becomes 0 and 0.8 becomes 0.6.
    if (invertedThrust) out.thrust = 2.0f * out.thrust - 1.0f;  // the throttle stick spans -1..+1
    return true;
}

void InputController::SetValues(const ControlValues& v) {
    thrust_input = v.thrust;
    turn_input = v.turn;
    roll_input = v.roll;
    elevator_input = v.elevator;
}

void InputController::StickStep() {
    // For other vehicle types the four values stay as they were.
    if (v_type != 0 && v_type != 1) return;
    // A missing stick reads as centred, so the other one still works.
    Vector2 l = analogStick_left ? Vector2{analogStick_left->x_input, analogStick_left->y_input} : Vector2{};
    Vector2 r = analogStick_right ? Vector2{analogStick_right->x_input, analogStick_right->y_input} : Vector2{};
    ControlValues v;
    // With an invalid remote_mode the previous values stay in force.
    if (MapSticks(remote_mode, l, r, pro_inverted_button, v)) SetValues(v);
}

// Tilt gives elevator and roll, the left stick turn and thrust. The sources are independent: if
// one is missing, its two values keep what they had.
void InputController::TiltStep() {
    if (accel) {
        elevator_input = accel->zSmooth;
        roll_input = accel->ySmooth;
    }
    if (analogStick_left) {
        turn_input = analogStick_left->x_input;
        thrust_input = analogStick_left->y_input;
    }
}

void InputController::KeyboardStep() {
    App& app = GetApp();
    elevator_input = DeviceInput::Axis(app, "Vertical");
    turn_input = DeviceInput::Axis(app, "Horizontal_2");
    thrust_input = DeviceInput::Axis(app, "Vertical_2");
    roll_input = DeviceInput::Axis(app, "Horizontal");
    if (DeviceInput::KeyDown(app, "c"))
        if (GameObject* cam = app.Find("Main Camera")) cam->SendMessage("ChangeCamera");
    if (DeviceInput::KeyDown(app, "v"))
        if (GameObject* cam = app.Find("Main Camera")) cam->SendMessage("InvertView", MessageRequire::Required);
    // Sent every frame while a weapon is linked, so letting go of both keys stops the fire without
    // a separate release event.
    if (weaponController) SetFiring(DeviceInput::Key(app, "return") || DeviceInput::Key(app, "backspace"));
    // Moves the on-screen knobs to match the keys. The pairing is that of layout 2, whatever
    // remote_mode says.
    if (analogStick_left) analogStick_left->KeyboardMove(turn_input, thrust_input);
    if (analogStick_right) analogStick_right->KeyboardMove(roll_input, elevator_input);
}

void InputController::GamepadStep(float frameTime) {
    if (!gamepad_) return;
    // The stick sets a rate, not a position: fully up at a frame time of 0.02 s gives a step of
    // 0.02. Inside the dead zone, or with a frame time of 0, d is exactly 0, which the test below
    // relies on.
    float d = gamepad_->Throttle() * frameTime;
    // A finished run switched the controls off (3, 4): the pad's throttle never switches them back.
    bool off = control_mode == 3 || control_mode == 4;
    if (!off && (d != 0 || control_mode == 2)) {
        // Any throttle movement takes over from the touch sticks or tilt: from the next frame Step
        // runs KeyboardStep.
        control_mode = 2;
        // In mode 2 this runs even when d is 0, so a negative thrust from the keyboard axis is
        // raised to 0.
        thrust_input = Mathf::Clamp(thrust_input + d, 0.0f, 1.0f);
    }
    // The camera button is ignored while time is stopped or nearly so.
    if (gamepad_->ChangeCamera() && GetApp().GetTime().timeScale > 0.1f)
        if (GameObject* cam = GetApp().Find("Main Camera")) cam->SendMessage("ChangeCamera");
    // Runs after the mode's own step, so with a pad connected the trigger's state is the last one
    // sent in the frame.
    if (weaponController) SetFiring(gamepad_->Fire());
    if (gamepad_->Pause()) Log::Error("Controller menu not implemented for non VR platforms!");
    // The pad's axes write every frame, in every mode (3 and 4 included).
    elevator_input = gamepad_->Pitch();
    turn_input = gamepad_->Heading();
    roll_input = gamepad_->Bank();
}

// The mode's step has to come first: GamepadStep adds its throttle to the thrust that step left
// and then replaces elevator, turn and roll. A control_mode outside 0 to 4 has no step, and
// without a pad the values stay as they are.
void InputController::Step(float frameTime) {
    switch (control_mode) {
        case 0: StickStep(); break;
        case 1: TiltStep(); break;
        case 2: KeyboardStep(); break;
        case 3:
        case 4: ZeroAll(); break;
        default: break;
    }
    GamepadStep(frameTime);
}

void InputController::Update() { Step(GetApp().GetTime().deltaTime); }

}  // namespace pw
