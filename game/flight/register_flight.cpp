#include "game/flight/flight.h"

namespace pw {

void RegisterFlight(App& app) {
    if (app.GetSystem<FlightSystem>()) return;
    app.AddSystem(std::make_unique<FlightSystem>());
    app.Types().Register<PlaneController>("PlaneController");
    app.Types().Register<PlaneSmoother>("PlaneSmoother");
    app.Types().Register<LandingStrip>("LandingStrip");
    app.Types().Register<MyFloater>("MyFloater");
}

}  // namespace pw
