/*
 * Turns repeated contact callbacks into at most one Hit on planeController while hitted stays set.
 */
#include "game/flight/propeller_collider.h"

#include "game/flight/plane_controller.h"

namespace pw {

void PropellerCollider::Reflect(TypeBuilder<PropellerCollider>& t) {
    PW_FIELD(t, partType);
    PW_FIELD(t, planeController);
    PW_FIELD(t, hitted);
}

void PropellerCollider::Strike() {
    if (hitted) return;
    // Set before planeController is tested, so a contact with none bound uses up the strike too.
    hitted = true;
    if (planeController) planeController->Hit(partType, 100);
}

}  // namespace pw
