#pragma once

namespace pw {
class App;
// Registers the mode components (GameModeController, FreeFlightController). Idempotent.
void RegisterModes(App& app);
}  // namespace pw
