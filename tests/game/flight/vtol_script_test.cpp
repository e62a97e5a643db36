// The VTOL through the executable from the boot scene, in a debug build, with an input script and
// no test code in the run: taps through the menu's panels (free flight on the Airfield with the
// VTOL), the briefing's start button, then on the keyboard axes and the tilt buttons a vertical
// lift-off from the runway, the engines tilted forward into wing flight, tilted back up to a
// hover, and the landing on the engines.
#include <gtest/gtest.h>

#include <string>

#include "game/flight/plane_controller.h"
#include "script_road.h"

namespace pw {
namespace {

#ifdef PROPWASH_EXE
// The VTOL is the eighth vehicle of the first free-flight track.
bool MeasureVtolRoad(ScriptRoad& road, std::string& why) {
    road.taps = menu_taps::To(0, 7);
    return MeasureRoad(road, why, [](TestApp& app) {
        auto* p = app.FindObjectOfType<PlaneController>();
        return p && p->isVtol;
    });
}

// `n` taps on a tilt button from `t`, 0.1 s apart (5 degrees each).
std::string Taps(double t, const char* button, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += std::to_string(t + 0.1 * i) + "  tap " + button + "\n";
    return s;
}

// The flight, in seconds after start2: thrust on the throttle axis ("Vertical_2"), the elevator
// on "Vertical" (positive pushes the nose down).
std::string Script(const ScriptRoad& r) {
    auto at = [](double t, const std::string& rest) { return std::to_string(t) + "  " + rest + "\n"; };
    const double s = r.start2;
    return r.MenuScript() + at(r.airfield + 1.5, "tap StartButton   # the briefing's") +
           at(s + 0.0, "axis Vertical_2 0.8   # engines up: straight up") +
           at(s + 5.0, "axis Vertical_2 0.33   # hover") +
           at(s + 6.0, "axis Vertical_2 0.5   # engines forward") + Taps(s + 6.0, "VtolEngineDown", 18) +
           at(s + 7.0, "axis Vertical_2 1   # wing flight") +
           at(s + 14.0, "axis Vertical_2 0.34   # engines up again: it slows to a hover") + Taps(s + 14.0, "VtolEngineUp", 18) +
           at(s + 24.0, "axis Vertical_2 0   # sink onto the runway");
}

// The strips' and the crash's lines of a log, for a failure message.
std::string FlightLines(const std::string& text) {
    std::string out;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (line.find("Airstrip :") != std::string::npos || line.find("CRASH") != std::string::npos ||
            line.find("Plane object hit") != std::string::npos)
            out += line + "\n";
        at = end + 1;
    }
    return out;
}

TEST(VtolExecutable, FromTheBootSceneTheVtolTakesOffVerticallyTransitionsAndLands) {
    ScriptRoad road;
    std::string why;
    ASSERT_TRUE(MeasureVtolRoad(road, why)) << why;
    std::string text = RunExecutableScript("vtol", Script(road), int(road.start2 + 40));
    ASSERT_FALSE(text.empty());
    SCOPED_TRACE(FlightLines(text));
    size_t start2 = text.find("SceneController_game: start2");
    ASSERT_NE(start2, std::string::npos);
    size_t tookOff = text.find(">>>>> PLANE TOOK OFF <<<<<<", start2);
    ASSERT_NE(tookOff, std::string::npos) << "it took off";
    size_t landed = text.find(">>>>> PLANE LANDED <<<<<<", tookOff);
    ASSERT_NE(landed, std::string::npos) << "it landed";
    EXPECT_EQ(text.find("CRASH !!!"), std::string::npos);
}
#endif

}  // namespace
}  // namespace pw
