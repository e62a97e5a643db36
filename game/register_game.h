// The game's registration: every game folder's component types and systems, each folder once
// (through its Register function and the engine's RegisterModule). The executable calls it at
// start-up; the tests' TestApp calls it once for every test App.
#pragma once

namespace pw {
class App;
void RegisterGame(App& app);
}  // namespace pw
