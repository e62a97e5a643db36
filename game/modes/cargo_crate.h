// CargoCrate: a crate the helicopter's magnet hook can carry (tagged "Cargo"). It hears the hook by
// name: "Hook" with the rig's controller, "IgnoreCol" with a collider of the hook (the crate's own
// collider stops touching it), and "ReleaseCrate", after which release_check is held from 0.8 s to
// 2.8 s (game time). A crate destroyed while it hangs lets the hook go itself.
// Does not, so far: the cargo mode's landing, scoring and destruction of the crate.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"
#include "engine/routines/routine.h"

namespace pw {

class CargoHookController;
class Collider;

class CargoCrate : public Behaviour {
public:
    bool hooked = false;
    bool release_check = false;
    Ref<CargoHookController> hookController;

    static void Reflect(TypeBuilder<CargoCrate>& t);

    void OnDestroy() override;
    void Hook(CargoHookController* HC);
    void IgnoreCol(Collider* col);
    Routine ReleaseCrate();
};

}  // namespace pw
