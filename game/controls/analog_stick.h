// One on-screen radio-control stick: a square touch box that the first finger landing in it owns;
// the finger's offset from the box centre gives x_input and y_input with a dead zone and a
// per-axis sensitivity, or, on a throttle stick, y is the absolute height in the box (0 bottom,
// 1 top) and stays where it is released. Two knob meshes show the deflection; a double tap can
// report a fire press to the input controller. Inert until the scene's start2.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/input/touch.h"
#include "engine/reflect/type_registry.h"
#include "game/controls/plus_minus_obj.h"

namespace pw {

class InputController;
class GameObject;
class Camera;
class Renderer;

struct SingleStick {
    Ref<Transform> stick;
    float max_rot = 30;
    float min_rot = -30;
    static void Reflect(TypeBuilder<SingleStick>& t) {
        PW_FIELD(t, stick);
        PW_FIELD(t, max_rot);
        PW_FIELD(t, min_rot);
    }
};

class AnalogStick : public Behaviour {
public:
    std::vector<PlusMinusObj> plusMinusInfos;   // 0: y sensitivity, 1: x sensitivity
    Rect touchArea;                             // screen pixels
    Vector2 touch_area_offset;
    Ref<InputController> inputController;
    bool doubleTapFire = false;
    bool continuous_doubleTap = false;
    float doubleTap_gap = 0.35f;
    int doubleTapInput = 1;
    bool tapLock = false;
    bool doubleTapDown = false;
    bool dTap_reset = false;
    bool dTap_lock = false;
    bool x_active = true;
    bool y_active = true;
    bool isMiddle = true;
    bool y_reset = true;
    bool is_left = true;
    float x_input = 0;
    float y_input = 0;
    float x_sens = 1;
    float y_sens = 1;
    float x_low_sens = 0;
    float y_low_sens = 0;
    Vector2 low_sens_area{0.1f, 0.1f};
    float x_input_orig = 0;
    float y_input_orig = 0;
    float lerp_speed = 10;
    bool stickDown = false;
    Rect stickBounds;                           // pixels, origin top-left
    Vector2 stickBounds_divided;
    Vector2 stickCenter;                        // pixels, origin bottom-left
    int stickTouchId = -1;
    float lastTouchTime = -10;
    float lastTouchTime2 = 0;
    SingleStick x_stick;
    SingleStick y_stick;
    bool hold = false;
    Vector2 lDiff;
    Vector3 lDiff3;
    bool debug = false;
    bool started = false;
    bool setup_complete = false;
    Ref<GameObject> sceneControllerObj;         // the object "SceneController"

    static void Reflect(TypeBuilder<AnalogStick>& t);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;

    void SetupPlusMinusInfos();
    void UpdatePlusMinusConnections();
    void PlusMinusUpdate(int id);
    void SavePlusMinusStatus();
    void SetBounds();
    // The box for a touch area: its x and y, with a side of three quarters of the stick mesh's
    // drawn width through the first orthographic camera. False without that camera or mesh.
    bool ResizeStickBounds(const Rect& area, Rect& out) const;
    // Centres the box on the stick as the camera on the root of its hierarchy, else the interface
    // camera, draws it (x), at 0.6775 of the screen height from the top (y). False without one.
    bool AdjustStickBoundsToStickGUI(Rect& box, float screenHeight) const;
    static bool IsThumbInsideBounds(Vector2 touchPosition, const Rect& analogBounds, float screenHeight);
    void KeyboardMove(float x_in, float y_in);
    void ResetAllInput();

    // Sets the box and centre directly (pixels; box origin top-left) as SetBounds would.
    void PlaceBounds(const Rect& box, float screenHeight);
    // One frame of touches; `clock` is the game clock (scaled seconds since start).
    void ProcessTouches(const std::vector<Touch>& touches, float clock, float screenHeight);
    void Deflect(Vector2 touchPos, float clock, float screenHeight);

private:
    Routine SetupRoutine();
    Renderer* StickRenderer() const;
    Camera* InterfaceCamera() const;
    bool boundsErrorLogged_ = false;
    void Report(float value);
    bool setupRunning_ = false;
    float screenWidth_ = 1920;
    float screenHeight_ = 1080;
};

}  // namespace pw
