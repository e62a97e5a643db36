// The drone through the executable from the boot scene, in a debug build, with an input script
// and no test code in the run: taps through the menu's panels (free flight on the Airfield with
// the drone), the briefing's start button, then on the keyboard axes a climb in the beginner
// mode to a held height, the flight out along the runway, and a tap on the HUD's return-home
// button: the drone flies back by itself and lands where it started.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "script_road.h"
#include "game/flight/plane_controller.h"

namespace pw {
namespace {

#ifdef PROPWASH_EXE
// The flight, in seconds after start2: the throttle axis ("Vertical_2") is the wanted height's
// share of the drone's ceiling, the elevator axis ("Vertical", positive forward) tilts it.
std::string Script(const ScriptRoad& r) {
    const double s = r.start2;
    return r.ToRun() +
           At(s + 0.0, "axis Vertical_2 0.2   # climb to a fifth of the ceiling") +
           At(s + 8.0, "axis Vertical 0.8   # forward along the runway") +
           At(s + 16.0, "axis Vertical 0   # centred: the drift brake stops it") +
           At(s + 20.0, "tap DroneHomeButton   # return-home") +
           At(s + 20.5, "axis Vertical_2 0");
}

TEST(DroneExecutable, FromTheBootSceneTheDroneFliesOutAndReturnsHomeOnTheToggle) {
    int steps = VehicleSteps("Drone");
    ASSERT_GE(steps, 0) << "the drone is on the first track";
    ScriptRoad road;
    road.taps = menu_taps::To(0, steps);
    std::string why;
    ASSERT_TRUE(MeasureRoad(road, why, [](TestApp& app) {
        auto* plane = app.FindObjectOfType<PlaneController>();
        return plane && plane->isDrone;
    })) << why;
    std::string text = RunExecutableScript("drone", Script(road), int(road.start2 + 110));
    size_t start2 = text.find("SceneController_game: start2");
    ASSERT_NE(start2, std::string::npos);
    size_t tookOff = text.find("Runway09 >>>>> PLANE TOOK OFF", start2);
    ASSERT_NE(tookOff, std::string::npos) << "it lifted off the runway";
    // The mode in force is written when return-home ends (the beginner mode, green).
    size_t home = text.find("0 : RGBA(0.000, 1.000, 0.000, 1.000)", tookOff);
    ASSERT_NE(home, std::string::npos) << "return-home ended";
    size_t landed = text.find("Runway09 >>>>> PLANE LANDED", home);
    EXPECT_NE(landed, std::string::npos) << "it landed back on the runway it left";
    EXPECT_GT(text.find("PLANE LANDED", tookOff), home) << "no landing before return-home ended";
    EXPECT_EQ(text.find("CRASH"), std::string::npos);
}
#endif

}  // namespace
}  // namespace pw
