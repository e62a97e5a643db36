#pragma once

namespace pw {
class App;
// Registers the game's service components (SubmitLocalScore, AdController). Idempotent.
void RegisterGameServices(App& app);
}  // namespace pw
