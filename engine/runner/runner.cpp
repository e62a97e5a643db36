/*
 * Turns command-line arguments into RunOptions, works out the default folders, and carries one run
 * from App set-up through the first scene to Shutdown. Parsing only fills in options and opens
 * nothing; Run applies them later, in an order that matters: App, engine modules, game types,
 * service settings, input script, backend, first scene, frame loop. A content folder or first
 * scene that cannot be used ends the run with 2 and a line on stderr. An analytics file that will
 * not open, or a window that cannot be had, is only logged and the run goes on.
 */
#include "engine/runner/runner.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/content/content_loader.h"
#include "engine/core/app.h"
#include "engine/engine.h"
#include "engine/services/services_system.h"
#if PROPWASH_DESKTOP
#include "engine/backends/desktop/desktop.h"
#include "engine/render/render.h"
#endif

namespace pw {

std::string UsageText() {
    return "usage: propwash [--headless] [--scene NAME] [--content DIR] [--prefs FILE] [--input FILE]\n"
           "                [--seconds S | --frames N] [--fps F] [--log FILE] [--analytics FILE]\n"
           "                [--seed N] [--debug-build] [--screenshot FILE] [--platform NAME]\n"
           "  --headless         no window: fixed frame time, state only (the default when there is\n"
           "                     no display or no desktop backend in this build)\n"
           "  --screenshot FILE  on the desktop, saves a PNG of the last frame\n"
           "  --platform NAME    the platform the device reports (\"Android\": the touch controls)\n";
}

namespace {

// A finite number written whole; false for text around it, infinities, NaN and numbers out of a
// double's range (strtod would clamp those to infinity or 0).
bool ParseDouble(const std::string& s, double& out) {
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an ERANGE left by an
    // earlier call would make a good number look bad.
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    // The end pointer must stand on the closing zero, so "5s" fails at the s. An empty string
    // would pass that test, which is why it has its own.
    return !s.empty() && end && *end == '\0' && errno != ERANGE && std::isfinite(out);
}

// Plain decimal digits that fit in 64 bits (strtoull would clamp, and take a sign or blanks).
bool ParseUnsigned(const std::string& s, uint64_t& out) {
    // UINT64_MAX has 20 digits, so anything longer is refused, even when the extra digits are
    // leading zeros.
    if (s.empty() || s.size() > 20) return false;
    out = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        uint64_t digit = uint64_t(c - '0');
        // Tested before the multiplication, since unsigned overflow would wrap silently. With out
        // = 1844674407370955161 a final 5 gives a limit of 1844674407370955161 and passes,
        // reaching UINT64_MAX exactly; a final 6 gives a limit one lower and is refused.
        if (out > (UINT64_MAX - digit) / 10) return false;
        out = out * 10 + digit;
    }
    return true;
}

}  // namespace

// Options are stored in `o` as they are met, so after a false return it holds whatever came before
// the bad argument. When an option with a value is repeated, the last one wins. --help only sets
// its flag and parsing goes on, so acting on it is left to the caller.
bool ParseCommandLine(const std::vector<std::string>& args, RunOptions& o, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like and moves `i` past it, so the loop does
        // not read it as an option: "--scene --headless" names a scene "--headless" and leaves the
        // headless flag alone.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--debug-build") o.debugBuild = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--scene") { if (!value(o.scene)) return false; }
        else if (a == "--content") { if (!value(o.contentDir)) return false; }
        else if (a == "--prefs") { if (!value(o.prefsPath)) return false; }
        else if (a == "--input") { if (!value(o.inputFile)) return false; }
        else if (a == "--log") { if (!value(o.logFile)) return false; }
        else if (a == "--analytics") { if (!value(o.analyticsFile)) return false; }
        else if (a == "--screenshot") { if (!value(o.screenshotFile)) return false; }
        else if (a == "--platform") { if (!value(o.platform)) return false; }
        else if (a == "--seconds") {
            if (!value(v)) return false;
            // Negative numbers have to be refused because a negative o.seconds means "not given";
            // 0 is allowed and counts as given.
            if (!ParseDouble(v, o.seconds) || o.seconds < 0 || o.seconds > kMaxRunSeconds) {
                error = "--seconds takes a number of seconds from 0 to " + std::to_string(int64_t(kMaxRunSeconds)) +
                        ", not '" + v + "'";
                return false;
            }
        } else if (a == "--frames") {
            uint64_t n = 0;
            if (!value(v)) return false;
            // The bound is checked while the number is still unsigned, so the cast to int64_t
            // below cannot change its value.
            if (!ParseUnsigned(v, n) || n > uint64_t(kMaxRunFrames)) {
                error = "--frames takes a whole number from 0 to " + std::to_string(kMaxRunFrames) + ", not '" + v + "'";
                return false;
            }
            o.frames = int64_t(n);
        } else if (a == "--fps") {
            // Parsed into a double first, so o.fps keeps its old value when the text is refused.
            // The lower bound looks at the rounded float: 0.99999999 becomes 1.0f and is accepted.
            double f = 0;
            if (!value(v)) return false;
            // Checked as the float it becomes: 1e-300 would be 0, which means "the default".
            if (!ParseDouble(v, f) || !(float(f) >= kMinFps) || f > kMaxFps) {
                error = "--fps takes a number of frames a second from 1 to 10000, not '" + v + "'";
                return false;
            }
            o.fps = float(f);
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!ParseUnsigned(v, o.seed)) {
                error = "--seed takes a whole number from 0 to 18446744073709551615, not '" + v + "'";
                return false;
            }
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    // Both fields start at -1, so a value of 0 or more means the option was given. Testing after
    // the loop makes the order of the two options irrelevant.
    if (o.seconds >= 0 && o.frames >= 0) {
        error = "give --seconds or --frames, not both";
        return false;
    }
    return true;
}

// The environment variable wins and is returned without a look at the disk, as is the source-tree
// fallback at the end; Run checks that the folder exists.
std::string DefaultContentDir() {
    namespace fs = std::filesystem;
    // The error_code overloads report file system trouble here instead of throwing, so an
    // unreadable link just leads on to the fallback.
    std::error_code ec;
    if (const char* env = std::getenv("PROPWASH_CONTENT"); env && *env) return env;
    // Next to the executable (an installed layout), then the source tree it was built from.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // For /opt/pw/bin/propwash this tries /opt/pw/bin/content, then /opt/pw/content. A folder
        // counts only if it holds the boot scene's file, so an unrelated folder named "content" is
        // passed over.
        for (fs::path p : {exe.parent_path() / "content", exe.parent_path().parent_path() / "content"})
            if (fs::is_regular_file(p / "Scenes" / (std::string(kBootScene) + ".json"), ec)) return p.string();
    }
    return std::string(PROPWASH_SOURCE_DIR) + "/content";
}

// An environment variable that is set but empty counts as unset. With neither variable the path is
// relative to the working directory: ./propwash/prefs.db. Only the string is made here; no folder
// is created.
std::string DefaultPrefsPath() {
    std::string base;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) base = x;
    else if (const char* h = std::getenv("HOME"); h && *h) base = std::string(h) + "/.local/share";
    else base = ".";
    return base + "/propwash/prefs.db";
}

int Run(const RunOptions& o, const std::function<void(App&)>& registerGame, const std::function<void(App&)>& prepare) {
    AppOptions ao;
    ao.contentDir = o.contentDir.empty() ? DefaultContentDir() : o.contentDir;
    ao.prefsPath = o.prefsPath.empty() ? DefaultPrefsPath() : o.prefsPath;
    ao.fps = o.fps;
    ao.seed = o.seed;
    ao.debugBuild = o.debugBuild;
    ao.logFile = o.logFile;
    std::error_code ec;
    // Checked before the App is built, so a wrong path returns with nothing to take down.
    if (!std::filesystem::is_directory(ao.contentDir, ec)) {
        std::fprintf(stderr, "propwash: the content folder '%s' does not exist\n", ao.contentDir.c_str());
        return 2;
    }
    App app(ao);
    // Declared after `app`, so it is destroyed first on every return path below.
    App::Scope scope(app);
    RegisterEngineModules(app);
    if (registerGame) registerGame(app);
    if (auto* services = ServicesSystem::Of(app); services && !o.analyticsFile.empty())
        if (!services->Analytics().OpenFile(o.analyticsFile))
            Log::Error("propwash: cannot open the analytics file " + o.analyticsFile);
    // Set before `prepare` and the first scene, so code that asks for the platform while the scene
    // loads already gets the chosen name.
    if (auto* services = ServicesSystem::Of(app); services && !o.platform.empty())
        services->Device().SetPlatformName(o.platform);
    if (!o.inputFile.empty()) LoadInputScript(app, o.inputFile);
    if (prepare) prepare(app);

    // The desktop backend opens before the first scene, so that its objects see the window's size.
#if PROPWASH_DESKTOP
    DesktopBackend* desktop = nullptr;
    if (!o.headless) {
        std::string why;
        if (DesktopDisplayAvailable(why)) desktop = OpenDesktopBackend(app, why);
        // Asked for up front because the screenshot is only saved once the loop is over, when the
        // last frame has already been drawn.
        if (desktop) desktop->KeepLastFrame(!o.screenshotFile.empty());
        if (!desktop) Log::Info("propwash: running headless: " + why);
    }
#else
    // Stays null, so the shared code below compiles in both kinds of build and its window loop is
    // not taken here.
    void* desktop = nullptr;
    if (!o.headless) Log::Info("propwash: running headless: this build has no desktop backend");
#endif

    std::string first = o.scene.empty() ? kBootScene : o.scene;
    if (!app.LoadSceneNow(first)) {
        std::fprintf(stderr, "propwash: cannot start: scene '%s' is not in %s\n", first.c_str(), ao.contentDir.c_str());
        return 2;
    }
    // A scene loaded with errors still runs; one that gave nothing to build ends the run.
    if (auto* loader = dynamic_cast<ContentLoader*>(app.GetSceneSource()); loader && !loader->LastUnreadable().empty()) {
        std::fprintf(stderr, "propwash: cannot start: %s\n", loader->LastUnreadable().c_str());
        return 2;
    }
    Log::Info("propwash: started in scene '" + first + "'");
    // The first limit that applies decides: frames, then seconds, then the open-ended window loop,
    // then the headless default. An explicit limit therefore bounds a desktop run too, and
    // --frames 0 counts as a limit.
    if (o.frames >= 0) {
        app.RunFrames(o.frames);
    } else if (o.seconds >= 0) {
        app.RunFor(o.seconds);
    } else if (desktop) {
        while (!app.QuitRequested()) app.Frame();  // until the window closes or the game quits
    } else {
        app.RunFor(kDefaultHeadlessSeconds);
    }
    // Done between the loop and Shutdown, while the App still stands. A headless run gets a
    // warning instead and still returns 0.
    if (!o.screenshotFile.empty()) {
#if PROPWASH_DESKTOP
        if (desktop) desktop->SaveScreenshot(o.screenshotFile);
        else
#endif
            Log::Warning("propwash: --screenshot needs the desktop backend; no picture saved");
    }
    Log::Info("propwash: run ended after " + std::to_string(app.GetTime().frameCount) + " frames");
    app.Shutdown();
    return 0;
}

}  // namespace pw
