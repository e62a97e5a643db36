// CargoBay: the cargo plane's bay. Doors (CargoDoor records) swing between a shut and an open
// rotation factor, each at its own rate; a move ends only when every door has arrived, and then the
// bay counts as opened (or shut) and the plane's turbulence is switched on (or off). A crate loaded
// into the holder (LoadCargo) is released only with the doors open (ReleaseCargo). The door and the
// release are on two on-screen buttons made from templates at start, on the "CargoBayDoor" and
// "ReleaseCargo" input buttons (the C key and the space bar) and on the gamepad profile's buttons
// of those names.
//
// Guarantees: a press while the doors move is ignored; a release with the doors shut or without
// a crate does nothing; a second LoadCargo while a crate is loaded does nothing. A bay with no
// doors starts no move at all and stays shut (rather than a move that could never end and would
// leave the door key and the release dead); a door without a transform counts as arrived at once.
// Missing plane, holder, button templates or crate controller are tested and skipped.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class CargoCratePlaneLink;
class PlaneController;
class Transform;

struct CargoDoor {
    float open_pos = 1;      // rotation factor when open
    float closed_pos = 0;    // rotation factor when shut
    float open_speed = 1;    // interpolation rate, per second of game time
    Vector3 rotVector;       // euler degrees per unit of factor
    Ref<Transform> tr;       // the door
    Quaternion start_rot;    // the door's rest local rotation, taken at start

    static void Reflect(TypeBuilder<CargoDoor>& t) {
        PW_FIELD(t, open_pos);
        PW_FIELD(t, closed_pos);
        PW_FIELD(t, open_speed);
        PW_FIELD(t, rotVector);
        PW_FIELD(t, tr);
    }
    // The door's local rotation at factor p.
    Quaternion Target(float p) const { return start_rot * Quaternion::Euler(rotVector * p); }
};

class CargoBay : public Behaviour {
public:
    std::vector<CargoDoor> cargoDoors;
    Ref<Transform> cargo_holder;
    Ref<GameObject> cargo_door_button_pref;
    std::vector<Vector3> cargo_door_button_pos;       // not read
    std::string gui_root_name = "RightStick";         // not read
    std::string button_function_name_1;
    Ref<GameObject> cargo_release_button_pref;
    std::vector<Vector3> cargo_release_button_pos;    // not read
    std::string gui_root_name_release = "RightStick"; // not read
    std::string button_function_name_release;
    bool turbolence_active = false;
    float turbolence_intensity = 0;
    float min_speed_for_turbolence = 0;
    Ref<PlaneController> planeController;
    Ref<GameObject> actual_cargo;
    Vector3 cargo_release_force;
    bool opened = false;
    Ref<Component> sceneController;
    Ref<GameObject> debug_crate;                       // not read
    Ref<GameObject> cg_but, cgr_but;
    int status = 0;                                    // doors arrived in the current move
    Quaternion tmp_rot;
    std::vector<bool> rot_check;
    Ref<Behaviour> cargo_b_contr, release_b_contr;     // the buttons' controllers
    Ref<CargoCratePlaneLink> actual_crate_cont;
    Ref<GameObject> old_buttons_o, old_buttons_r;
    bool move = false;
    bool cargo_loaded = false;

    static void Reflect(TypeBuilder<CargoBay>& t);

    void Start() override;
    void Update() override;

    void Setup();
    void SetupReleaseButton();
    void ActivateDoor();
    void ReleaseCargo();
    void LoadCargo(GameObject* pref);

private:
    void StartMove();
    void DoorMove(float dt);
    // A copy of `pref` at the bay with no rotation, bound to call `functionName` on the bay.
    GameObject* MakeButton(GameObject* pref, const std::string& functionName, Ref<Behaviour>& controller);
};

}  // namespace pw
