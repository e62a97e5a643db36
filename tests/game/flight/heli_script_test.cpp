// The helicopter through the executable from the boot scene, in a debug build, with an input
// script and no test code in the run: taps through the menu's panels (free flight on the Airfield
// with the helicopter), the briefing's start button, then on the keyboard
// axes a lift-off from the helicopter start spot, a hover, the flight north to the first pad and
// the landing on it.
#include <gtest/gtest.h>

#include <cstdio>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "game/flight/heli_controller2.h"
#include "game/flight/menu_road.h"

namespace pw {
namespace {

#ifdef PROPWASH_EXE
// The taps through the menu's panels to free flight and the helicopter (the second vehicle).
std::string MenuScript(double menu) { return menu_taps::Script(menu, menu_taps::To(0, 1)); }

bool MeasureRoad(MenuRoad& road, std::string& why) {
    auto app = MakeGameApp(1920, 1080);
    if (!MeasureMenuRoad(*app, 1, road, why)) return false;
    if (!app->FindObjectOfType<HeliController2>()) {
        why = "no helicopter";
        return false;
    }
    return true;
}

// The flight, in seconds after start2: thrust on the throttle axis ("Vertical_2"), the cyclic on
// the elevator axis ("Vertical", positive pushes the nose down).
std::string Script(const MenuRoad& r) {
    auto at = [](double t, const std::string& rest) { return std::to_string(t) + "  " + rest + "\n"; };
    const double s = r.start2;
    return MenuScript(r.menuTap) +
           at(r.airfield + 1.5, "tap StartButton   # the briefing's") +
           at(s + 0.0, "axis Vertical_2 0.7   # lift-off") +
           at(s + 0.7, "axis Vertical_2 0.49   # hover") +
           at(s + 2.5, "axis Vertical_2 0.53") + at(s + 2.5, "axis Vertical 0.4   # nose down: north to the pad") +
           at(s + 6.4, "axis Vertical_2 0.5") + at(s + 6.4, "axis Vertical -0.3   # nose up: stop over it") +
           at(s + 8.6, "axis Vertical_2 0.49") + at(s + 8.6, "axis Vertical 0   # hover over the pad") +
           at(s + 10.0, "axis Vertical_2 0.42   # sink") +
           at(s + 14.5, "axis Vertical_2 0   # down on the pad");
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(HeliExecutable, FromTheBootSceneTheHelicopterLiftsOffHoversFliesToAPadAndLandsOnIt) {
    MenuRoad road;
    std::string why;
    ASSERT_TRUE(MeasureRoad(road, why)) << why;
    std::string dir = TempDir();
    std::string script = dir + "/heli.txt", prefs = dir + "/heli_prefs.db", log = dir + "/heli_log.txt";
    std::remove(prefs.c_str());   // a fresh player: the panels open on their first items
    std::ofstream(script) << Script(road);
    std::string cmd = std::string(PROPWASH_EXE) + " --headless --debug-build --seconds " + std::to_string(int(road.start2 + 20)) +
                      " --input " + script + " --prefs " + prefs + " --log " + log + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string text = ReadFile(log);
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
