// The game's services: analytics events with the common values (AnalyticsController), the
// interstitial-ad controller (AdController) and the local score table of a scene
// (SubmitLocalScore), on the engine's analytics sink and ad service.
//
// Owns: what the game sends out of the process and the scores it keeps.
// May call: the engine; shell (the build number every event carries).
// Registers: SubmitLocalScore, AdController, through RegisterGameServices (module "services").
#pragma once

namespace pw {

class App;

void RegisterGameServices(App& app);

}  // namespace pw
