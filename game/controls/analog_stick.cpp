/*
 * Touches become stick values in a fixed chain: SetupRoutine loads the sensitivities and measures
 * the touch box, Update then feeds each frame's touches to ProcessTouches, and that hands the
 * owning finger's moves to Deflect. stickTouchId is the shared ownership state, with -1 meaning
 * free. Touch positions and stickCenter count y from the bottom of the screen while stickBounds
 * counts it from the top, so heights are flipped with the screen height wherever the two meet.
 * Each axis yields a linear value that turns the knob and a separate input value; on a throttle
 * stick the two y values are equal.
 */
#include "game/controls/analog_stick.h"

#include <cmath>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/controls/control_scene.h"
#include "game/controls/device_input.h"
#include "game/controls/input_controller.h"

namespace pw {

void AnalogStick::Reflect(TypeBuilder<AnalogStick>& t) {
    PW_FIELD(t, plusMinusInfos);
    PW_FIELD(t, touchArea);
    PW_FIELD(t, touch_area_offset);
    PW_FIELD(t, inputController);
    PW_FIELD(t, doubleTapFire);
    PW_FIELD(t, continuous_doubleTap);
    PW_FIELD(t, doubleTap_gap);
    PW_FIELD(t, doubleTapInput);
    PW_FIELD(t, tapLock);
    PW_FIELD(t, x_active);
    PW_FIELD(t, y_active);
    PW_FIELD(t, isMiddle);
    PW_FIELD(t, y_reset);
    PW_FIELD(t, is_left);
    PW_FIELD(t, x_sens);
    PW_FIELD(t, y_sens);
    PW_FIELD(t, low_sens_area);
    PW_FIELD(t, lerp_speed);
    PW_FIELD(t, x_stick);
    PW_FIELD(t, y_stick);
    PW_FIELD(t, hold);
    PW_FIELD(t, debug);
    PW_MESSAGE(t, SetBounds);
    PW_MESSAGE(t, PlusMinusUpdate);
    PW_MESSAGE(t, ResetAllInput);
}

void AnalogStick::Awake() {}

void AnalogStick::OnEnable() {
    // Hiding the object stopped a set-up in progress; showing it again starts a new one.
    if (!setup_complete) {
        setupRunning_ = true;
        StartCoroutine(SetupRoutine());
    }
}

void AnalogStick::Start() {
    if (!inputController) inputController = GetApp().Instances().Get<InputController>();
}

// The hub is looked up again on each poll, so it may appear after this stick does. Update stays
// idle until started is set at the end, when the box and sensitivities are in place.
Routine AnalogStick::SetupRoutine() {
    App& app = GetApp();
    // Steps of 1 frame; the scene hub sets its flags within the staged start.
    co_await Until([&app] {
        IControlScene* s = FindControlScene(app);
        return s && s->Start0();
    });
    co_await Wait(0.2);
    SetupPlusMinusInfos();
    SetBounds();
    co_await Until([&app] {
        IControlScene* s = FindControlScene(app);
        return s && s->Start2();
    });
    started = setup_complete = true;
    setupRunning_ = false;
}

void AnalogStick::SetupPlusMinusInfos() {
    IControlScene* scene = FindControlScene(GetApp());
    std::string vehicle = scene ? scene->VehicleResource() : std::string();
    PlusMinusStore::Load(GetApp(), plusMinusInfos, vehicle, GetGameObject());
    UpdatePlusMinusConnections();
}

// A missing stepper leaves its sensitivity as it was. The values are also saved here, so even a
// plain load writes them back.
void AnalogStick::UpdatePlusMinusConnections() {
    if (plusMinusInfos.size() >= 1) y_sens = plusMinusInfos[0].actual_value;
    if (plusMinusInfos.size() >= 2) x_sens = plusMinusInfos[1].actual_value;
    SavePlusMinusStatus();
}

void AnalogStick::PlusMinusUpdate(int id) {
    PlusMinusStore::Update(GetApp(), plusMinusInfos, id);
    UpdatePlusMinusConnections();
}

void AnalogStick::SavePlusMinusStatus() { PlusMinusStore::Save(GetApp(), plusMinusInfos); }

bool AnalogStick::IsThumbInsideBounds(Vector2 touchPosition, const Rect& analogBounds, float screenHeight) {
    return analogBounds.Contains({touchPosition.x, screenHeight - touchPosition.y});
}

Renderer* AnalogStick::StickRenderer() const {
    if (auto* own = GetComponent<Renderer>()) return own;
    return GetComponentInChildren<Renderer>();
}

Camera* AnalogStick::InterfaceCamera() const {
    for (Camera* c : Camera::AllCameras(const_cast<App&>(GetApp())))
        if (c->orthographic) return c;
    return nullptr;
}

bool AnalogStick::ResizeStickBounds(const Rect& area, Rect& out) const {
    Camera* cam = InterfaceCamera();
    Renderer* mesh = StickRenderer();
    if (!cam || !mesh) return false;
    // The side is three quarters of the drawn width of the stick's mesh, measured through the
    // interface camera (a width on screen: the camera's own screen x is subtracted).
    Vector3 size = mesh->GetBounds().size();
    Vector3 c = cam->GetTransform().Position();
    float drawn = cam->WorldToScreenPoint(c + cam->GetTransform().Right() * size.x).x - cam->WorldToScreenPoint(c).x;
    float side = 0.75f * std::fabs(drawn);
    out = {area.x, area.y, side, side};
    return true;
}

// Needs box.width and box.height already set, because the centre becomes a corner by subtracting
// half of each; SetBounds therefore calls ResizeStickBounds first.
bool AnalogStick::AdjustStickBoundsToStickGUI(Rect& box, float screenHeight) const {
    // The camera on the stick's root, else the interface camera (the sticks' template has none of
    // its own: the HUD's interface camera draws them).
    Camera* cam = GetTransform().Root().GetGameObject().GetComponent<Camera>();
    if (!cam) cam = InterfaceCamera();
    if (!cam) return false;
    Vector3 p = cam->WorldToScreenPoint(GetTransform().Position());
    box.x = p.x - box.width / 2;
    // Top-left origin: the box centre lies at 0.6775 of the screen height from the top, where the
    // sticks are drawn.
    box.y = screenHeight * 0.6775f - box.height / 2;
    return true;
}

void AnalogStick::SetBounds() {
    Vector2 screen = DeviceInput::ScreenSize(GetApp());
    screenWidth_ = screen.x;
    screenHeight_ = screen.y;
    touchArea.y = touch_area_offset.y;
    // The right-hand stick is laid out from the right edge: screen 1920, area width 300 and offset
    // 20 give x 1600. The area's size also sets the dead zones in Deflect.
    touchArea.x = is_left ? touch_area_offset.x : screenWidth_ - touchArea.width - touch_area_offset.x;
    Rect box;
    if (!ResizeStickBounds(touchArea, box) || !AdjustStickBoundsToStickGUI(box, screenHeight_)) {
        if (!boundsErrorLogged_)
            Log::Error("AnalogStick " + GetGameObject().name +
                       ": no orthographic interface camera or stick mesh to measure "
                       "its touch box; the stick takes no touches");
        boundsErrorLogged_ = true;
        box = {};
    }
    PlaceBounds(box, screenHeight_);
}

void AnalogStick::PlaceBounds(const Rect& box, float screenHeight) {
    screenHeight_ = screenHeight;
    stickBounds = box;
    stickCenter = {box.x + box.width / 2, box.y + box.height / 2};
    // Flipped into the bottom-up coordinates of touches, so Deflect can subtract it directly: box
    // y 600 and height 200 on a 1080 screen give 700, then 380.
    stickCenter.y = screenHeight - stickCenter.y;
    if (!isMiddle && y_stick.stick) y_stick.stick->SetLocalEulerAngles({y_stick.max_rot, 0, 0});
    stickBounds_divided = {box.width / 2, box.height / 2};
}

void AnalogStick::Update() {
    if (!started) return;
    std::vector<Touch> touches;
    DeviceInput::Touches(GetApp(), touches);
    ProcessTouches(touches, float(GetApp().GetTime().time), screenHeight_);
}

void AnalogStick::Report(float value) {
    if (inputController) inputController->GetButtonInput(doubleTapInput, value);
}

void AnalogStick::ProcessTouches(const std::vector<Touch>& touches, float clock, float screenHeight) {
    dTap_lock = false;
    for (const Touch& touch : touches) {
        bool owner = stickDown && touch.fingerId == stickTouchId;
        bool repeat = doubleTapFire && doubleTapDown && continuous_doubleTap && dTap_reset && !tapLock;
        // Only a finger that begins inside the box can take the stick; one sliding in from outside
        // cannot deflect it. hold blocks new fingers but lets the current owner carry on. A new
        // owner causes no deflection until its first Moved.
        if (touch.phase == TouchPhase::Began && !hold && stickTouchId == -1) {
            stickDown = IsThumbInsideBounds(touch.position, stickBounds, screenHeight);
            if (stickDown) {
                if (doubleTapFire && !tapLock && !doubleTapDown) {
                    // The gap runs between finger-down times: taps at 5.0 and 5.2 are 0.2 apart,
                    // below the default 0.35, and report a press. Because lastTouchTime starts at
                    // -10, a first tap at clock 0 does not count as a second one.
                    if (clock - lastTouchTime < doubleTap_gap) {
                        Report(1);
                        dTap_reset = true;
                        dTap_lock = true;
                        if (continuous_doubleTap) doubleTapDown = true;
                    } else {
                        lastTouchTime = clock;
                    }
                }
                stickTouchId = touch.fingerId;
            }
        } else if (touch.phase == TouchPhase::Stationary) {
            if (repeat) Report(1);
        } else if (touch.phase == TouchPhase::Moved && owner) {
            if (repeat) Report(1);
            Deflect(touch.position, clock, screenHeight);
        } else if ((touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) && owner) {
            // Lifting or cancelling frees the stick for another finger. x springs back to 0, while
            // y does so only with y_reset, which is what lets a throttle keep its setting.
            stickTouchId = -1;
            stickDown = false;
            doubleTapDown = false;
            x_input = x_input_orig = 0;
            if (x_stick.stick) {
                Vector3 e = x_stick.stick->LocalEulerAngles();
                x_stick.stick->SetLocalEulerAngles({e.x, e.y, 0});
            }
            if (y_reset) {
                y_input = y_input_orig = 0;
                if (y_stick.stick) {
                    Vector3 e = y_stick.stick->LocalEulerAngles();
                    y_stick.stick->SetLocalEulerAngles({0, e.y, e.z});
                }
            }
        }
    }
    // dTap_lock is set in the call that reported the press, so the release waits for a later call
    // and 1 and 0 never go out together.
    if (!dTap_lock && doubleTapFire && dTap_reset) {
        Report(0);
        dTap_reset = false;
    }
}

// Brings angles above 180 into the negative range, 350 becoming -10, so that a blend towards 10
// passes through 0 instead of sweeping back across 180.
static float SignedAngle(float deg) { return deg > 180 ? deg - 360 : deg; }

// The dead zones are fractions of half the touch area, not of the box: an area width of 300 and a
// factor of 0.1 keep x_input at 0 for offsets up to 15 pixels.
void AnalogStick::Deflect(Vector2 touchPos, float clock, float screenHeight) {
    Vector2 h = stickBounds_divided;
    Vector2 a = low_sens_area;
    lDiff = touchPos - stickCenter;
    float dx = lDiff.x, dy = lDiff.y;
    if (isMiddle) dy = Mathf::Clamp(dy, -h.y, h.y);
    else dy = Mathf::Clamp(dy, -stickBounds.height, stickBounds.height);
    dx = Mathf::Clamp(dx, -h.x, h.x);
    lDiff3 = {dx, 0, dy};
    if (h.x <= 0 || h.y <= 0) return;  // a box without size deflects nothing: keep the values

    // The deflection is not clamped: sensitivities above 1 give values beyond 1.
    if (dx > touchArea.width * 0.5f * a.x || dx < -(touchArea.width * 0.5f * a.x))
        x_input = x_sens * ((dx + a.x) / (a.x + h.y) - a.x * Mathf::Sign(dx)) + a.x * (a.x + dx) / h.x;
    else
        x_input = 0;
    // Kept linear, within -1..1 and free of dead zone and sensitivity, so the knob follows the
    // finger even where x_input is 0.
    x_input_orig = dx / h.x;

    if (isMiddle) {
        if (dy > touchArea.height * 0.5f * a.y || dy < -(touchArea.height * 0.5f * a.y))
            y_input = y_sens * ((dy + a.y) / (a.y + h.y) - a.y * Mathf::Sign(dy)) + a.y * (a.y + dy) / h.y;
        else
            y_input = 0;
        y_input_orig = dy / h.y;
    } else {
        // span is minus the box height, because yMax lies below y in top-down coordinates. With y
        // 600 and yMax 800, a finger 650 from the top gives -150 / -200 = 0.75.
        float span = stickBounds.y - stickBounds.yMax();
        if (span != 0) {
            float v = screenHeight - touchPos.y;
            y_input = y_input_orig = Mathf::Clamp01((v - stickBounds.yMax()) / span);
        }
    }

    // The knob follow factor is the game clock times the rate (so it is 1 after the first frames).
    float k = Mathf::Clamp01(clock * lerp_speed);
    if (x_active && x_stick.stick) {
        Vector3 e = x_stick.stick->LocalEulerAngles();
        x_stick.stick->SetLocalEulerAngles({e.x, e.y, Mathf::Lerp(SignedAngle(e.z), x_stick.max_rot * x_input_orig, k)});
    }
    if (y_active && y_stick.stick) {
        Vector3 e = y_stick.stick->LocalEulerAngles();
        // With the default limits a throttle knob turns from 30 at 0 through 0 at 0.5 to -30 at 1;
        // a centred one goes from 30 at -1 to -30 at 1.
        float target = isMiddle ? y_stick.min_rot * y_input_orig : y_stick.max_rot + y_stick.max_rot * -2.0f * y_input_orig;
        y_stick.stick->SetLocalEulerAngles({Mathf::Lerp(SignedAngle(e.x), target, k), e.y, e.z});
    }
}

// Turns the knobs without writing x_input or y_input. On a throttle stick y_in runs 0..1, on the
// same scale as y_input_orig.
void AnalogStick::KeyboardMove(float x_in, float y_in) {
    float k = Mathf::Clamp01(float(GetApp().GetTime().time) * lerp_speed);
    if (x_stick.stick) {
        Vector3 e = x_stick.stick->LocalEulerAngles();
        x_stick.stick->SetLocalEulerAngles({e.x, e.y, Mathf::Lerp(SignedAngle(e.z), x_stick.max_rot * x_in, k)});
    }
    if (y_stick.stick) {
        Vector3 e = y_stick.stick->LocalEulerAngles();
        float target = isMiddle ? y_stick.min_rot * y_in : y_stick.max_rot + y_stick.max_rot * -2.0f * y_in;
        y_stick.stick->SetLocalEulerAngles({Mathf::Lerp(SignedAngle(e.x), target, k), e.y, e.z});
    }
}

// Zeroes y whatever y_reset says. Ownership is untouched, so a finger still down sets the values
// again on its next move.
void AnalogStick::ResetAllInput() {
    x_input = y_input = x_input_orig = y_input_orig = 0;
    if (x_stick.stick) {
        Vector3 e = x_stick.stick->LocalEulerAngles();
        x_stick.stick->SetLocalEulerAngles({e.x, e.y, 0});
    }
    if (y_stick.stick) {
        Vector3 e = y_stick.stick->LocalEulerAngles();
        y_stick.stick->SetLocalEulerAngles({0, e.y, e.z});
    }
}

}  // namespace pw
