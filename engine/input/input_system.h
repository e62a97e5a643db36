// InputSystem: the App's input state, sampled at the start of each frame from pushed events and a
// timed script (the device backend pushes events too). Read it here or through the Input:: short
// forms. Every setter pushes an event that takes effect at the next frame start, as device input
// would.
#pragma once

#include <bitset>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/app.h"
#include "engine/input/axis_binding.h"
#include "engine/input/gamepad_state.h"
#include "engine/input/input_script.h"
#include "engine/input/key_names.h"
#include "engine/input/touch.h"
#include "engine/input/touch_screen_keyboard.h"

namespace pw {

class InputSystem final : public AppSystem {
public:
    explicit InputSystem(App& app);

    void OnFrameBegin() override;

    // ---- feeding ----
    // Plays a script: each event applies at the first frame start whose realtimeSinceStartup has
    // reached its time. Replaces the script playing before.
    void PlayScript(InputScript script);
    // Loads and plays a script file; false (with an error line) when it cannot be read.
    bool LoadScriptFile(const std::string& path);
    bool ScriptFinished() const { return scriptNext_ >= script_.Events().size(); }
    // Applies at the next frame start.
    void Push(InputEvent event);

    void SetKey(std::string_view name, bool down) { Push(InputEvent::Key(std::string(name), down)); }
    void SetMouseButton(int button, bool down) { Push(InputEvent::Mouse(button, down)); }
    void SetMousePosition(Vector2 pixels) { Push(InputEvent::MouseAt(pixels)); }
    void BeginTouch(int fingerId, Vector2 pixels) { Push(InputEvent::TouchAt(InputAction::Begin, fingerId, pixels)); }
    void MoveTouch(int fingerId, Vector2 pixels) { Push(InputEvent::TouchAt(InputAction::Move, fingerId, pixels)); }
    void EndTouch(int fingerId) { Push(InputEvent::TouchAt(InputAction::End, fingerId)); }
    void CancelTouch(int fingerId) { Push(InputEvent::TouchAt(InputAction::Cancel, fingerId)); }
    void Tap(std::string objectName) { Push(InputEvent::Tap(std::move(objectName))); }
    void SetAcceleration(Vector3 g) { Push(InputEvent::Acceleration(g)); }
    // Holds the axis (GetAxis and GetAxisRaw) at v until set again or cleared.
    void SetAxis(std::string name, float v) { Push(InputEvent::Axis(std::move(name), v)); }
    void ClearAxis(std::string_view name);
    void AddJoystick(std::string name) { Push(InputEvent::Joystick(std::move(name), true)); }
    void RemoveJoystick(std::string name) { Push(InputEvent::Joystick(std::move(name), false)); }
    void SetGamepadStick(GamepadSide side, Vector2 v) { Push(InputEvent::Stick(side, v)); }
    void SetGamepadTrigger(GamepadSide side, float v) { Push(InputEvent::Trigger(side, v)); }
    void SetGamepadButton(std::string name, bool down) { Push(InputEvent::PadButton(std::move(name), down)); }
    void SetKeyboardText(std::string text) { Push(InputEvent::Text(std::move(text))); }
    void PressBack() { Push(InputEvent::Back()); }

    // ---- bindings (tables/input.json under the content root, read at the first frame or query
    // unless a table was given before) ----
    bool LoadBindingsJson(std::string_view json, const std::string& file = "bindings");
    bool LoadBindingsFile(const std::string& path);
    void SetBindings(std::vector<AxisBinding> bindings);
    const std::vector<AxisBinding>& Bindings() const { return bindings_; }

    // ---- touches ----
    int TouchCount() const { return int(touches_.size()); }
    // In the order the fingers went down; an index out of range gives an error line and an empty touch.
    const Touch& GetTouch(int index) const;
    std::vector<Touch> Touches() const;
    // Mouse button 0 and the mouse position follow the first finger down.
    bool simulateMouseWithTouches = true;

    // ---- keys, mouse ----
    // Unknown key names give one error line per name, and false.
    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    bool AnyKey() const { return held_.any(); }
    bool AnyKeyDown() const { return down_.any(); }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    Vector3 MousePosition() const { return {mouse_.x, mouse_.y, 0}; }

    // ---- axes and buttons by name (unknown names: one error line per name, and 0 / false) ----
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    // ---- devices ----
    // In g; (0, 0, -1) (lying flat) until a device or script says otherwise.
    Vector3 Acceleration() const { return accel_; }
    const std::vector<std::string>& GetJoystickNames() const { return joysticks_; }
    const GamepadState& Gamepad() const { return pad_; }
    TouchScreenKeyboard* OpenKeyboard(std::string initialText);
    const TouchScreenKeyboard& Keyboard() const { return keyboard_; }

    // ---- hooks the App wires ----
    // The object under a screen point (cameras and colliders); unset: no pointer callbacks.
    std::function<GameObject*(Vector2 screenPoint)> pointerPick;
    // Where an object shows on screen (for `tap NAME`); unset or nothing: an error line.
    std::function<std::optional<Vector2>(GameObject&)> screenPointOf;

private:
    struct TouchSlot {
        Touch touch;
        Vector2 framePosition;   // where it was at the last frame start
        double lastChange = 0;
        double beganAt = 0;
        bool began = false;      // this frame
        bool ended = false;      // this frame
    };
    struct BindingState {
        int keys[4] = {-1, -1, -1, -1};  // positive, negative, altPositive, altNegative
        float value = 0;
        float raw = 0;
    };
    struct PointerAction {
        bool press;
        int source;              // finger id, or -1 for the mouse
        Vector2 position;
    };
    enum class TargetKind { Key, Finger, PadButton };
    struct Target {
        TargetKind kind;
        int id;
        bool operator==(const Target&) const = default;
    };

    void EnsureBindings() const;
    void BeginFrame();
    void Apply(const InputEvent& e);
    bool TargetOf(const InputEvent& e, Target& t) const;
    bool ChangedThisFrame(const Target& t) const;
    void SetKeyState(int index, bool down);
    void ApplyTouch(const InputEvent& e);
    void ApplyTap(const InputEvent& e);
    void ApplyPadButton(const InputEvent& e);
    void FinishTouches(double now);
    void UpdateAxes(float dt);
    void RunPointerCallbacks();
    TouchSlot* FindTouch(int fingerId);
    int KeyOrReport(std::string_view name) const;
    void ReportUnknown(std::string_view what, std::string_view name) const;
    const std::vector<int>* BindingsNamed(std::string_view name) const;
    float PadAxis(int axis) const;
    std::string Where(const InputEvent& e) const;

    App& app_;
    InputScript script_;
    size_t scriptNext_ = 0;
    std::vector<InputEvent> pushed_, deferred_, applying_;
    std::vector<Target> deferredTargets_;

    std::vector<TouchSlot> touches_;
    int mouseFinger_ = -1;
    double lastTapEnd_ = -1e9;
    Vector2 lastTapPosition_;
    int lastTapCount_ = 0;
    Touch noTouch_;

    std::bitset<kKeyCount> held_, down_, up_;
    // A key bound to the button is set in `keys` (pressed or released this frame).
    bool ButtonKeyIn(std::string_view name, const std::bitset<kKeyCount>& keys) const;
    // A named axis, smoothed or raw.
    float AxisValue(std::string_view name, bool raw) const;
    Vector2 mouse_, mouseFrame_, mouseDelta_;
    Vector3 accel_{0, 0, -1};   // a device lying flat, face up
    std::vector<std::string> joysticks_;
    GamepadState pad_;
    TouchScreenKeyboard keyboard_;
    std::optional<std::string> pendingText_;

    bool bindingsLoaded_ = false;
    std::vector<AxisBinding> bindings_;
    std::vector<BindingState> bindingState_;
    std::map<std::string, std::vector<int>, std::less<>> bindingIndex_;
    std::map<std::string, float, std::less<>> heldAxes_;
    mutable std::set<std::string, std::less<>> reported_;

    std::vector<PointerAction> pointerActions_;
    std::vector<std::pair<int, Ref<GameObject>>> pressed_;
};

}  // namespace pw
