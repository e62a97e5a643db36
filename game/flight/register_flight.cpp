#include "game/flight/flight.h"
#include "game/flight/plane_setup.h"

namespace pw {

void RegisterFlight(App& app) {
    if (app.GetSystem<FlightSystem>()) return;
    app.AddSystem(std::make_unique<FlightSystem>());
    app.Types().Register<PlaneController>("PlaneController");
    app.Types().Register<PlaneSmoother>("PlaneSmoother");
    app.Types().Register<PlaneSetup>("PlaneSetup");
    app.Types().Register<LandingStrip>("LandingStrip");
    app.Types().Register<MyFloater>("MyFloater");
}

}  // namespace pw
