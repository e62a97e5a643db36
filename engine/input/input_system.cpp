/*
 * Keeps the current state of keys, mouse, touches, gamepad and axes, and advances it once a frame
 * from queued events. OnFrameBegin clears the last frame's edges, applies held-back, pushed and
 * then due script events, derives touch phases, mouse movement and axis values from the result,
 * and runs the pointer callbacks last. The read methods answer from that state. Keyboard keys,
 * mouse buttons and joystick buttons share one set of held, down and up bits, which SetKeyState
 * changes as events come in. Bindings are read from a table on first need unless they were loaded
 * or set before, and a held axis value overrides them.
 */
#include "engine/input/input_system.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace pw {

namespace {

constexpr double kTapSeconds = 0.5;       // a touch this short is a tap; taps this close in time chain
constexpr float kTapPixels = 50.0f;       // and this close on screen

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

InputSystem::InputSystem(App& app) : app_(app) {}

// ---------------------------------------------------------------------------------------------
// Feeding

void InputSystem::PlayScript(InputScript script) {
    script_ = std::move(script);
    // Starting over means that events whose time has already passed are taken up at the next
    // frame. Keys and axes still held from an earlier script stay held.
    scriptNext_ = 0;
}

bool InputSystem::LoadScriptFile(const std::string& path) {
    auto script = InputScript::LoadFile(path);
    if (!script) return false;
    PlayScript(std::move(*script));
    return true;
}

// Only queues: the event takes effect at the next OnFrameBegin, in push order. One pushed from a
// pointer callback also waits for the next frame, since the callbacks run after the queue was
// emptied.
void InputSystem::Push(InputEvent event) { pushed_.push_back(std::move(event)); }

// Ends the hold that an axis event starts, after which AxisValue goes back to the bindings. An
// axis event with value 0 does not do this, because 0 then becomes the held value.
void InputSystem::ClearAxis(std::string_view name) {
    if (auto it = heldAxes_.find(name); it != heldAxes_.end()) heldAxes_.erase(it);
}

// ---------------------------------------------------------------------------------------------
// Bindings

bool InputSystem::LoadBindingsJson(std::string_view json, const std::string& file) {
    std::vector<AxisBinding> list;
    std::vector<std::string> errors;
    bool ok = ParseAxisBindings(json, list, errors);
    for (auto& e : errors) Log::Error("Input bindings " + file + ": " + e);
    // Set even when parsing fails, so EnsureBindings will not read the default table on top. The
    // bindings in force before a failed parse stay as they are.
    bindingsLoaded_ = true;
    if (!ok) return false;
    SetBindings(std::move(list));
    return true;
}

bool InputSystem::LoadBindingsFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        bindingsLoaded_ = true;
        Log::Error("Input bindings: cannot read " + path);
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return LoadBindingsJson(ss.str(), path);
}

void InputSystem::SetBindings(std::vector<AxisBinding> bindings) {
    bindingsLoaded_ = true;
    bindings_ = std::move(bindings);
    // Runs parallel to bindings_, index for index, so both must be replaced together. The
    // smoothing progress of the old table is dropped.
    bindingState_.assign(bindings_.size(), BindingState{});
    bindingIndex_.clear();
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const AxisBinding& b = bindings_[i];
        BindingState& s = bindingState_[i];
        const std::string* names[4] = {&b.positive, &b.negative, &b.altPositive, &b.altNegative};
        // The slot order matters: 0 and 2 are the positive keys, 1 and 3 the negative ones, and
        // UpdateAxes and the button readers index by it. A negative entry means no usable key,
        // which is why the readers test k >= 0.
        for (int k = 0; k < 4; ++k) s.keys[k] = names[k]->empty() ? -1 : KeyIndex(*names[k]);
        // One name may have several bindings, such as keys and a stick, so every index is kept and
        // AxisValue compares them at read time.
        bindingIndex_[b.name].push_back(int(i));
    }
}

void InputSystem::EnsureBindings() const {
    if (bindingsLoaded_) return;
    std::string root = app_.GetResources().ContentRoot();
    if (root.empty()) root = app_.Options().contentDir;
    if (root.empty()) return;  // no content yet: try again at the next read
    auto* self = const_cast<InputSystem*>(this);  // the lazy first read of the table
    // Set before the file check, so a missing table is warned about once instead of at every frame
    // and read.
    self->bindingsLoaded_ = true;
    std::string path = root + "/tables/input.json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        Log::Warning("Input: no bindings table at " + path);
        return;
    }
    self->LoadBindingsFile(path);
}

const std::vector<int>* InputSystem::BindingsNamed(std::string_view name) const {
    EnsureBindings();
    auto it = bindingIndex_.find(name);
    return it == bindingIndex_.end() ? nullptr : &it->second;
}

// ---------------------------------------------------------------------------------------------
// The frame

void InputSystem::OnFrameBegin() {
    EnsureBindings();
    const double now = app_.GetTime().realtimeSinceStartup;
    // Must come before any event is applied: ChangedThisFrame reads the edge bits, and leftovers
    // from the last frame would make fresh events wait.
    BeginFrame();

    // Events held back from the last frame first, then those pushed since, then the script's.
    applying_.swap(deferred_);
    // Cleared before the loop, or the held-back events would find their own targets still marked
    // as waiting and be deferred again without end. Apply fills both lists anew where a target has
    // more changes to come.
    deferredTargets_.clear();
    for (auto& e : applying_) Apply(e);
    applying_.clear();
    // The swap empties the queue before the loop, so an event pushed while these are applied lands
    // in pushed_ for the next frame and does not grow the vector being walked.
    applying_.swap(pushed_);
    for (auto& e : applying_) Apply(e);
    applying_.clear();
    // Several events may fall due in one frame and are applied in time order. The 1e-9 margin
    // absorbs rounding when the clock and the event time are meant to be equal. The index also
    // moves past an event that Apply holds back, because deferred_ then has its own copy.
    const auto& events = script_.Events();
    while (scriptNext_ < events.size() && events[scriptNext_].time <= now + 1e-9) Apply(events[scriptNext_++]);

    FinishTouches(now);
    // Net movement over the frame: from x = 5, moves to 10 and then 25 give a delta of 20. It must
    // be set before UpdateAxes, which feeds it to the mouse axes.
    mouseDelta_ = mouse_ - mouseFrame_;
    UpdateAxes(app_.GetTime().unscaledDeltaTime);
    // Delivers text that arrived while no keyboard was open. A keyboard opened after this point is
    // answered at the next frame, so its opener can see it active first. The reset makes one text
    // serve one keyboard.
    if (keyboard_.active && pendingText_) {
        keyboard_.text = std::move(*pendingText_);
        keyboard_.done = true;
        keyboard_.active = false;
        pendingText_.reset();
    }
    // Runs last, so callbacks read the finished state of this frame, axes and touch phases
    // included.
    RunPointerCallbacks();
}

void InputSystem::BeginFrame() {
    down_.reset();
    up_.reset();
    pad_.pressed = 0;
    pad_.released = 0;
    // A finished touch stays listed through the frame in which it ended, so that game code can see
    // its last phase. Removing it here also frees its finger id for a new begin.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [](const TouchSlot& s) {
                                      return s.touch.phase == TouchPhase::Ended || s.touch.phase == TouchPhase::Canceled;
                                  }),
                   touches_.end());
    for (auto& s : touches_) {
        // Remembers where the finger stood before this frame's events; FinishTouches subtracts it
        // to get the movement. mouseFrame_ below does the same for the mouse.
        s.framePosition = s.touch.position;
        s.began = false;
        s.ended = false;
    }
    mouseFrame_ = mouse_;
}

std::string InputSystem::Where(const InputEvent& e) const {
    return e.line > 0 ? "Input script line " + std::to_string(e.line) + ": " : std::string("Input: ");
}

// Names the thing whose state an event switches, so that Apply can hold back a second switch in
// one frame. On false, Apply handles the event at once: axes, sticks and mouse moves just
// overwrite a value, and an unknown name goes on to be reported there. Mouse buttons and back use
// the Key kind, so back and the escape key are the same target.
bool InputSystem::TargetOf(const InputEvent& e, Target& t) const {
    switch (e.kind) {
        case InputEventKind::Key: t = {TargetKind::Key, KeyIndex(e.name)}; return t.id >= 0;
        case InputEventKind::MouseButton: t = {TargetKind::Key, MouseButtonKey(e.id)}; return t.id >= 0;
        case InputEventKind::Back: t = {TargetKind::Key, KeyIndex("escape")}; return true;
        // All actions of a finger share one target, so a move arriving in the same frame as the
        // begin waits as well, and the order of begin, move and end is kept.
        case InputEventKind::Touch: t = {TargetKind::Finger, e.id}; return true;
        case InputEventKind::PadButton: t = {TargetKind::PadButton, GamepadState::ButtonIndex(e.name)}; return t.id >= 0;
        default: return false;
    }
}

bool InputSystem::ChangedThisFrame(const Target& t) const {
    switch (t.kind) {
        case TargetKind::Key: return down_[size_t(t.id)] || up_[size_t(t.id)];
        case TargetKind::Finger:
            for (auto& s : touches_)
                if (s.touch.fingerId == t.id) return s.began || s.ended;
            return false;
        // t.id is a bit number in the pad masks: for button 3, a mask of 8 shifted right by 3
        // leaves 1.
        case TargetKind::PadButton: return ((pad_.pressed | pad_.released) >> t.id) & 1u;
    }
    return false;
}

// A second change of one key, finger or button within a frame waits for the next frame (and so
// does everything after it for the same target), so that each change is seen for a whole frame.
void InputSystem::Apply(const InputEvent& e) {
    Target t;
    if (TargetOf(e, t)) {
        bool waiting = std::find(deferredTargets_.begin(), deferredTargets_.end(), t) != deferredTargets_.end();
        // Testing waiting as well keeps the order for one target. If a released key gets down, up,
        // down in one frame, the first down applies and the other two wait; the next frame applies
        // the up and holds the last down back once more, so the sequence spreads over three
        // frames.
        if (waiting || ChangedThisFrame(t)) {
            deferred_.push_back(e);
            if (!waiting) deferredTargets_.push_back(t);
            return;
        }
    }
    switch (e.kind) {
        case InputEventKind::Axis:
            if (!std::isfinite(e.value.x)) { Log::Error(Where(e) + "axis " + e.name + ": not a number"); return; }
            heldAxes_.insert_or_assign(e.name, e.value.x);
            return;
        case InputEventKind::Key: {
            int k = KeyIndex(e.name);
            if (k < 0) { Log::Error(Where(e) + "unknown key name '" + e.name + "'"); return; }
            SetKeyState(k, e.action == InputAction::Down);
            return;
        }
        case InputEventKind::MouseButton: {
            int k = MouseButtonKey(e.id);
            if (k < 0) { Log::Error(Where(e) + "no mouse button " + std::to_string(e.id)); return; }
            bool down = e.action == InputAction::Down;
            bool wasHeld = held_[size_t(k)];
            SetKeyState(k, down);
            // Recorded only when the button really changes, so a repeated down gives no second
            // press. Simulated clicks are left out because the touch behind them queues its own
            // action. The -1 marks the mouse as the source.
            if (!e.simulated && e.id == 0 && wasHeld != down) pointerActions_.push_back({down, -1, mouse_});
            return;
        }
        case InputEventKind::MouseMove:
            if (!Finite(e.value)) { Log::Error(Where(e) + "mouse position is not a number"); return; }
            mouse_ = {e.value.x, e.value.y};
            return;
        case InputEventKind::Touch: ApplyTouch(e); return;
        case InputEventKind::Tap: ApplyTap(e); return;
        case InputEventKind::Accel:
            if (!Finite(e.value)) { Log::Error(Where(e) + "acceleration is not a number"); return; }
            accel_ = e.value;
            return;
        case InputEventKind::Joystick:
            if (e.action == InputAction::Add) {
                // The same name may be added twice; a remove takes out the first match only, and
                // the pad stays connected while any entry is left.
                joysticks_.push_back(e.name);
            } else {
                auto it = std::find(joysticks_.begin(), joysticks_.end(), e.name);
                if (it == joysticks_.end()) { Log::Error(Where(e) + "joystick remove: no joystick named \"" + e.name + "\""); return; }
                joysticks_.erase(it);
            }
            pad_.connected = !joysticks_.empty();
            return;
        case InputEventKind::PadStick: {
            if (!Finite(e.value)) { Log::Error(Where(e) + "pad stick value is not a number"); return; }
            // Each component is clamped by itself, so a diagonal of (1, 1) is kept although its
            // length is about 1.41. The finite test has to come first, since clamp would not stop
            // a NaN.
            Vector2 v{std::clamp(e.value.x, -1.0f, 1.0f), std::clamp(e.value.y, -1.0f, 1.0f)};
            (e.side == GamepadSide::Left ? pad_.leftStick : pad_.rightStick) = v;
            return;
        }
        case InputEventKind::PadTrigger: {
            if (!std::isfinite(e.value.x)) { Log::Error(Where(e) + "pad trigger value is not a number"); return; }
            (e.side == GamepadSide::Left ? pad_.leftTrigger : pad_.rightTrigger) = std::clamp(e.value.x, 0.0f, 1.0f);
            return;
        }
        case InputEventKind::PadButton: ApplyPadButton(e); return;
        case InputEventKind::Text:
            // An open keyboard takes the text at once and closes. Otherwise the text is stored,
            // and a later one replaces it, as there is room for one.
            if (keyboard_.active) {
                keyboard_.text = e.name;
                keyboard_.done = true;
                keyboard_.active = false;
            } else {
                pendingText_ = e.name;  // for the next keyboard that opens
            }
            return;
        case InputEventKind::Back: {
            // The platform maps back to escape: down for this frame, up at the next.
            int esc = t.id;
            // Escape has not changed in this frame, or the event would have been held back above.
            // If escape was already held from before, this call does nothing, but the release
            // queued below still lets it go at the next frame.
            SetKeyState(esc, true);
            InputEvent up = InputEvent::Key("escape", false);
            up.line = e.line;
            // Queued together with its target, so any further escape event in this frame lines up
            // behind the release.
            deferred_.push_back(std::move(up));
            deferredTargets_.push_back(t);
            return;
        }
        case InputEventKind::Quit: app_.Quit(); return;
    }
}

void InputSystem::SetKeyState(int index, bool down) {
    if (index < 0 || index >= kKeyCount) return;
    size_t k = size_t(index);
    // A repeated down or up stops here, so it sets no edge bit: GetKeyDown does not fire again,
    // and ChangedThisFrame sees no change that would make later events wait.
    if (held_[k] == down) return;
    held_[k] = down;
    (down ? down_ : up_)[k] = true;
}

InputSystem::TouchSlot* InputSystem::FindTouch(int fingerId) {
    for (auto& s : touches_)
        if (s.touch.fingerId == fingerId) return &s;
    return nullptr;
}

void InputSystem::ApplyTouch(const InputEvent& e) {
    const double now = app_.GetTime().realtimeSinceStartup;
    const Vector2 p{e.value.x, e.value.y};
    TouchSlot* s = FindTouch(e.id);
    const std::string finger = "finger " + std::to_string(e.id);
    if ((e.action == InputAction::Begin || e.action == InputAction::Move) && !Finite(e.value)) {
        Log::Error(Where(e) + "touch position of " + finger + " is not a number");
        return;
    }
    switch (e.action) {
        case InputAction::Begin: {
            if (s) { Log::Error(Where(e) + "touch begin: " + finger + " is already down"); return; }
            TouchSlot n;
            n.touch.fingerId = e.id;
            n.touch.position = p;
            n.touch.phase = TouchPhase::Began;
            // A touch continues a tap series when it begins at most 0.5 s after the last tap ended
            // and at most 50 pixels from it. After a first tap ending at 1.0 s, a begin at 1.3 s
            // and 20 pixels away gets tapCount 2; a begin at 1.6 s gets 1. A lastTapCount_ of 0
            // means there is nothing to continue.
            bool chained = lastTapCount_ > 0 && now - lastTapEnd_ <= kTapSeconds &&
                           Vector2::Distance(p, lastTapPosition_) <= kTapPixels;
            n.touch.tapCount = chained ? lastTapCount_ + 1 : 1;
            n.framePosition = p;
            n.lastChange = n.beganAt = now;
            n.began = true;
            touches_.push_back(n);
            // The first finger down drives the mouse until it lifts, and other fingers leave the
            // mouse alone meanwhile. The move is applied before the press, so the mouse is already
            // under the finger when the button goes down.
            if (simulateMouseWithTouches && mouseFinger_ < 0) {
                mouseFinger_ = e.id;
                InputEvent move = InputEvent::MouseAt(p);
                move.simulated = true;
                Apply(move);
                InputEvent press = InputEvent::Mouse(0, true);
                press.simulated = true;
                // Going through Apply instead of SetKeyState lets the press wait a frame when
                // another finger has released the simulated button in this one.
                Apply(press);
            }
            pointerActions_.push_back({true, e.id, p});
            return;
        }
        case InputAction::Move:
            if (!s) { Log::Error(Where(e) + "touch move: " + finger + " is not down"); return; }
            s->touch.position = p;
            if (e.id == mouseFinger_) mouse_ = p;
            return;
        case InputAction::End:
        case InputAction::Cancel: {
            if (!s) { Log::Error(Where(e) + "touch end: " + finger + " is not down"); return; }
            bool cancel = e.action == InputAction::Cancel;
            s->ended = true;
            s->touch.phase = cancel ? TouchPhase::Canceled : TouchPhase::Ended;
            // Only an end within 0.5 s of the begin counts as a tap. A longer touch or a cancel
            // resets the count, so the next touch starts again at 1.
            if (!cancel && now - s->beganAt <= kTapSeconds) {
                lastTapEnd_ = now;
                lastTapPosition_ = s->touch.position;
                lastTapCount_ = s->touch.tapCount;
            } else {
                lastTapCount_ = 0;
            }
            Vector2 at = s->touch.position;
            if (e.id == mouseFinger_) {
                // Cleared at once, so a finger that begins later in the same frame can take over
                // the mouse.
                mouseFinger_ = -1;
                InputEvent release = InputEvent::Mouse(0, false);
                release.simulated = true;
                Apply(release);
            }
            pointerActions_.push_back({false, e.id, at});
            return;
        }
        default: return;
    }
}

void InputSystem::ApplyTap(const InputEvent& e) {
    const std::string what = Where(e) + "tap " + e.name + ": ";
    GameObject* g = app_.Find(e.name);
    if (!g) { Log::Error(what + "no active object by that name"); return; }
    if (!screenPointOf) { Log::Error(what + "no way to find objects on screen (the screenPointOf hook is unset)"); return; }
    std::optional<Vector2> p = screenPointOf(*g);
    if (!p) { Log::Error(what + "the object is not on screen"); return; }
    int id = 0;
    // Looks for the lowest id that is neither listed nor waiting, as the begin would otherwise be
    // held back or refused. A finger that ended in this frame still counts as busy because its
    // slot remains until the next one. With 0 and 1 busy, the tap uses 2.
    auto busy = [&](int f) {
        return FindTouch(f) || std::find(deferredTargets_.begin(), deferredTargets_.end(), Target{TargetKind::Finger, f}) !=
                                   deferredTargets_.end();
    };
    while (busy(id)) ++id;
    InputEvent begin = InputEvent::TouchAt(InputAction::Begin, id, *p);
    begin.line = e.line;
    Apply(begin);
    InputEvent end = InputEvent::TouchAt(InputAction::End, id);
    end.line = e.line;
    Apply(end);  // waits for the next frame: the touch began in this one
}

void InputSystem::ApplyPadButton(const InputEvent& e) {
    int b = GamepadState::ButtonIndex(e.name);
    if (b < 0) { Log::Error(Where(e) + "unknown pad button '" + e.name + "'"); return; }
    uint32_t bit = 1u << b;
    bool down = e.action == InputAction::Down;
    if (bool(pad_.held & bit) == down) return;
    if (down) {
        pad_.held |= bit;
        pad_.pressed |= bit;
    } else {
        pad_.held &= ~bit;
        pad_.released |= bit;
    }
    // Mirrors the button into the key bits under joystick numbers 0 and 1, so GetKey and key
    // bindings see it too. A button without a joystick number gives a negative result and lives in
    // pad_ alone.
    if (int jb = GamepadState::JoystickButtonOf(b); jb >= 0) {
        SetKeyState(JoystickButtonKey(0, jb), down);
        SetKeyState(JoystickButtonKey(1, jb), down);
    }
}

void InputSystem::FinishTouches(double now) {
    for (auto& s : touches_) {
        Vector2 d = s.touch.position - s.framePosition;
        // In its first frame a touch reports Began with no movement.
        if (s.began) {
            s.touch.phase = TouchPhase::Began;
            s.touch.deltaPosition = Vector2::Zero();
            s.touch.deltaTime = 0;
            continue;
        }
        bool moved = d.x != 0 || d.y != 0;
        // Ended and Canceled, set by ApplyTouch, must survive this step, because BeginFrame
        // removes slots by their phase.
        if (!s.ended) s.touch.phase = moved ? TouchPhase::Moved : TouchPhase::Stationary;
        s.touch.deltaPosition = d;
        // Measures from the last change, not from the last frame, so it has to be read before
        // lastChange moves on. A touch that began at 1.0 s, rested at 1.1 and moved at 1.2 reports
        // 0.2 on the move.
        s.touch.deltaTime = float(now - s.lastChange);
        if (moved || s.ended) s.lastChange = now;
    }
}

float InputSystem::PadAxis(int axis) const {
    switch (axis) {
        case 0: return pad_.leftStick.x;
        case 1: return pad_.leftStick.y;
        case 2: return pad_.rightStick.x;
        case 3: return pad_.rightStick.y;
        case 4: return pad_.leftTrigger;
        case 5: return pad_.rightTrigger;
        default: return 0;
    }
}

void InputSystem::UpdateAxes(float dt) {
    auto held = [&](int k) { return k >= 0 && held_[size_t(k)]; };
    for (size_t i = 0; i < bindings_.size(); ++i) {
        const AxisBinding& b = bindings_[i];
        BindingState& s = bindingState_[i];
        switch (b.type) {
            case AxisType::Key: {
                // Either key of a side is enough, and opposite sides cancel out, so raw is -1, 0
                // or 1.
                float raw = float(held(s.keys[0]) || held(s.keys[2])) - float(held(s.keys[1]) || held(s.keys[3]));
                float v = s.value;
                // With snap, reversing restarts from 0: a value of 0.8 with raw -1 heads for -1
                // from 0 and skips the slide back through 0.8.
                if (b.snap && raw != 0 && v * raw < 0) v = 0;
                // Sensitivity and gravity are speeds per second: a sensitivity of 3 and a dt of
                // 0.1 move the value from 0 to 0.3 in one frame. Negative settings count as 0 and
                // leave the value where it is.
                if (raw != 0) v = Mathf::MoveTowards(v, raw, std::max(0.0f, b.sensitivity) * dt);
                else v = Mathf::MoveTowards(v, 0.0f, std::max(0.0f, b.gravity) * dt);
                s.value = v;
                s.raw = raw;
                break;
            }
            case AxisType::Mouse: {
                float d = b.axis == 0 ? mouseDelta_.x : b.axis == 1 ? mouseDelta_.y : 0.0f;
                // The delta is already the distance for this frame, so dt plays no part, and no
                // smoothing makes value and raw differ.
                s.value = s.raw = d * b.sensitivity;
                break;
            }
            case AxisType::Joystick: {
                float v = b.joyNum <= 1 ? PadAxis(b.axis) : 0.0f;
                float a = std::fabs(v);
                float dead = std::clamp(b.dead, 0.0f, 0.999f);
                // Rescales what lies beyond the dead zone so that output starts at 0 on its edge
                // and still reaches 1. With dead 0.2 and v -0.6, (0.6 - 0.2) / 0.8 gives 0.5, and
                // copysign makes it -0.5. The 0.999 limit above keeps the divisor from reaching 0.
                v = a <= dead ? 0.0f : std::copysign((a - dead) / (1.0f - dead), v);
                s.value = s.raw = v;
                break;
            }
        }
    }
}

void InputSystem::RunPointerCallbacks() {
    if (pointerActions_.empty()) return;
    std::vector<PointerAction> actions;
    // Taking the list over first means that actions recorded while callbacks run wait for the next
    // frame and do not disturb this loop.
    actions.swap(pointerActions_);
    for (const PointerAction& a : actions) {
        // pressed_ pairs a source, a finger id or -1 for the mouse, with the object it went down
        // on. The release goes to that same object, wherever the pointer is by then.
        auto entry = std::find_if(pressed_.begin(), pressed_.end(), [&](auto& p) { return p.first == a.source; });
        Ref<GameObject> target;
        if (a.press) {
            if (entry != pressed_.end()) pressed_.erase(entry);
            if (!pointerPick) continue;
            GameObject* g = pointerPick(a.position);
            if (!g || !g->ActiveInHierarchy()) continue;
            target = g;
            pressed_.emplace_back(a.source, target);
        } else {
            // A press that hit no object left no entry, so its release calls nothing.
            if (entry == pressed_.end()) continue;
            target = entry->second;
            pressed_.erase(entry);
            if (!target || !target->ActiveInHierarchy()) continue;
        }
        // Callbacks may change the object's component list, so the loop below walks a copy made
        // beforehand.
        std::vector<Ref<Component>> components;
        for (auto& c : target->Components())
            if (!c->IsDestroyed()) components.emplace_back(c.get());
        for (auto& c : components) {
            if (!c || !target) break;
            if (a.press) c->OnPointerDown();
            else c->OnPointerUp();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Reading

const Touch& InputSystem::GetTouch(int index) const {
    // A bad index is logged and answered with noTouch_, so the caller still gets a valid
    // reference. A good one refers into touches_ and must not be kept past the next frame, when
    // the list may change.
    if (index < 0 || index >= int(touches_.size())) {
        Log::Error("Input.GetTouch: index " + std::to_string(index) + " out of range (" + std::to_string(touches_.size()) +
                   " touches)");
        return noTouch_;
    }
    return touches_[size_t(index)].touch;
}

std::vector<Touch> InputSystem::Touches() const {
    std::vector<Touch> out;
    out.reserve(touches_.size());
    for (auto& s : touches_) out.push_back(s.touch);
    return out;
}

void InputSystem::ReportUnknown(std::string_view what, std::string_view name) const {
    std::string key = std::string(what) + ":" + std::string(name);
    // Each pair of kind and name is logged once, so polling a misspelt key every frame does not
    // flood the log.
    if (!reported_.insert(key).second) return;
    if (what == "axis")
        Log::Error("Input: no axis or button named '" + std::string(name) + "' in the input bindings");
    else
        Log::Error("Input: unknown " + std::string(what) + " '" + std::string(name) + "'");
}

int InputSystem::KeyOrReport(std::string_view name) const {
    int k = KeyIndex(name);
    if (k < 0) ReportUnknown("key name", name);
    return k;
}

bool InputSystem::GetKey(std::string_view name) const {
    int k = KeyOrReport(name);
    return k >= 0 && held_[size_t(k)];
}

bool InputSystem::GetKeyDown(std::string_view name) const {
    int k = KeyOrReport(name);
    return k >= 0 && down_[size_t(k)];
}

bool InputSystem::GetKeyUp(std::string_view name) const {
    int k = KeyOrReport(name);
    return k >= 0 && up_[size_t(k)];
}

bool InputSystem::GetMouseButton(int button) const {
    int k = MouseButtonKey(button);
    if (k < 0) ReportUnknown("mouse button", std::to_string(button));
    return k >= 0 && held_[size_t(k)];
}

bool InputSystem::GetMouseButtonDown(int button) const {
    int k = MouseButtonKey(button);
    if (k < 0) ReportUnknown("mouse button", std::to_string(button));
    return k >= 0 && down_[size_t(k)];
}

bool InputSystem::GetMouseButtonUp(int button) const {
    int k = MouseButtonKey(button);
    if (k < 0) ReportUnknown("mouse button", std::to_string(button));
    return k >= 0 && up_[size_t(k)];
}

float InputSystem::AxisValue(std::string_view name, bool raw) const {
    // A held value comes back as it is, for raw and smoothed reads alike and without invert. It
    // needs no binding, so a script can drive an axis that the table does not list.
    if (auto it = heldAxes_.find(name); it != heldAxes_.end()) return it->second;
    const std::vector<int>* list = BindingsNamed(name);
    if (!list) {
        ReportUnknown("axis", name);
        return 0;
    }
    // The binding pushed furthest wins.
    float best = 0;
    for (int i : *list) {
        const BindingState& s = bindingState_[size_t(i)];
        float v = (raw ? s.raw : s.value) * (bindings_[size_t(i)].invert ? -1.0f : 1.0f);
        // The strict comparison keeps the earlier binding on a tie: 0.5 followed by -0.5 yields
        // 0.5.
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

float InputSystem::GetAxis(std::string_view name) const { return AxisValue(name, false); }

float InputSystem::GetAxisRaw(std::string_view name) const { return AxisValue(name, true); }

bool InputSystem::GetButton(std::string_view name) const {
    const std::vector<int>* list = BindingsNamed(name);
    if (!list) {
        // A name without bindings can still act as a button through a held axis: 0.5 or more
        // counts as pressed, so -1 does not.
        if (auto it = heldAxes_.find(name); it != heldAxes_.end()) return it->second >= 0.5f;
        ReportUnknown("axis", name);
        return false;
    }
    for (int i : *list) {
        const BindingState& s = bindingState_[size_t(i)];
        // Only the positive slots press the button; the negative keys move the axis but do not
        // count here.
        for (int k : {s.keys[0], s.keys[2]})
            if (k >= 0 && held_[size_t(k)]) return true;
    }
    return false;
}

bool InputSystem::ButtonKeyIn(std::string_view name, const std::bitset<kKeyCount>& keys) const {
    const std::vector<int>* list = BindingsNamed(name);
    if (!list) {
        // A held axis has no down or up edge, so a name known only that way gives false, and it is
        // not reported as unknown.
        if (heldAxes_.find(name) == heldAxes_.end()) ReportUnknown("axis", name);
        return false;
    }
    for (int i : *list) {
        const BindingState& s = bindingState_[size_t(i)];
        for (int k : {s.keys[0], s.keys[2]})
            if (k >= 0 && keys[size_t(k)]) return true;
    }
    return false;
}

bool InputSystem::GetButtonDown(std::string_view name) const { return ButtonKeyIn(name, down_); }

bool InputSystem::GetButtonUp(std::string_view name) const { return ButtonKeyIn(name, up_); }

// Each call returns the same member, so opening again resets what an earlier pointer shows. It
// closes when a text event arrives, or at the next OnFrameBegin if text was already waiting.
TouchScreenKeyboard* InputSystem::OpenKeyboard(std::string initialText) {
    keyboard_ = TouchScreenKeyboard{};
    keyboard_.text = std::move(initialText);
    keyboard_.active = true;
    return &keyboard_;
}

}  // namespace pw
