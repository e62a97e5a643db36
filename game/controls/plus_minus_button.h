// PlusMinusButton: the plus or the minus key of a stepper. A press steps once and, held, repeats
// every update_time seconds; the key shows its pressed mesh while held. Touches come from the
// touch dispatcher, the mouse through the pointer callbacks.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class PlusMinusController;

class PlusMinusButton : public Behaviour {
public:
    Ref<PlusMinusController> thisController;
    bool isPlus = true;
    bool pressed = false;
    float update_time = 0.2f;      // repeat interval, scaled seconds
    float mod = 1;
    float next_update_time = 0;
    bool mouseCheck = false;

    static void Reflect(TypeBuilder<PlusMinusButton>& t);
    void Start() override;
    void FingerBegin();
    void FingerStatic();
    void FingerEnd();
    void OnPointerDown() override;
    void OnPointerUp() override;

private:
    void RepeatCheck();
};

}  // namespace pw
