// CargoHookController: the helicopter's cable rig. Setup hangs the cable's first segment (bone1)
// from the helicopter's hook holder with its character joint and arms the magnet. The status
// (actual_status) is 1 while the magnet is armed, 2 while a crate hangs and 0 after a release,
// until ResetMagnetCR arms it again 2 s (game time) later. The HUD's magnet buttons show only
// while a crate hangs; a press steps the status (0 -> 1, 1 -> 0, 2 -> 0): 1 arms the magnet, 0
// lets the crate go, and the buttons hide.
//
// A rig that a helicopter template carries under its physics body sets itself up on that
// helicopter at start1 and links the HUD's magnet buttons to itself; a rig made by a mode waits
// for the mode's Setup.
// Guarantees: a rig without helicopter, hook, cable or scene hub skips what needs them.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"
#include "engine/routines/routine.h"
#include "game/controls/magnet_button_target.h"

namespace pw {

class CargoHook;
class CharacterJoint;
class FixedJoint;
class HeliController2;

class CargoHookController : public MagnetButtonTarget {
public:
    Ref<GameObject> bone1;              // first cable segment, with a character joint
    Ref<GameObject> hook_end;           // not read
    Ref<CargoHook> hook;
    Ref<Component> sceneController;
    Ref<HeliController2> heliController;
    bool hookActive = false;            // not read
    Ref<FixedJoint> heliJoint;          // not read
    Ref<CharacterJoint> firstJoint;
    int actual_status = 0;              // 0 magnet off, 1 armed, 2 crate carried

    static void Reflect(TypeBuilder<CargoHookController>& t);

    void Start() override;

    void Setup(HeliController2* HC);
    void MagnetButton() override;
    void HandleMagnet(int stat);
    void ActivateHook();
    void UnHook();
    void ResetMagnet();
    Routine ResetMagnetCR();

private:
    Routine SetupOnCarrier(HeliController2* heli);
};

}  // namespace pw
