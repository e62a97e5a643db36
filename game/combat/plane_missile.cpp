/*
 * Ties the jet engine's thrust to the base missile's launch and detonation hooks; without an
 * engine both do nothing.
 */
#include "game/combat/plane_missile.h"

#include "game/flight/jet_engine_controller.h"

namespace pw {

void PlaneMissile::Reflect(TypeBuilder<PlaneMissile>& t) {
    t.Base<HomingMissile>();
    PW_FIELD(t, jet_engine);
}

void PlaneMissile::OnLaunch() {
    if (jet_engine) jet_engine->Thrust(40);
}

void PlaneMissile::OnDetonateStart() {
    if (jet_engine) jet_engine->Thrust(0);
}

}  // namespace pw
