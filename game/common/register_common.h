#pragma once

namespace pw {
class App;
// Registers the shared helpers' component types (TextHandler). Calling it twice does nothing more.
void RegisterCommon(App& app);
}  // namespace pw
