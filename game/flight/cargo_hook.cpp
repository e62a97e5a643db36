/*
 * Turns a sensor touch into a carried crate and back. OnCollisionEnter filters contacts and passes
 * a cargo object to HookObject, which joins it to the hook, tells the crate and moves the
 * controller to status 2. MagnetOff undoes this and hands over to the controller's timed re-arm.
 */
#include "game/flight/cargo_hook.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "game/flight/cargo_hook_controller.h"

namespace pw {

void CargoHook::OnCollisionEnter(const Collision& c) {
    if (c.contacts.empty() || !magnetOn || hooked) return;
    // Only the first contact's collider decides, so a touch that lists another collider of the
    // hook first is ignored.
    const Collider* own = c.contacts[0].thisCollider;
    if (!own || !hook_sensor_coll || &own->GetGameObject() != hook_sensor_coll.Get()) return;
    if (c.gameObject && c.gameObject->CompareTag("Cargo")) HookObject(c.gameObject);
}

void CargoHook::HookObject(GameObject* obj) {
    if (!obj) return;
    hookedCrate = obj;
    auto& joint = obj->AddComponent<FixedJoint>();
    // The joint is made when enabled: made again once it knows the hook's body.
    joint.connectedBody = GetGameObject().GetComponent<Rigidbody>();
    joint.SetEnabled(false);
    joint.SetEnabled(true);
    obj_joint = &joint;
    hooked = true;
    obj->SendMessage("Hook", hookController.Get());
    Collider* sensor = hook_sensor_coll ? hook_sensor_coll->GetComponent<Collider>() : nullptr;
    obj->SendMessage("IgnoreCol", sensor);
    obj->SendMessage("IgnoreCol", GetGameObject().GetComponent<Collider>());
    if (hookController) hookController->HandleMagnet(2);
}

void CargoHook::MagnetOff() {
    if (!hooked || !magnetOn) return;
    if (obj_joint) {
        GetApp().Destroy(obj_joint.Get());
        // A crate that is going (it lets the hook go from its own destroy) hears nothing more.
        if (hookedCrate && !hookedCrate->IsBeingDestroyed())
            hookedCrate->SendMessage("ReleaseCrate", MessageRequire::Required);
    } else {
        Log::Error("CargoHookERROR, cargo hooked object doesn't have fixedJoint !!! ");
    }
    // Both flags clear even when the joint was already gone, so a lost joint can't leave the hook
    // stuck as occupied. With magnetOn false, the falling crate isn't caught again at once.
    magnetOn = false;
    hooked = false;
    if (hookController) hookController->ResetMagnet();
}

}  // namespace pw
