// Registers every game module's component types with an App.
#pragma once

namespace pw {
class App;
void RegisterGame(App& app);
}  // namespace pw
