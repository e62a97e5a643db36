// The VTOL through the executable from the boot scene, in a debug build, with an input script and
// no test code in the run: taps through the menu's panels (free flight on the Airfield with the
// VTOL), the briefing's start button, then on the keyboard axes and the tilt buttons a vertical
// lift-off from the runway, the engines tilted forward into wing flight, tilted back up to a
// hover, and the landing on the engines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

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
    const double s = r.start2;
    return r.ToRun() +
           At(s + 0.0, "axis Vertical_2 0.8   # engines up: straight up") +
           At(s + 5.0, "axis Vertical_2 0.33   # hover") +
           At(s + 6.0, "axis Vertical_2 0.5   # engines forward") + Taps(s + 6.0, "VtolEngineDown", 18) +
           At(s + 7.0, "axis Vertical_2 1   # wing flight") +
           At(s + 14.0, "axis Vertical_2 0.34   # engines up again: it slows to a hover") + Taps(s + 14.0, "VtolEngineUp", 18) +
           At(s + 20.0, "axis Vertical_2 0   # sink onto the runway");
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

// The same script played in a test App from the boot scene, which flies the same frames as the
// executable: what the log does not show.
struct Flown {
    bool reached = false;
    float lowestTilt = 1, fastest = 0, highest = 0;
    bool hoveredAfter = false;   // engines up again, slower than 3 m/s, in the air
    bool endsLanded = false, endsEnginesUp = false;
};

Flown FlyInApp(const ScriptRoad& road) {
    Flown f;
    auto app = MakeGameApp(1920, 1080);
    if (!PlayFromBoot(*app, Script(road), road.start2)) return f;
    auto now = [&] { return app->GetTime().realtimeSinceStartup; };
    auto* p = app->FindObjectOfType<PlaneController>();
    if (!p || !p->isVtol) return f;
    f.reached = true;
    float groundY = p->GetTransform().Position().y;
    app->RunUntilOrFail(
        [&] {
            f.lowestTilt = std::min(f.lowestTilt, p->v_input);
            f.fastest = std::max(f.fastest, p->forwardVelo);
            f.highest = std::max(f.highest, p->GetTransform().Position().y - groundY);
            if (f.lowestTilt < 0.01f && p->v_input > 0.99f && std::fabs(p->forwardVelo) < 3 && !p->grounded) f.hoveredAfter = true;
            return now() >= road.start2 + 44;
        },
        60 * 50, "the end of the flight");
    f.endsLanded = p->landed;
    f.endsEnginesUp = p->v_input > 0.99f;
    return f;
}

TEST(VtolExecutable, FromTheBootSceneTheVtolTakesOffVerticallyTransitionsAndLands) {
    ScriptRoad road;
    std::string why;
    ASSERT_TRUE(MeasureVtolRoad(road, why)) << why;
    std::string text = RunExecutableScript("vtol", Script(road), int(road.start2 + 46));
    ASSERT_FALSE(text.empty());
    SCOPED_TRACE(FlightLines(text));
    size_t start2 = text.find("SceneController_game: start2");
    ASSERT_NE(start2, std::string::npos);
    size_t tookOff = text.find(">>>>> PLANE TOOK OFF <<<<<<", start2);
    ASSERT_NE(tookOff, std::string::npos) << "it took off";
    size_t landed = text.find(">>>>> PLANE LANDED <<<<<<", tookOff);
    ASSERT_NE(landed, std::string::npos) << "it landed";
    EXPECT_EQ(text.find("CRASH !!!"), std::string::npos);

    Flown f = FlyInApp(road);
    ASSERT_TRUE(f.reached);
    EXPECT_GT(f.highest, 8.0f) << "it climbed on its engines";
    EXPECT_LT(f.lowestTilt, 0.01f) << "engines forward";
    EXPECT_GT(f.fastest, 20.0f) << "wing flight";
    EXPECT_TRUE(f.hoveredAfter) << "engines up again, it slowed to a hover";
    EXPECT_TRUE(f.endsLanded) << "counted as landed";
    EXPECT_TRUE(f.endsEnginesUp);
}
#endif

}  // namespace
}  // namespace pw
