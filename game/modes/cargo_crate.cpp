/*
 * Tracks whether a hook rig holds the crate, and which one; a release clears `hooked` but keeps
 * hookController.
 */
#include "game/modes/cargo_crate.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_api.h"
#include "game/flight/cargo_hook.h"
#include "game/flight/cargo_hook_controller.h"

namespace pw {

void CargoCrate::Reflect(TypeBuilder<CargoCrate>& t) {
    PW_FIELD(t, hooked);
    PW_MESSAGE(t, Hook);
    PW_MESSAGE(t, IgnoreCol);
    PW_MESSAGE(t, ReleaseCrate);
}

void CargoCrate::OnDestroy() {
    // The flag matters because the old controller stays stored after a release, and a free crate
    // must not switch its magnet off.
    if (hooked && hookController && hookController->hook) hookController->hook->MagnetOff();
}

void CargoCrate::Hook(CargoHookController* HC) {
    hooked = true;
    hookController = HC;
}

void CargoCrate::IgnoreCol(Collider* col) {
    Collider* own = GetGameObject().GetComponent<Collider>();
    if (col && own) Physics::IgnoreCollision(*col, *own);
}

Routine CargoCrate::ReleaseCrate() {
    // Cleared before the waits, so a crate destroyed during them leaves the magnet alone.
    hooked = false;
    co_await Wait(0.8);
    release_check = true;
    co_await Wait(2.0);
    release_check = false;
}

}  // namespace pw
