// When the steps of the road from the boot scene to a run fall, measured in a test App with the
// same fixed frame time as the headless executable: the menu's arrival (its panels are tapped
// through from then, to the mode and vehicle the taps name), the game scene's, the briefing's tap
// 1.5 s later, and the run's start (start2). An executable run with an input script built on these
// times reaches the run on the same frames.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "game/controls/input_controller.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/game_test_app.h"
#include "game/shell/main_game_setup.h"
#include "game/menu_taps.h"
#include "support/text_file.h"

namespace pw {

// One line of an input script at `t` seconds.
inline std::string At(double t, const std::string& rest) { return std::to_string(t) + "  " + rest + "\n"; }

struct ScriptRoad {
    double menuTap = 0, airfield = 0, start2 = 0;
    std::vector<std::string> taps;   // through the menu's panels
    std::string MenuScript() const { return menu_taps::Script(menuTap, taps); }
    // The menu's taps and the briefing's start button 1.5 s after the game scene's arrival: the
    // script up to the run.
    std::string ToRun() const { return MenuScript() + At(airfield + 1.5, "tap StartButton   # the briefing's"); }
};

// The arrows from the Airfield's first free-flight track's first vehicle to the catalogue's
// vehicle `resource` (-1 when the track does not offer it).
inline int VehicleSteps(const std::string& resource) {
    auto app = MakeGameApp();
    if (!app->LoadSceneNow("MainMenu")) return -1;
    app->RunFrames(2);
    auto* setup = app->FindObjectOfType<MainGameSetup>();
    if (!setup || setup->advanced_scenarios.empty() || setup->advanced_scenarios[0].gameModes.empty() ||
        setup->advanced_scenarios[0].gameModes[0].tracks.empty())
        return -1;
    const auto& allowed = setup->advanced_scenarios[0].gameModes[0].tracks[0].vehicles;
    for (size_t i = 0; i < allowed.size(); ++i) {
        int v = allowed[i];
        if (v >= 0 && size_t(v) < setup->helis.size() && setup->helis[size_t(v)].resource_name == resource) return int(i);
    }
    return -1;
}

// False with the reason in `why` when the road does not reach a run of the vehicle that
// `vehicleHere` recognises, on the keyboard axes.
inline bool MeasureRoad(ScriptRoad& road, std::string& why, const std::function<bool(TestApp&)>& vehicleHere) {
    auto app = MakeGameApp(1920, 1080);
    auto now = [&] { return app->GetTime().realtimeSinceStartup; };
    auto fail = [&](const char* what) {
        why = what;
        return false;
    };
    if (!app->LoadSceneNow("Boot")) return fail("no Boot");
    if (!app->RunUntilOrFail([&] { return app->ActiveSceneName() == "MainMenu"; }, 60 * 20, "the menu")) return fail("no menu");
    road.menuTap = now();
    std::vector<std::string> errors;
    app->GetSystem<InputSystem>()->PlayScript(InputScript::Parse(road.MenuScript(), errors));
    if (!errors.empty()) return fail("a bad menu script");
    if (!app->RunUntilOrFail([&] { return app->ActiveSceneName() == "Airfield"; }, 60 * 20, "the Airfield")) return fail("no Airfield");
    road.airfield = now();
    app->RunFor(1.5);
    app->GetSystem<InputSystem>()->Tap("StartButton");
    auto* sc = app->FindObjectOfType<SceneController_game>();
    if (!sc || !app->RunUntilOrFail([&] { return sc->start2; }, 60 * 10, "start2")) return fail("no start2");
    road.start2 = now();
    if (!vehicleHere(*app)) return fail("not the vehicle chosen");
    if (!sc->inputController || sc->inputController->control_mode != 2) return fail("not on the keyboard axes");
    return true;
}

// Plays `script` in `app` from the boot scene, as the executable would, up to the run's start
// (`start2`, measured by MeasureRoad): the same frames as the executable's run.
inline bool PlayFromBoot(TestApp& app, const std::string& script, double start2) {
    if (!app.LoadSceneNow("Boot") ||
        !app.RunUntilOrFail([&] { return app.ActiveSceneName() == "MainMenu"; }, 60 * 20, "the menu"))
        return false;
    std::vector<std::string> errors;
    app.GetSystem<InputSystem>()->PlayScript(InputScript::Parse(script, errors));
    EXPECT_TRUE(errors.empty());
    return app.RunUntilOrFail([&] { return app.GetTime().realtimeSinceStartup >= start2; }, 60 * 60, "the run");
}

#ifdef PROPWASH_EXE
// Runs the executable headless from the boot scene for `seconds` with `script`, a fresh player's
// preferences and its log in files named after `name`; the log's text (empty, with a test
// failure, when the run failed).
inline std::string RunExecutableScript(const std::string& name, const std::string& script, int seconds) {
    std::string dir = TempDir();
    std::string scriptFile = dir + "/" + name + ".txt", prefs = dir + "/" + name + "_prefs.db", log = dir + "/" + name + "_log.txt";
    std::remove(prefs.c_str());  // a fresh player: the panels open on their first items
    std::ofstream(scriptFile) << script;
    std::string cmd = std::string(PROPWASH_EXE) + " --headless --debug-build --seconds " + std::to_string(seconds) + " --input " +
                      scriptFile + " --prefs " + prefs + " --log " + log + " 2>/dev/null";
    int rc = std::system(cmd.c_str());
    EXPECT_EQ(rc, 0) << cmd;
    if (rc != 0) return {};
    return ReadTextFile(log);
}
#endif

}  // namespace pw
