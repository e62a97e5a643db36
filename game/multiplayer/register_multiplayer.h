#pragma once

namespace pw {
class App;
// Registers MultiplayerNetworkController. Idempotent.
void RegisterMultiplayer(App& app);
}  // namespace pw
