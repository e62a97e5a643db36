// The menu through the executable from the boot scene, headless, with an input script of taps and
// no test code in the run: the Airfield, the airliner mode, its first track and the Cub, then the
// game scene through the loader; the log and the analytics file show the choices. A second run on
// the same preference file finds the scenario and mode panels on the stored choice again.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/prefs/preference_store.h"
#include "game/game_test_app.h"
#include "support/text_file.h"

namespace pw {
namespace {

#ifdef PROPWASH_EXE
// When the menu comes in on the road from the boot scene, in real seconds since start (the same
// fixed frame time as the headless executable).
double MenuArrival() {
    auto app = MakeGameApp(1920, 1080);
    if (!app->LoadSceneNow("Boot")) return -1;
    if (!app->RunUntilOrFail([&] { return app->ActiveSceneName() == "MainMenu"; }, 60 * 20, "the menu")) return -1;
    return app->GetTime().realtimeSinceStartup;
}

// The taps, half a second apart, from after the menu's 0.1 s set-up and its 1.5 s wait for start1.
std::string Script(double menu, const std::vector<std::string>& taps) {
    std::string s = "# the menu's set-up (0.1 s) and start1 (1.5 s later) come first\n";
    double t = menu + 1.8;
    for (const auto& tap : taps) {
        s += std::to_string(t) + "  tap " + tap + "\n";
        t += 0.5;
    }
    return s;
}

int RunExecutable(const std::string& dir, const std::string& script, const std::string& tag, double seconds) {
    std::ofstream(dir + "/" + tag + ".txt") << script;
    const std::string cmd = "env ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy " + std::string(PROPWASH_EXE) + " --headless --input " + dir +
                            "/" + tag + ".txt --seconds " + std::to_string(seconds) + " --prefs " + dir + "/prefs.db --log " + dir + "/" +
                            tag + ".log --analytics " + dir + "/" + tag + ".analytics >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

TEST(MenuExecutable, FromTheBootSceneTapsChooseTheAirlinerAndTheCubAndTheNextVisitRestoresTheChoice) {
    const double menu = MenuArrival();
    ASSERT_GT(menu, 0);
    const std::string dir = testing::TempDir() + "/menu_exe";
    std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str());
    const std::vector<std::string> taps = {"MenuPlay", "ScenarioSelect", "ModeNext", "ModeSelect", "TrackSelect", "VehicleNext", "VehicleSelect"};
    int status = RunExecutable(dir, Script(menu, taps), "road", menu + 1.8 + 0.5 * double(taps.size()) + 4.0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string log = ReadTextFile(dir + "/road.log");
    const char* steps[] = {
        "propwash: started in scene 'Boot'",
        "NeutralScene0: loading scene 'MainMenu'",
        " START GAME !!! ",
        "actual_heli = 3",
        "persis.gameMode_resource =  Airbus",
        "NeutralScene0: loading scene 'Airfield'",
    };
    size_t at = 0;
    for (const char* step : steps) {
        size_t found = log.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << step << "\n" << log;
        at = found + std::string(step).size();
    }
    EXPECT_EQ(log.find("no active object by that name"), std::string::npos) << log;
    const std::string events = ReadTextFile(dir + "/road.analytics");
    const size_t started = events.find("missionStarted");
    ASSERT_NE(started, std::string::npos) << events;
    const std::string line = events.substr(started, events.find('\n', started) - started);
    for (const char* value : {"\"Airbus\"", "\"Three fields\"", "\"Cub\"", "\"Airfield\""}) EXPECT_NE(line.find(value), std::string::npos) << value << " in " << line;
    {
        PreferenceStore prefs;
        ASSERT_TRUE(prefs.Open(dir + "/prefs.db"));
        EXPECT_EQ(prefs.GetInt("gameMode_choice_fix"), 1);
        EXPECT_EQ(prefs.GetInt("vehicle_choice"), 3);
    }

    // The next visit: the scenario and mode panels show the stored choice, the vehicle panel its
    // first item (the menu stored it at set-up).
    status = RunExecutable(dir, Script(menu, {"MenuPlay", "ScenarioSelect", "ModeSelect", "TrackSelect"}), "again", menu + 5.0);
    ASSERT_TRUE(WIFEXITED(status));
    PreferenceStore prefs;
    ASSERT_TRUE(prefs.Open(dir + "/prefs.db"));
    EXPECT_EQ(prefs.GetInt("scenario_choice"), 0);
    EXPECT_EQ(prefs.GetInt("gameMode_choice"), 1);
    EXPECT_EQ(prefs.GetInt("gameMode_choicemain_game_mode_id"), 1) << "the mode panel came back on the airliner";
    EXPECT_EQ(prefs.GetInt("vehicle_choice"), 0);
    const std::string again = ReadTextFile(dir + "/again.log");
    EXPECT_EQ(again.find(" START GAME !!! "), std::string::npos);
}
#endif

}  // namespace
}  // namespace pw
