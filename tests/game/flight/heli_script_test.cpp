// The helicopter through the executable from the boot scene, in a debug build, with an input
// script and no test code in the run: taps through the menu's panels (free flight on the Airfield
// with the helicopter), the briefing's start button, then on the keyboard
// axes a lift-off from the helicopter start spot, a hover, the flight north to the first pad and
// the landing on it.
#include <gtest/gtest.h>

#include <string>

#include "game/flight/heli_controller2.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/game_test_app.h"
#include "game/menu_taps.h"
#include "script_road.h"

namespace pw {
namespace {

#ifdef PROPWASH_EXE
bool MeasureRoad(ScriptRoad& road, std::string& why) {
    road.taps = menu_taps::To(0, 1);  // free flight and the helicopter (the second vehicle)
    return MeasureRoad(road, why, [](TestApp& app) { return app.FindObjectOfType<HeliController2>() != nullptr; });
}

// The flight, in seconds after start2: thrust on the throttle axis ("Vertical_2"), the cyclic on
// the elevator axis ("Vertical", positive pushes the nose down).
std::string Script(const ScriptRoad& r) {
    const double s = r.start2;
    return r.ToRun() +
           At(s + 0.0, "axis Vertical_2 0.7   # lift-off") +
           At(s + 0.7, "axis Vertical_2 0.49   # hover") +
           At(s + 2.5, "axis Vertical_2 0.53") + At(s + 2.5, "axis Vertical 0.4   # nose down: north to the pad") +
           At(s + 6.4, "axis Vertical_2 0.5") + At(s + 6.4, "axis Vertical -0.3   # nose up: stop over it") +
           At(s + 8.6, "axis Vertical_2 0.49") + At(s + 8.6, "axis Vertical 0   # hover over the pad") +
           At(s + 10.0, "axis Vertical_2 0.42   # sink") +
           At(s + 14.5, "axis Vertical_2 0   # down on the pad");
}

TEST(HeliExecutable, FromTheBootSceneTheHelicopterLiftsOffHoversFliesToAPadAndLandsOnIt) {
    ScriptRoad road;
    std::string why;
    ASSERT_TRUE(MeasureRoad(road, why)) << why;
    std::string text = RunExecutableScript("heli", Script(road), int(road.start2 + 20));
    ASSERT_FALSE(text.empty());
    // (Before the run the helicopter may leave the ground once: free flight moves it from the
    // runway, where the scene puts every vehicle, to the helicopter start spot.)
    size_t start2 = text.find("SceneController_game: start2");
    ASSERT_NE(start2, std::string::npos);
    size_t takeOff = text.find("TAKE OFF!!!", start2), pad = text.find("PAD LANDING");
    ASSERT_NE(takeOff, std::string::npos) << "it lifted off";
    ASSERT_NE(pad, std::string::npos) << "it landed on a pad";
    EXPECT_LT(takeOff, pad);
    size_t end = text.find("run ended");
    EXPECT_GT(text.find("TAKE OFF!!!", takeOff + 1), end) << "one take-off, then it stayed up until the pad";
    EXPECT_EQ(text.find("PAD LANDING", pad + 1), std::string::npos) << "one landing, resting on the pad";
    EXPECT_EQ(text.find("CRASH !!!"), std::string::npos);
}
#endif

}  // namespace
}  // namespace pw
