/*
 * Passes finger messages on to the weapon system and the cargo hook, and swaps button meshes to
 * show their state. A target calls Setup with itself first; until then the handlers return without
 * effect. The buttons keep no logic of their own: firing, automatic fire and the magnet step are
 * decided by the target.
 */
#include "game/controls/fire_button.h"

#include "engine/core/app.h"
#include "engine/input/input_system.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace pw {

namespace {
// An index outside the list, an empty slot or a missing holder leaves the current mesh in place.
void ShowMesh(MeshFilter* holder, const std::vector<Ref<Mesh>>& looks, int index) {
    if (!holder || index < 0 || index >= int(looks.size()) || !looks[size_t(index)]) return;
    holder->SetSharedMesh(looks[size_t(index)].Get());
}
}  // namespace

void FireButton::Reflect(TypeBuilder<FireButton>& t) {
    PW_MESSAGE(t, FingerBegin);
    PW_MESSAGE(t, FingerEnd);
}

void FireButton::Setup(WeaponButtonTarget* weapons) {
    weaponController = weapons;
    ready = true;
}

void FireButton::FingerBegin() {
    if (ready && weaponController) weaponController->SetFiring(true);
}

void FireButton::FingerEnd() {
    if (ready && weaponController) weaponController->SetFiring(false);
}

void AutoFireButton::Reflect(TypeBuilder<AutoFireButton>& t) {
    PW_FIELD(t, meshes);
    PW_FIELD(t, thisMesh);
    PW_MESSAGE(t, FingerEnd);
}

void AutoFireButton::Setup(WeaponButtonTarget* weapons) { weaponController = weapons; }

// Zero shows look 0 and every other value look 1, so st need not be a valid index.
void AutoFireButton::CheckMesh(int st) { ShowMesh(thisMesh.Get(), meshes, st != 0 ? 1 : 0); }

void AutoFireButton::FingerEnd() {
    if (!weaponController) return;
    // The button does not flip status itself; it takes the target's answer, so the look cannot
    // drift from the weapon state.
    status = weaponController->AutoFire();
    CheckMesh(status ? 1 : 0);
}

void MagnetButton::Reflect(TypeBuilder<MagnetButton>& t) {
    PW_FIELD(t, main_mesh);
    PW_FIELD(t, buttonStatus);
    PW_MESSAGE(t, FingerEnd);
}

void MagnetButton::Setup(MagnetButtonTarget* cargo) { cargoController = cargo; }

// Here id is used directly as the index into buttonStatus. FingerEnd does not change the look, so
// the target has to call this after a step of the magnet.
void MagnetButton::SetStatus(int id) { ShowMesh(main_mesh.Get(), buttonStatus, id); }

void MagnetButton::FingerEnd() {
    if (cargoController) cargoController->MagnetButton();
}

void MagnetButton::OnPointerUp() {
    // A lifted finger also lifts the pointer; the dispatcher has already sent its "FingerEnd", so
    // only a mouse release counts here (one tap, one step of the magnet).
    InputSystem* input = GetApp().GetSystem<InputSystem>();
    if (input && input->TouchCount() > 0) return;
    FingerEnd();
}

}  // namespace pw
