// The input script of the Airfield's whole road, for the runner and the executable: the start
// button, full throttle on the throttle stick, a pull on the elevator stick (the shipped controls
// are the touch sticks: keys drive the plane only in keyboard mode), the pause button,
// the resume button, and the back key. The sticks' touch boxes are measured on the same scene
// at the executable's headless screen (1920 x 1080, device class 0 with a fresh preference
// store), so the script's pixels land on them.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "game/controls/analog_stick.h"
#include "game/controls/input_controller.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/game_test_app.h"

namespace pw {

// Times of the script, seconds of real time since start.
struct AirfieldRoad {
    static constexpr double kStart = 1.5, kThrottle = 6.5, kPull = 8.5, kRelease = 11.5, kPause = 12.2,
                            kResume = 14.0, kBack = 16.0, kEnd = 18.5;
};

// The script; empty, with the reason in `why`, when the sticks could not be measured.
inline std::string AirfieldRoadScript(std::string& why) {
    using R = AirfieldRoad;
    auto app = MakeGameApp(1920, 1080);
    if (!app->LoadSceneNow("Airfield")) {
        why = "no Airfield";
        return "";
    }
    app->RunFrames(1);
    auto* sc = app->FindObjectOfType<SceneController_game>();
    if (!sc || !app->RunUntilOrFail([&] { return sc->start0; }, 60, "start0")) {
        why = "no start0";
        return "";
    }
    app->RunFor(0.3);  // the sticks measure their boxes 0.2 s after start0
    InputController* ic = sc->inputController.Get();
    AnalogStick* throttle = ic ? ic->analogStick_left.Get() : nullptr;  // in the default layout
    AnalogStick* elevator = ic ? ic->analogStick_right.Get() : nullptr;
    if (!throttle || !elevator || throttle->stickBounds.height <= 0) {
        why = "no measured sticks";
        return "";
    }
    auto at = [](double t, const std::string& rest) { return std::to_string(t) + "  " + rest + "\n"; };
    auto xy = [](Vector2 p) { return std::to_string(int(p.x)) + " " + std::to_string(int(p.y)); };
    Vector2 t = throttle->stickCenter, e = elevator->stickCenter;
    Vector2 top{t.x, t.y + throttle->stickBounds.height};              // the top of the box: full throttle
    Vector2 pulled{e.x, e.y - 0.25f * elevator->stickBounds.height};   // half-way down: the pull
    return at(R::kStart, "tap StartButton") +
           at(R::kThrottle, "touch begin 0 " + xy(t)) + at(R::kThrottle + 0.1, "touch move 0 " + xy(top)) +
           at(R::kThrottle + 0.2, "touch end 0   # the throttle stick keeps its height") +
           at(R::kPull, "touch begin 1 " + xy(e)) + at(R::kPull + 0.1, "touch move 1 " + xy(pulled)) +
           at(R::kRelease, "touch end 1") +
           at(R::kPause, "tap PauseButton") +
           at(R::kResume, "tap ResumeButton   # picked through the interface camera") +
           at(R::kBack, "back");
}

}  // namespace pw
