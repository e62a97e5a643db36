// CargoHook: the end of the helicopter's cable. With the magnet armed and nothing hooked, a
// collision that begins on its sensor collider (hook_sensor_coll) with an object tagged "Cargo"
// catches that object with a fixed joint to the hook's body and tells the crate by name ("Hook",
// then "IgnoreCol" for the sensor's and the hook's own collider); MagnetOff lets it go again
// ("ReleaseCrate", which the crate must answer) and leaves the magnet off until the controller
// re-arms it 2 s later.
//
// Guarantees: a touch on the cable or on any other collider of the hook catches nothing, nor does
// a touch with another tag or a second crate while one hangs; MagnetOff without a crate or with
// the magnet off does nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics_types.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class CargoHookController;
class FixedJoint;

class CargoHook : public Behaviour {
public:
    Ref<CargoHookController> hookController;
    bool magnetOn = false;
    bool hooked = false;
    Ref<GameObject> hook_sensor_coll;   // the sensor collider's object at the hook's tip
    Ref<GameObject> hookedCrate;
    Ref<FixedJoint> obj_joint;          // on the crate

    static void Reflect(TypeBuilder<CargoHook>& t) {
        PW_FIELD(t, hookController);
        PW_FIELD(t, magnetOn);
        PW_FIELD(t, hook_sensor_coll);
    }

    void OnCollisionEnter(const Collision& c) override;
    void HookObject(GameObject* obj);
    void MagnetOn() { magnetOn = true; }
    void MagnetOff();
};

}  // namespace pw
