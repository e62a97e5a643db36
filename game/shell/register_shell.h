#pragma once

namespace pw {
class App;
// Registers the shell's component types (boot objects, loader, device profile, carrier,
// catalogue, music player and sound pool, scene switches, housekeeping). Idempotent.
void RegisterShell(App& app);
}  // namespace pw
