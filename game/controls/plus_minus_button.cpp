/*
 * Turns touch and mouse presses on a stepper key into signed, timed steps of its controller. Both
 * inputs go through FingerBegin and FingerEnd; a held touch repeats through FingerStatic, a held
 * mouse through Update. They share one time gate, so overlapping calls cannot step faster than
 * update_time allows.
 */
#include "game/controls/plus_minus_button.h"

#include "engine/core/app.h"
#include "engine/input/input_system.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/controls/plus_minus_controller.h"

namespace pw {

void PlusMinusButton::Reflect(TypeBuilder<PlusMinusButton>& t) {
    PW_FIELD(t, thisController);
    PW_FIELD(t, isPlus);
    PW_FIELD(t, this_mesh);
    PW_FIELD(t, reg_mesh);
    PW_FIELD(t, press_mesh);
    PW_FIELD(t, update_time);
    PW_MESSAGE(t, FingerBegin);
    PW_MESSAGE(t, FingerStatic);
    PW_MESSAGE(t, FingerEnd);
}

void PlusMinusButton::Start() { mod = isPlus ? 1.0f : -1.0f; }

// Release does not reset the gate. With update_time 0.2, a press at 3.0 steps; a second press at
// 3.1 shows the pressed mesh but steps only on a check after 3.2.
void PlusMinusButton::RepeatCheck() {
    float now = float(GetApp().GetTime().time);
    if (now > next_update_time) {
        next_update_time = now + update_time;
        if (thisController) thisController->ButtonPress(mod);
    }
}

void PlusMinusButton::ShowMesh(Mesh* mesh) {
    if (!this_mesh || !mesh) return;
    this_mesh->SetSharedMesh(mesh);
}

void PlusMinusButton::FingerBegin() {
    pressed = true;
    ShowMesh(press_mesh.Get());
    RepeatCheck();
}

void PlusMinusButton::FingerStatic() {
    if (pressed) RepeatCheck();
}

void PlusMinusButton::FingerEnd() {
    if (pressed) ShowMesh(reg_mesh.Get());
    pressed = false;
}

void PlusMinusButton::OnPointerDown() {
    // mouseCheck stays set until OnPointerUp, so further pointer-down calls in one press only
    // repeat.
    if (!mouseCheck) {
        FingerBegin();
        mouseCheck = true;
    } else if (pressed) {
        RepeatCheck();
    }
}

void PlusMinusButton::OnPointerUp() {
    FingerEnd();
    mouseCheck = false;
}

bool PlusMinusButton::MouseHeldOverKey() {
    InputSystem* in = GetApp().GetSystem<InputSystem>();
    if (!in || !in->GetMouseButton(0)) return false;
    // Without a pick function, the held button alone counts as being over the key.
    if (!in->pointerPick) return true;
    Vector3 m = in->MousePosition();
    return in->pointerPick({m.x, m.y}) == &GetGameObject();
}

void PlusMinusButton::Update() {
    // The mouse press that began on the key repeats while it is held there.
    if (mouseCheck && pressed && MouseHeldOverKey()) RepeatCheck();
}

}  // namespace pw
