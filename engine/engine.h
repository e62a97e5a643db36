// The engine as a whole: RegisterEngineModules adds every engine system (content, physics,
// rendering, audio, animation, input, services) to an App and registers the engine's component
// types. Calling it twice does nothing more.
#pragma once

#include <string>

namespace pw {
class App;
void RegisterEngineModules(App& app);
// Plays a timed input script in the App's input system; false with an error line when it cannot.
bool LoadInputScript(App& app, const std::string& path);
}  // namespace pw
