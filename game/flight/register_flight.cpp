/*
 * Enters the flight component types in the type registry as the module "flight", through a
 * callback handed to RegisterModule.
 */
#include "game/flight/flight.h"
#include "game/flight/plane_setup.h"

#include "engine/reflect/module.h"

namespace pw {

void RegisterFlight(App& app) {
    // The callback captures nothing and works only on the registry it is given.
    RegisterModule(app, "flight", [](TypeRegistry& t) {
        PW_TYPE(t, PlaneController);
        PW_TYPE(t, PlaneSmoother);
        PW_TYPE(t, FlightSim);
        PW_TYPE(t, JetEngineController);
        PW_TYPE(t, MyShadow);
        PW_TYPE(t, PlaneSetup);
        PW_TYPE(t, LandingStrip);
        PW_TYPE(t, Landing_strip_collider);
        PW_TYPE(t, AirstripManager);
        PW_TYPE(t, MyFloater);
        PW_TYPE(t, PartCollider);
        PW_TYPE(t, PropellerCollider);
        PW_TYPE(t, HeliController2);
        PW_TYPE(t, HeliSmoother);
        PW_TYPE(t, HeliController);
        PW_TYPE(t, HeliPadController);
        // Its nested StartPosition has a Reflect but no entry here; it is reached through the
        // startPositions field.
        PW_TYPE(t, StartPositionsController_heli);
        PW_TYPE(t, CargoBay);
        PW_TYPE(t, CargoHook);
        PW_TYPE(t, CargoHookController);
    });
}

}  // namespace pw
