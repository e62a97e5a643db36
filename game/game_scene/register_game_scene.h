#pragma once

namespace pw {
class App;
// Registers SceneController_game, Stuff_holder and StandInVehicle. Idempotent.
void RegisterGameScene(App& app);
}  // namespace pw
