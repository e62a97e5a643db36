/*
 * Turns input into a yaw and a pitch and eases the camera towards the matching place on a sphere
 * around the target. Start takes the two angles from the camera's present rotation; LateUpdate
 * then adds input to them, limits them and moves the transform. The easing runs only in frames
 * with accepted input, so the camera stops where it is when the input stops, even short of the
 * wanted pose.
 */
#include "game/cameras/touch_orbit.h"

#include "engine/core/app.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/physics/rigidbody.h"

namespace pw {

namespace {
constexpr float kMinTouchMovePixels = 5;
// Takes off at most one turn: 370 becomes 10, while 350 stays 350.
float Wrap360(float a) {
    if (a < -360) a += 360;
    if (a > 360) a -= 360;
    return a;
}
}  // namespace

void TouchOrbit::Reflect(TypeBuilder<TouchOrbit>& t) {
    PW_FIELD(t, target);
    PW_FIELD(t, distance);
    PW_FIELD(t, xSpeed);
    PW_FIELD(t, ySpeed);
    PW_FIELD(t, yMinLimit);
    PW_FIELD(t, yMaxLimit);
    PW_FIELD(t, xMinLimit);
    PW_FIELD(t, xMaxLimit);
    PW_FIELD(t, o_speed);
    PW_FIELD(t, mouse_mov);
}

void TouchOrbit::Start() {
    Vector3 e = GetTransform().EulerAngles();
    x = e.y;
    y = e.x;
    if (auto* body = GetComponent<Rigidbody>()) body->freezeRotation = true;
}

void TouchOrbit::LateUpdate() {
    canMove = false;
    InputSystem* input = GetApp().GetSystem<InputSystem>();
    if (!target || !input) return;
    if (!mouse_mov) {
        if (input->TouchCount() != 1) return;
        touch = input->GetTouch(0);
        if (touch.deltaPosition.Magnitude() > kMinTouchMovePixels) {
            canMove = true;
            // Pixels become degrees here: at xSpeed 250, a 10-pixel move turns the yaw by 10 * 250
            // * 0.02 = 50.
            x += touch.deltaPosition.x * xSpeed * 0.02f;
            y -= touch.deltaPosition.y * ySpeed * 0.02f;
        }
    } else if (input->GetMouseButton(0)) {
        x += input->GetAxis("Mouse X") * xSpeed * 0.6f;
        y -= input->GetAxis("Mouse Y") * ySpeed * 0.6f;
        canMove = true;
    }
    if (!canMove) return;
    y = Mathf::Clamp(Wrap360(y), float(yMinLimit), float(yMaxLimit));
    x = Mathf::Clamp(Wrap360(x), float(xMinLimit), float(xMaxLimit));
    const Quaternion wantedRotation = Quaternion::Euler(y, x, 0);
    // Backs off from the target along the wanted view axis, so that rotation looks straight at it.
    const Vector3 wantedPosition = wantedRotation * Vector3{0, 0, -distance} + target->Position();
    // The share of the remaining way covered this frame: 0.02 s at o_speed 5 gives 0.1.
    const float k = GetApp().GetTime().deltaTime * o_speed;
    Transform& me = GetTransform();
    me.SetRotation(Quaternion::Lerp(me.Rotation(), wantedRotation, k));
    me.SetPosition(Vector3::Lerp(me.Position(), wantedPosition, k));
}

}  // namespace pw
