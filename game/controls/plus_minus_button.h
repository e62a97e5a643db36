// PlusMinusButton: the plus or the minus key of a stepper. A press steps once and, held, repeats
// every update_time seconds; the key shows its pressed mesh while held. Touches come from the
// touch dispatcher, the mouse through the pointer callbacks.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class PlusMinusController;
class MeshFilter;
class Mesh;

class PlusMinusButton : public Behaviour {
public:
    Ref<PlusMinusController> thisController;
    bool isPlus = true;
    Ref<MeshFilter> this_mesh;     // the key's mesh holder
    Ref<Mesh> reg_mesh;            // shown when released
    Ref<Mesh> press_mesh;          // shown while pressed
    bool pressed = false;
    float update_time = 0.2f;      // repeat interval, scaled seconds
    float mod = 1;
    float next_update_time = 0;
    bool mouseCheck = false;

    static void Reflect(TypeBuilder<PlusMinusButton>& t);
    void Start() override;
    // While the mouse that pressed the key is held over it: a repeat check each frame.
    void Update() override;
    void FingerBegin();
    void FingerStatic();
    void FingerEnd();
    void OnPointerDown() override;
    void OnPointerUp() override;

private:
    void RepeatCheck();
    void ShowMesh(Mesh* mesh);
    bool MouseHeldOverKey();
};

}  // namespace pw
