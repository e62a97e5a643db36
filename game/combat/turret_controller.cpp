#include "game/combat/turret_controller.h"

#include "engine/core/transform.h"

namespace pw {

void TurretController::Reflect(TypeBuilder<TurretController>& t) { PW_FIELD(t, target); }

}  // namespace pw
