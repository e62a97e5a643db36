// The executable itself, headless, on the Airfield's whole road with an input script and no test
// code in the run: what the log and the analytics file show of each step, in order.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "airfield_script.h"
#include "support/text_file.h"

namespace pw {
namespace {

#ifdef PROPWASH_EXE
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(AirfieldExecutable, TheRoadFromTheStartButtonThroughPauseToTheMenuShowsInTheLogAndAnalytics) {
    const std::string dir = testing::TempDir() + "/airfield_exe";
    std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str());
    const std::string script = AirfieldRoadScript();
    std::ofstream(dir + "/road.txt") << script;
    const std::string cmd = "env ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy " + std::string(PROPWASH_EXE) +
                            " --headless --debug-build --scene Airfield --input " + dir + "/road.txt --seconds " +
                            std::to_string(AirfieldRoad::kEnd) + " --prefs " + dir + "/prefs.db --log " + dir +
                            "/log.txt --analytics " + dir + "/analytics.jsonl >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string log = ReadTextFile(dir + "/log.txt");
    ASSERT_FALSE(log.empty());

    // Each step, in the order the road takes them.
    const std::vector<std::string> steps = {
        "propwash: started in scene 'Airfield'",
        "SceneController_game: briefing \"FREE FLIGHT\"",            // the briefing waits for its button
        "[GUI CONTROLLER] GuiAction()    id : 3",                    // the start button
        "SceneController_game: on-screen message \"3\"",             // the countdown
        "SceneController_game: on-screen message \"0\"",
        "SceneController_game: start2",
        "Airstrip : Runway09 >>>>> PLANE TOOK OFF <<<<<<",          // the throttle and elevator keys
        "[GUI CONTROLLER] GuiAction()    id : 0",                    // the pause button
        "PauseGame  GUIController",
        "[Gui Controller] DoMoveWindow(0)  ENDED !!!! 3",            // the pause window is in
        "[GUI CONTROLLER] GuiAction()    id : 0",                    // its resume button
        "UnPauseGame  GUIController",
        "[Gui Controller] DoMoveWindow(0)  ENDED !!!! 4",
        "MainGui     LoadMenu()       >>>  start <<<< ",             // the back key
        "MainGui     LoadMenu()       >>>  step 2 <<<< ",
        "NeutralScene0: loading scene 'MainMenu'",                   // through the loader
        "propwash: run ended after ",
    };
    size_t at = 0;
    for (const std::string& step : steps) {
        size_t found = log.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << step << "\n" << log;
        at = found + step.size();
    }
    EXPECT_EQ(Count(log, "MainGui     LoadMenu()       >>>  start <<<< "), 1);
    EXPECT_EQ(Count(log, "InputController    PlatformDetect() activated controls : 2"), 1) << "the desktop's keyboard mode";
    EXPECT_EQ(Count(log, "[error]"), 0) << log;

    const std::string events = ReadTextFile(dir + "/analytics.jsonl");
    EXPECT_EQ(Count(events, "\"event\":\"missionComplete\""), 1) << events;
    size_t complete = events.find("\"event\":\"missionComplete\""), menu = events.find("\"event\":\"mainMenu\"");
    ASSERT_NE(menu, std::string::npos) << events;
    EXPECT_LT(complete, menu) << "the run is reported complete before the menu opens";
}
#endif

}  // namespace
}  // namespace pw
