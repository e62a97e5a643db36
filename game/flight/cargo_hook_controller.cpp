/*
 * Hangs the cable rig from a helicopter and keeps the magnet's status in step with the HUD
 * buttons. Setup, called by a mode or by SetupOnCarrier, places the cable and arms the hook. Later
 * changes pass through HandleMagnet: the hook reports a catch, a button press releases it, and the
 * hook's release starts the delayed re-arm here.
 */
#include "game/flight/cargo_hook_controller.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/joints.h"
#include "engine/physics/rigidbody.h"
#include "game/common/my_set_active_recursively.h"
#include "game/common/scene_hub.h"
#include "game/controls/fire_button.h"
#include "game/flight/cargo_hook.h"
#include "game/flight/flight_scene.h"
#include "game/flight/heli_controller2.h"

namespace pw {

void CargoHookController::Reflect(TypeBuilder<CargoHookController>& t) {
    PW_FIELD(t, bone1);
    PW_FIELD(t, hook_end);
    PW_FIELD(t, hook);
    PW_FIELD(t, heliController);
    PW_FIELD(t, hookActive);
    PW_FIELD(t, heliJoint);
}

void CargoHookController::Start() {
    if (heliController) return;
    if (auto* heli = GetGameObject().GetComponentInParent<HeliController2>()) StartCoroutine(SetupOnCarrier(heli));
}

Routine CargoHookController::SetupOnCarrier(HeliController2* heli) {
    // Held as a Ref because the helicopter can be destroyed during the wait; the raw pointer would
    // then dangle.
    Ref<HeliController2> h = heli;
    // After start1 the mode has put the helicopter on its start position.
    co_await Until([this] {
        auto* hub = FindSceneHub<IFlightScene>(GetApp());
        return !hub || hub->Start1();
    });
    // heliController is tested again since Setup may have run while this routine waited, and a
    // second run would shift the cable again.
    if (!h || heliController) co_return;
    // The template keeps the cable still until it hangs from the helicopter.
    for (Rigidbody* rb : GetGameObject().GetComponentsInChildren<Rigidbody>()) rb->isKinematic = false;
    Setup(h.Get());
    if (auto* hub = FindSceneHub<IFlightScene>(GetApp())) hub->SetupMagnetButtons(this);
}

void CargoHookController::Setup(HeliController2* HC) {
    if (!HC) return;
    heliController = HC;
    sceneController = HC->sceneController;
    if (!sceneController) sceneController = FindSceneHubComponent<IFlightScene>(GetApp());
    GetTransform().SetParent(&HC->GetTransform());
    auto* heliBody = HC->GetComponent<Rigidbody>();
    if (bone1) {
        Transform& b = bone1->GetTransform();
        if (HC->hook_holder) b.SetPosition(HC->hook_holder->Position());
        Vector3 lp = b.LocalPosition();
        // The first segment goes 0.9 below the holder on its parent's z axis: a local z of 0.5
        // becomes -0.4.
        b.SetLocalPosition({lp.x, lp.y, lp.z - 0.9f});
        // The cable comes along at rest (its bodies keep their own pose until told).
        for (Rigidbody* rb : bone1->GetComponentsInChildren<Rigidbody>()) {
            rb->SetPosition(rb->GetTransform().Position());
            rb->SetRotation(rb->GetTransform().Rotation());
            // Starting at the helicopter's velocity keeps a moving helicopter from jerking the
            // cable.
            rb->SetVelocity(heliBody ? heliBody->Velocity() : Vector3{});
            rb->SetAngularVelocity({});
        }
        firstJoint = bone1->GetComponent<CharacterJoint>();
        if (firstJoint) {
            firstJoint->connectedBody = heliBody;
            // Toggled for the same reason as the hook's joint: it is made on enabling, so
            // connectedBody has to be set first.
            firstJoint->SetEnabled(false);
            firstJoint->SetEnabled(true);
        }
    }
    if (hook) hook->magnetOn = true;
    HandleMagnet(1);
}

void CargoHookController::HandleMagnet(int stat) {
    // Stored before the hub test, so the status stays right without a HUD.
    actual_status = stat;
    auto* hub = sceneController ? dynamic_cast<IFlightScene*>(sceneController.Get()) : nullptr;
    if (!hub) return;
    for (auto* m : hub->MagnetButtons()) {
        if (stat == 2) {
            m->SetStatus(0);
            MySetActiveRecursively(&m->GetGameObject(), true);
        } else {
            MySetActiveRecursively(&m->GetGameObject(), false);
        }
    }
}

// With a crate hanging, status 2 gives next 0: MagnetOff drops the crate and starts the re-arm
// routine, HandleMagnet(0) hides the buttons, and 2 s later the status is 1.
void CargoHookController::MagnetButton() {
    int next = actual_status == 0 ? 1 : 0;
    if (next == 1) {
        if (hook) hook->MagnetOn();
    } else if (hook) {
        hook->MagnetOff();
    }
    HandleMagnet(next);
}

void CargoHookController::ActivateHook() {
    if (hook) hook->MagnetOn();
}

// Leaves actual_status alone, unlike MagnetButton; after a release ResetMagnetCR brings it to 1.
void CargoHookController::UnHook() {
    if (hook) hook->MagnetOff();
}

void CargoHookController::ResetMagnet() { StartCoroutine(ResetMagnetCR()); }

Routine CargoHookController::ResetMagnetCR() {
    co_await Wait(2.0);
    if (hook) hook->MagnetOn();
    HandleMagnet(1);
}

}  // namespace pw
