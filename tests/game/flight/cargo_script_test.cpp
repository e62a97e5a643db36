// The cargo plane through the executable from the boot scene, in a debug build, with an input
// script and no test code in the run: taps through the menu's panels (free flight on the Airfield
// with the cargo plane), the briefing's start button, then on the keyboard a take-off, the bay
// opened with `c` and the crate dropped with space.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/flight/cargo_bay.h"
#include "game/flight/plane_controller.h"
#include "script_road.h"

namespace pw {
namespace {

#ifdef PROPWASH_EXE
// The flight, in seconds after start2: thrust on the throttle axis ("Vertical_2"), the elevator on
// "Vertical" (negative lifts the nose).
std::string Script(const ScriptRoad& r) {
    const double s = r.start2;
    return r.ToRun() +
           At(s + 0.0, "axis Vertical_2 1   # full throttle") +
           At(s + 2.0, "axis Vertical -0.2   # rotate") + At(s + 3.5, "axis Vertical 0.1   # ease the climb") +
           At(s + 6.0, "axis Vertical 0") + At(s + 6.0, "key down c   # the bay opens") + At(s + 6.1, "key up c") +
           At(s + 9.0, "key down space   # the crate goes") + At(s + 9.1, "key up space");
}

// The same script played in a test App from the boot scene, which flies the same frames as the
// executable: what the log does not show.
struct Flown {
    bool reached = false, opened = false, released = false;
    float crateFell = 0;   // metres the crate dropped below its height at the release
};

Flown FlyInApp(const ScriptRoad& road) {
    Flown f;
    auto app = MakeGameApp(1920, 1080);
    if (!PlayFromBoot(*app, Script(road), road.start2)) return f;
    auto now = [&] { return app->GetTime().realtimeSinceStartup; };
    auto* bay = app->FindObjectOfType<CargoBay>();
    GameObject* crate = bay ? bay->actual_cargo.Get() : nullptr;
    if (!bay || !crate) return f;
    f.reached = true;
    float releasedAt = 0;
    app->RunUntilOrFail(
        [&] {
            f.opened = f.opened || bay->opened;
            if (!f.released && !bay->cargo_loaded) {
                f.released = true;
                releasedAt = crate->GetTransform().Position().y;
            }
            if (f.released) f.crateFell = std::max(f.crateFell, releasedAt - crate->GetTransform().Position().y);
            return now() >= road.start2 + 26;
        },
        60 * 40, "the end of the flight");
    return f;
}

TEST(CargoExecutable, FromTheBootSceneTheCargoPlaneTakesOffOpensItsBayAndDropsItsCrate) {
    int steps = VehicleSteps("CargoPlane");
    ASSERT_GE(steps, 0) << "the cargo plane is on the first track";
    ScriptRoad road;
    road.taps = menu_taps::To(0, steps);
    std::string why;
    ASSERT_TRUE(MeasureRoad(road, why, [](TestApp& app) { return app.FindObjectOfType<CargoBay>() != nullptr; })) << why;
    std::string text = RunExecutableScript("cargo", Script(road), int(road.start2 + 28));
    ASSERT_FALSE(text.empty());
    size_t start2 = text.find("SceneController_game: start2");
    ASSERT_NE(start2, std::string::npos);
    EXPECT_NE(text.find(">>>>> PLANE TOOK OFF <<<<<<", start2), std::string::npos) << "it took off";
    EXPECT_EQ(text.find("CRASH !!!"), std::string::npos);
    size_t error = text.find("[error]");
    EXPECT_EQ(error, std::string::npos) << "no error line: " << (error == std::string::npos ? "" : text.substr(error, 200));

    Flown f = FlyInApp(road);
    ASSERT_TRUE(f.reached);
    EXPECT_TRUE(f.opened) << "c opened the bay";
    EXPECT_TRUE(f.released) << "space let the crate go";
    EXPECT_GT(f.crateFell, 3.0f) << "the crate fell out of the plane";
}
#endif

}  // namespace
}  // namespace pw
