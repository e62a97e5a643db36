/*
 * Turns finger, mouse and gamepad input into tilt steps, a button look and servo sound.
 * FingerBegin, OnPointerDown and Update all lead to Press, which does the single step;
 * FingerStatic adds the continuous change, and FingerEnd ends the press for finger and mouse
 * alike. The flags pressed and mouseCheck are shared by the two touch routes, so that whichever
 * arrives second is dropped.
 */
#include "game/controls/vtol_input_button.h"

#include "engine/core/app.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/common/vr_helper.h"
#include "game/controls/controls.h"
#include "game/controls/gamepad_helper.h"
#include "game/controls/vtol_input_controller.h"
#include "game/controls/vtol_sound_controller.h"

namespace pw {

VtolInputButton::VtolInputButton() = default;
VtolInputButton::~VtolInputButton() = default;

void VtolInputButton::Reflect(TypeBuilder<VtolInputButton>& t) {
    PW_FIELD(t, thisController);
    PW_FIELD(t, this_mesh);
    PW_FIELD(t, reg_mesh);
    PW_FIELD(t, press_mesh);
    PW_FIELD(t, update_time);
    PW_FIELD(t, singleMod);
    PW_FIELD(t, constMod);
    PW_FIELD(t, soundController);
    PW_FIELD(t, gamepadUpdateInterval);
    PW_FIELD(t, keyToHold);
    PW_MESSAGE(t, FingerBegin);
    PW_MESSAGE(t, FingerStatic);
    PW_MESSAGE(t, FingerEnd);
}

void VtolInputButton::Awake() { gamepad_ = GamepadHelper::GetGamepad(GetApp()); }

void VtolInputButton::ShowMesh(Mesh* mesh) {
    if (!this_mesh || !mesh) return;
    this_mesh->SetSharedMesh(mesh);
}

void VtolInputButton::Press() {
    pressed = true;
    ShowMesh(press_mesh.Get());
    if (thisController) thisController->UpdateVectorSingle(singleMod);
    if (soundController) soundController->ServoOn();
}

// A touch reaches the button twice, as a finger and as the mouse it moves: the first press counts.
void VtolInputButton::FingerBegin() {
    // Both flags set means that the mouse route came first and has already done the step.
    if (mouseCheck && pressed) return;
    Press();
}

void VtolInputButton::FingerStatic() {
    if (pressed && thisController) thisController->UpdateVector(constMod);
}

void VtolInputButton::FingerEnd() {
    if (pressed) ShowMesh(reg_mesh.Get());
    // Asked for even when nothing was pressed, which does no harm: ServoOff returns at once unless
    // the sound is running.
    if (soundController) soundController->ServoOff();
    pressed = false;
}

void VtolInputButton::OnPointerDown() {
    // When the finger came first, pressed is already set; the mouse event is dropped and
    // mouseCheck stays false.
    if (mouseCheck || pressed) return;
    mouseCheck = true;
    Press();
}

void VtolInputButton::OnPointerUp() {
    FingerEnd();
    mouseCheck = false;
}

void VtolInputButton::Update() {
    App& app = GetApp();
    if (!gamepad_ || !VRHelper::IsVR(app)) return;
    auto* controls = app.GetSystem<ControlsSystem>();
    if (!controls || !controls->usingGamepad) return;
    float now = float(app.GetTime().time);
    if (now <= nextGamepadUpdateTime) return;
    // The sign of singleMod picks the pad button: negative listens to VtolEngineForward, positive
    // to VtolEngineBackward, and zero to neither.
    bool held = singleMod < 0 ? gamepad_->VtolEngineForward() : singleMod > 0 && gamepad_->VtolEngineBackward();
    if (held) Press();
    // A held pad button repeats the whole step, at most once per 0.05 s: a singleMod of 2 changes
    // the angle by no more than about 40 in a second.
    nextGamepadUpdateTime = now + 0.05f;
}

}  // namespace pw
