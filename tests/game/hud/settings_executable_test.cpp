// The executable, headless, with an input script that changes the transmitter layout and the
// music volume in the settings window; a second run reads both back from the prefs file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/prefs/preference_store.h"
#include "support/text_file.h"

namespace pw {
namespace {

#ifdef PROPWASH_EXE
// Writes the script, starts the program as a child process and hands back the raw result of
// std::system, so callers must check WIFEXITED before reading WEXITSTATUS. Both runs share one
// prefs.db when given the same dir, while each names its own log.
int RunGame(const std::string& dir, const std::string& script, const std::string& log, double seconds) {
    // The temporary stream is destroyed at the end of this statement, so the script is flushed and
    // closed before the child opens it.
    std::ofstream(dir + "/script.txt") << script;
    // The null and dummy audio drivers let the run do without a sound device.
    const std::string cmd = "env ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy " + std::string(PROPWASH_EXE) +
                            " --headless --debug-build --scene Airfield --input " + dir + "/script.txt --seconds " +
                            std::to_string(seconds) + " --prefs " + dir + "/prefs.db --log " + dir + "/" + log +
                            " >/dev/null 2>&1";
    return std::system(cmd.c_str());
}

// The music slider's row on a 1920 x 1080 screen: world y -3 of a 10-unit-high view is pixel
// row 216; its knob runs from pixel 690 (level 0) to 1230 (level 1).
const char* kSettingsScript =
    "1.5   tap StartButton\n"
    "6.0   tap PauseButton\n"
    "7.0   tap OptionsButton        # the options menu comes in from the right edge\n"
    "7.5   tap SettingsButton       # the pause window goes, the settings window comes\n"
    "9.0   tap LayoutButton         # layout 2 (never stored) to 3\n"
    "9.5   touch begin 0 800 216\n"
    "9.6   touch move 0 1122 216    # the music volume to 0.8\n"
    "9.7   touch end 0\n"
    "10.0  tap SettingsBackButton\n"
    "12.0  tap ResumeButton\n"
    "13.0  quit\n";

TEST(SettingsExecutable, TheLayoutAndMusicVolumeChosenInOneRunAreAppliedInTheNext) {
    const std::string dir = testing::TempDir() + "/settings_exe";
    // An earlier run's prefs.db would spoil the first start: with layout 3 already stored, one tap
    // would give 4.
    std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str());
    // The script quits at 13 s, one second inside this limit; the second run below leaves the same
    // margin, 4 against 5.
    int status = RunGame(dir, kSettingsScript, "log1.txt", 14);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string log1 = ReadTextFile(dir + "/log1.txt");
    ASSERT_FALSE(log1.empty());
    EXPECT_EQ(log1.find("[error]"), std::string::npos) << log1;
    EXPECT_NE(log1.find("[Settings Controller]     control_mode = 0"), std::string::npos) << "a first start: " << log1;
    {
        PreferenceStore prefs;
        ASSERT_TRUE(prefs.Open(dir + "/prefs.db"));
        EXPECT_EQ(prefs.GetInt("RemoteMode"), 3) << log1;
        // The drag ends at pixel 1122, so the level is (1122 - 690) / 540 = 0.8. The slider keeps
        // it under its own key and the music player under another, and both must agree.
        EXPECT_NEAR(prefs.GetFloat("slider_3"), 0.8f, 0.01f) << log1;
        EXPECT_NEAR(prefs.GetFloat("MusicVolume"), 0.8f, 0.01f) << log1;
        // Closed before the second process opens the same database.
        prefs.Close();
    }

    // This script only quits, so the layout and volume found afterwards can come from nowhere but
    // the stored file.
    status = RunGame(dir, "4.0  quit\n", "log2.txt", 5);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string log2 = ReadTextFile(dir + "/log2.txt");
    EXPECT_NE(log2.find("[Settings Controller]     control_mode = 3"), std::string::npos) << log2;
    EXPECT_NE(log2.find("Slider : slider_3 level : 0.8"), std::string::npos) << "the music volume read back: " << log2;
    PreferenceStore prefs;
    ASSERT_TRUE(prefs.Open(dir + "/prefs.db"));
    EXPECT_EQ(prefs.GetInt("RemoteMode"), 3);
    EXPECT_NEAR(prefs.GetFloat("MusicVolume"), 0.8f, 0.01f) << "the music player took the stored level again";
}
#endif

}  // namespace
}  // namespace pw
