// Points SDL and OpenAL at drivers that need no display and no sound card for its own life, then
// puts the environment back (programs started later must not inherit them). Desktop builds only.
#pragma once

#include <SDL2/SDL.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends/desktop/desktop.h"

namespace pw {

class OffscreenDriversScope {
public:
    OffscreenDriversScope() {
        for (auto [name, value] : {std::pair{"SDL_VIDEODRIVER", "offscreen"}, {"LIBGL_ALWAYS_SOFTWARE", "1"},
                                   {"ALSOFT_DRIVERS", "null"}, {"SDL_AUDIODRIVER", "dummy"}}) {
            const char* old = std::getenv(name);
            saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
            setenv(name, value, 1);
        }
        // Holds SDL video and its GL library for the rest of the process (SDL counts the calls).
        // Mesa's software driver keeps allocations that it never frees; unloaded at the last
        // window's end, they would read as leaks from an unknown module in sanitizer runs.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
    }
    ~OffscreenDriversScope() {
        for (auto& [name, value] : saved_) {
            if (value) setenv(name.c_str(), value->c_str(), 1);
            else unsetenv(name.c_str());
        }
    }
    OffscreenDriversScope(const OffscreenDriversScope&) = delete;
    OffscreenDriversScope& operator=(const OffscreenDriversScope&) = delete;

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// The desktop backend on the App with fixed frame times and no vsync (measurements and tests);
// null with the reason in `why` when no GL 3.3 core context opens.
inline DesktopBackend* OpenOffscreenDesktop(App& app, std::string& why) {
    DesktopOptions options;
    options.vsync = false;
    options.realTimeFrames = false;
    return OpenDesktopBackend(app, why, options);
}

}  // namespace pw
