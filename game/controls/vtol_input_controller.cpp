/*
 * Holds the tilt angle, keeps its changes within range and passes it to the plane and the number
 * display. Start hides the control and launches Setup, which waits for the scene, decides whether
 * the control shows, places it and applies the start angle. After that the buttons drive it
 * through UpdateVectorSingle and UpdateVector, and both finish in Apply, the one place where plane
 * and text are updated.
 */
#include "game/controls/vtol_input_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/text_mesh.h"
#include "game/controls/control_scene.h"
#include "game/controls/control_target.h"
#include "game/controls/vtol_sound_controller.h"

namespace pw {

std::string VtolAngleText(float angle) {
    // NaN and infinity have no whole number, and casting them to an integer would be undefined
    // behaviour.
    if (!std::isfinite(angle)) return "0";
    // In the default rounding mode 44.5 gives 44 and 45.5 gives 46.
    return std::to_string(static_cast<long long>(std::nearbyint(double(angle))));
}

void VtolInputController::Reflect(TypeBuilder<VtolInputController>& t) {
    PW_FIELD(t, planeController);
    PW_FIELD(t, gui_offset);
    PW_FIELD(t, gui_scales);
    PW_FIELD(t, text_display);
    PW_FIELD(t, startRotation);
    PW_FIELD(t, vtolSoundController);
    PW_FIELD(t, left_stick);
    PW_FIELD(t, maxVal);
    PW_FIELD(t, minVal);
    PW_FIELD(t, updateSpeed);
    PW_MESSAGE(t, UpdateVectorSingle);
    PW_MESSAGE(t, UpdateVector);
}

void VtolInputController::Start() {
    ShowChildren(false);  // until the set-up knows the vehicle tilts its engines
    StartCoroutine(Setup());
}

// Switches the direct children only; the object that carries this component, and on which Setup
// runs, isn't touched.
void VtolInputController::ShowChildren(bool on) {
    Transform& tr = GetTransform();
    for (int i = 0; i < tr.ChildCount(); ++i)
        if (Transform* c = tr.GetChild(i)) c->GetGameObject().SetActive(on);
}

Routine VtolInputController::Setup() {
    IControlScene* scene = nullptr;
    while (!(scene = FindControlScene(GetApp())) || !scene->Start1()) co_await NextFrame();
    // The vehicle is in the scene by now; only one with tilting engines shows the control.
    if (!planeController) planeController = GetApp().FindObjectOfType<ControlTarget>();
    if (planeController && planeController->HasTiltingEngines()) {
        ShowChildren(true);
    } else {
        Log::Info("VtolInputController: the vehicle has no tilting engines; the tilt control stays hidden");
        // With the reference cleared, Apply skips the plane while the angle and the text go on
        // working.
        planeController = Ref<ControlTarget>();
    }
    Place(scene->DeviceClass());
    actualVal = startRotation;
    Apply();
    hasStarted = true;
}

void VtolInputController::Place(int device) {
    if (!left_stick)
        if (GameObject* s = GetApp().Find("LeftStick")) left_stick = &s->GetTransform();
    Transform& tr = GetTransform();
    if (!left_stick) {
        Log::Error("VtolInputController: no left stick to stand beside; the tilt control stays where the scene put it");
        return;
    }
    if (gui_offset.empty()) {
        Log::Error("VtolInputController: no gui_offset; the tilt control stands on the left stick");
    } else {
        // With three offsets, class 5 uses index 2 and class -1 uses index 0. The empty list is
        // handled above, as the upper bound would otherwise be -1.
        int d = std::clamp(device, 0, int(gui_offset.size()) - 1);
        if (d != device)
            Log::Error("VtolInputController: no gui_offset for device class " + std::to_string(device) + "; using " +
                       std::to_string(d));
        tr.SetPosition(left_stick->TransformPoint(gui_offset[size_t(d)] * 0.1f));
    }
    // Multiplies the scale the object already has, so Place is meant to run once: an x of 1.2
    // applied twice would give 1.44. The unclamped class is used here, and a class without an
    // entry keeps the scale as it is.
    if (device >= 0 && size_t(device) < gui_scales.size()) tr.SetLocalScale(tr.LocalScale() * gui_scales[size_t(device)].x);
    // The world rotation must be set before the local angles are read, because the tilt of -90
    // about x is added to the result.
    tr.SetRotation(left_stick->Rotation());
    Vector3 e = tr.LocalEulerAngles();
    e.x -= 90;
    tr.SetLocalEulerAngles(e);
}

void VtolInputController::Apply() {
    if (planeController) planeController->HandleVtolEngines(actualVal, maxVal, minVal);
    if (text_display) text_display->text = VtolAngleText(actualVal);
}

void VtolInputController::UpdateVectorSingle(float vl) {
    // A NaN would stick: std::clamp passes it through, and each later sum would be NaN too.
    if (!std::isfinite(vl)) return;
    // std::clamp needs its upper bound not to be below the lower one. If maxVal is set under
    // minVal, the range shrinks to minVal alone.
    actualVal = std::clamp(actualVal + vl, minVal, std::max(minVal, maxVal));
    Apply();
}

void VtolInputController::UpdateVector(float vl) {
    if (!std::isfinite(vl)) return;
    float dt = float(GetApp().GetTime().deltaTime);
    // Scaled by frame time so that the speed doesn't depend on the frame rate: with updateSpeed
    // 30, vl 1 and a frame of 0.02 s the angle moves by 0.6.
    actualVal = std::clamp(actualVal + dt * updateSpeed * vl, minVal, std::max(minVal, maxVal));
    Apply();
}

}  // namespace pw
