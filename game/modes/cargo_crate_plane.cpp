/*
 * Ties a crate to the plane's bay at start and turns it into a free physics body on release.
 */
#include "game/modes/cargo_crate_plane.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/flight/cargo_bay.h"

namespace pw {

void CargoCratePlane::Start() {
    if (!hooked) return;
    auto* bay = GetGameObject().GetComponentInParent<CargoBay>();
    // A bay that already counts a crate keeps it.
    if (!bay || bay->cargo_loaded) return;
    bay->cargo_loaded = true;
    bay->actual_cargo = &GetGameObject();
    bay->actual_crate_cont = this;
}

void CargoCratePlane::ReleaseCrate(Vector3 frc) {
    hooked = false;
    GetTransform().SetParent(nullptr);
    if (auto* rb = GetGameObject().GetComponent<Rigidbody>()) {
        rb->interpolation = RigidbodyInterpolation::Interpolate;
        // Must precede the force, since a kinematic body does not respond to forces.
        rb->isKinematic = false;
        rb->AddRelativeForce(frc);
    }
    if (auto* col = GetGameObject().GetComponent<Collider>()) col->isTrigger = false;
    release_check = true;
}

}  // namespace pw
