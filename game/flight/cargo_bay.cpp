/*
 * Runs a cargo bay: it swings the doors, carries one crate and drops it, and makes the on-screen
 * buttons for both actions. A door request sets move, and Update then calls DoorMove each frame
 * until all doors have arrived, which flips opened. LoadCargo and ReleaseCargo share cargo_loaded,
 * and a release needs both a loaded crate and opened set. Buttons, keys and gamepad lead to the
 * same methods.
 */
#include "game/flight/cargo_bay.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "game/common/scene_hub.h"
#include "game/controls/input_controller.h"
#include "game/flight/cargo_crate_plane_link.h"
#include "game/flight/flight_scene.h"
#include "game/flight/plane_controller.h"
#include "game/flight/script_button.h"

namespace pw {

void CargoBay::Reflect(TypeBuilder<CargoBay>& t) {
    PW_FIELD(t, cargoDoors);
    PW_FIELD(t, cargo_holder);
    PW_FIELD(t, cargo_door_button_pref);
    PW_FIELD(t, cargo_door_button_pos);
    PW_FIELD(t, gui_root_name);
    PW_FIELD(t, button_function_name_1);
    PW_FIELD(t, cargo_release_button_pref);
    PW_FIELD(t, cargo_release_button_pos);
    PW_FIELD(t, gui_root_name_release);
    PW_FIELD(t, button_function_name_release);
    PW_FIELD(t, turbolence_active);
    PW_FIELD(t, turbolence_intensity);
    PW_FIELD(t, min_speed_for_turbolence);
    PW_FIELD(t, planeController);
    PW_FIELD(t, cargo_release_force);
    PW_FIELD(t, debug_crate);
    PW_MESSAGE(t, ActivateDoor);
    PW_MESSAGE(t, ReleaseCargo);
}

void CargoBay::Start() {
    // Setup must run first: it destroys left copies of both button templates by name, and in the
    // other order it would find the release button just made.
    Setup();
    SetupReleaseButton();
}

namespace {
// Copies left from an earlier bay (a restart in place) go at once, before the new ones are made.
void DestroyLeftCopies(App& app, const Ref<GameObject>& pref) {
    if (!pref) return;
    const std::string name = pref->name + "(Clone)";
    // Each copy has to be gone at once, or the next Find would return the same one again. The
    // limit of 64 makes sure the loop ends.
    for (int guard = 0; guard < 64; ++guard) {
        GameObject* old = app.Find(name);
        if (!old) break;
        app.DestroyImmediate(old);
    }
}
}  // namespace

GameObject* CargoBay::MakeButton(GameObject* pref, const std::string& functionName, Ref<Behaviour>& controller) {
    if (!pref) return nullptr;
    GameObject* b = GetApp().Instantiate(*pref, GetTransform().Position(), Quaternion{});
    if (!b) return nullptr;
    // Binds the first component that is a script button. If there is none, the button is still
    // returned and controller keeps its old value.
    for (auto& c : b->Components()) {
        auto* button = dynamic_cast<IScriptButton*>(c.get());
        if (!button) continue;
        button->BindScript(&GetGameObject(), functionName);
        controller = dynamic_cast<Behaviour*>(c.get());
        break;
    }
    return b;
}

void CargoBay::Setup() {
    App& app = GetApp();
    DestroyLeftCopies(app, cargo_door_button_pref);
    DestroyLeftCopies(app, cargo_release_button_pref);
    sceneController = FindSceneHubComponent<IFlightScene>(app);
    cg_but = MakeButton(cargo_door_button_pref.Get(), button_function_name_1, cargo_b_contr);
    // Taken before DoorMove turns a door; read later, it could be the rotation of a half-open one.
    for (auto& d : cargoDoors)
        if (d.tr) d.start_rot = d.tr->LocalRotation();
}

void CargoBay::SetupReleaseButton() {
    cgr_but = MakeButton(cargo_release_button_pref.Get(), button_function_name_release, release_b_contr);
}

void CargoBay::Update() {
    auto* input = InputController::Instance();
    IGamepadControl* pad = input ? input->Gamepad() : nullptr;
    // Doors move before the input is read, so a crate can be released in the very frame in which
    // the doors finish opening, while a door move requested now begins with the next frame.
    if (move) DoorMove(float(GetApp().GetTime().deltaTime));
    if (Input::GetButtonDown("ReleaseCargo") || (pad && pad->ReleaseCargo())) ReleaseCargo();
    // Ignored while the doors move, so a swing can't be reversed halfway.
    if ((Input::GetButtonDown("CargoBayDoor") || (pad && pad->CargoBayDoor())) && !move) StartMove();
}

void CargoBay::ActivateDoor() {
    if (!move) StartMove();
}

void CargoBay::StartMove() {
    if (cargoDoors.empty()) return;  // nothing could ever arrive: the bay stays shut
    move = true;
    status = 0;
    rot_check.assign(cargoDoors.size(), false);
}

void CargoBay::DoorMove(float dt) {
    for (size_t i = 0; i < cargoDoors.size(); ++i) {
        CargoDoor& d = cargoDoors[i];
        // A door without a transform counts as arrived; otherwise one empty entry would keep the
        // bay moving for ever.
        bool arrived = true;
        if (d.tr) {
            tmp_rot = d.Target(opened ? d.closed_pos : d.open_pos);
            // Starts from the current rotation, so each frame covers a share of the angle that is
            // left and the door slows down near its target: with open_speed 2 and a frame of 0.02
            // s the share is 4%.
            Quaternion r = Quaternion::Slerp(d.tr->LocalRotation(), tmp_rot, dt * d.open_speed);
            d.tr->SetLocalRotation(r);
            // The eased motion only creeps towards its target, so arrival needs a tolerance. This
            // one is reached at about 0.16 degrees.
            arrived = Quaternion::Dot(r, tmp_rot) > 1.0f - 1e-6f;
        }
        // Counts a door once. Without rot_check, one early door of two would add to status in two
        // frames and end the move while the other was still turning.
        if (arrived && i < rot_check.size() && !rot_check[i]) {
            rot_check[i] = true;
            ++status;
        }
    }
    if (status < int(cargoDoors.size())) return;
    // Changes only at the end of a swing. Until then it holds the old state, which picks the
    // target above and decides whether ReleaseCargo may act: no while opening, yes while closing.
    opened = !opened;
    if (turbolence_active && planeController) {
        if (opened) planeController->ActivateTurbolence(turbolence_intensity, min_speed_for_turbolence);
        else planeController->DeactivateTurbolence();
    }
    move = false;
}

void CargoBay::ReleaseCargo() {
    if (!cargo_loaded || !opened) return;
    if (actual_crate_cont) actual_crate_cont->ReleaseCrate(cargo_release_force);
    // Cleared even when the crate has no link component, so the bay can take the next load.
    cargo_loaded = false;
}

void CargoBay::LoadCargo(GameObject* pref) {
    if (cargo_loaded || !pref) return;
    cargo_loaded = true;
    // Without a holder the crate hangs on the bay's own transform.
    Transform* holder = cargo_holder ? cargo_holder.Get() : &GetTransform();
    GameObject* crate = GetApp().Instantiate(*pref, holder->Position(), holder->Rotation());
    if (!crate) return;
    crate->GetTransform().SetParent(holder);
    // Only after SetParent does the local position refer to the holder, so zero puts the crate
    // exactly on it.
    crate->GetTransform().SetLocalPosition({});
    actual_cargo = crate;
    // May be null for a crate without the component; ReleaseCargo checks for that.
    actual_crate_cont = crate->GetComponent<CargoCratePlaneLink>();
}

}  // namespace pw
