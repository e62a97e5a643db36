// InternetAvailable: the reachability query of the menu's internet check and the score board's
// online check. True when the device reports any internet reachability (a carrier data network or
// a local network); false when it is not reachable or the App has no device services.
#pragma once

namespace pw {

class App;

bool InternetAvailable(App& app);
// The same for the App that is running its frame (false outside a frame).
bool InternetAvailable();

}  // namespace pw
