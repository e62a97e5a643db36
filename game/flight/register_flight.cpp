#include "game/flight/flight.h"
#include "game/flight/plane_setup.h"

#include "engine/reflect/module.h"

namespace pw {

void RegisterFlight(App& app) {
    RegisterModule(app, "flight", [](TypeRegistry& t) {
        t.Register<PlaneController>("PlaneController");
        t.Register<PlaneSmoother>("PlaneSmoother");
        t.Register<PlaneSetup>("PlaneSetup");
        t.Register<LandingStrip>("LandingStrip");
        t.Register<MyFloater>("MyFloater");
    });
}

}  // namespace pw
