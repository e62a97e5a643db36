// The runner behind the `propwash` executable, apart from the backends since it chooses between
// them: the command line, the App set-up and the frame loop. Without --headless it runs on the
// desktop backend (a window, real frame times, until quit or --seconds / --frames) when the build
// has one and a window and GL context open; otherwise, and always with --headless, it runs
// headless (fixed frame time, no window, 10 s unless told), saying why in one info line. Exit code
// 0 at the end of a run; non-zero only for a fatal start-up error, with its reason on stderr.
//
//   propwash [--headless] [--scene NAME] [--content DIR] [--prefs FILE] [--input FILE]
//            [--seconds S | --frames N] [--fps F] [--log FILE] [--analytics FILE] [--seed N]
//            [--debug-build] [--screenshot FILE]
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace pw {

class App;

struct RunOptions {
    bool headless = false;    // true: never open a window
    std::string scene;        // empty: the boot scene
    std::string contentDir;   // empty: the default content
    std::string prefsPath;    // empty: the user's data folder
    std::string inputFile;
    double seconds = -1;      // < 0: not given
    int64_t frames = -1;
    float fps = 60.0f;
    std::string logFile;
    std::string analyticsFile;
    uint64_t seed = 1;
    bool debugBuild = false;
    bool help = false;
    std::string screenshotFile;  // desktop only: a PNG of the last frame
    std::string platform;        // empty: the build's own platform ("Linux")
};

// Parses argv; false with the reason in `error`.
bool ParseCommandLine(const std::vector<std::string>& args, RunOptions& out, std::string& error);
std::string UsageText();

// The scene a run starts in when --scene is not given.
inline constexpr const char* kBootScene = "Boot";
// The bounds of the command line's numbers. A run of a year is longer than anyone waits; the
// bounds keep the frame count and the clocks within what the loop counts exactly.
inline constexpr double kMaxRunSeconds = 366.0 * 24 * 3600;
inline constexpr int64_t kMaxRunFrames = int64_t(1) << 40;
inline constexpr float kMinFps = 1.0f;
inline constexpr double kMaxFps = 10000.0;
// How long a headless run lasts when neither --seconds nor --frames is given.
inline constexpr double kDefaultHeadlessSeconds = 10.0;

std::string DefaultContentDir();
std::string DefaultPrefsPath();

// Sets up an App for the options and runs it; `registerGame` registers the game's types.
// `prepare`, when given, is called once the App stands, before the first scene loads (tests).
int Run(const RunOptions& options, const std::function<void(App&)>& registerGame,
        const std::function<void(App&)>& prepare = {});

}  // namespace pw
