// BuildNumber: the build number of the running game, the whole text of the text resource
// "BuildNumber" ("" with an error line when the resource is missing). Shown by the shell's
// BuildNumberText and sent as the "build" value of every analytics event.
#pragma once

#include <string>

namespace pw {

class App;

std::string BuildNumber(App& app);

}  // namespace pw
