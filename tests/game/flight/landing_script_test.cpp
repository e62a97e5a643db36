// The executable with an input script: a take-off from Runway09, a turn back and a landing on
// Runway27, flown on the touch sticks of the shipped Airfield on a touch platform (the directly
// started scene flies its debug carrier's trainer).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/prefs/preference_store.h"
#include "support/test_app.h"

namespace pw {
namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

int Count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

TEST(LandingStrip, ThroughTheExecutableACircuitEndsWithTheLandingCountedOnTheSecondStripAndStored) {
    std::string dir = TempDir();
    std::string script = dir + "/circuit.txt", prefs = dir + "/circuit_prefs.db", log = dir + "/circuit_log.txt";
    // The left stick (centre 474, 348 on the 1920 x 1080 screen) is rudder and throttle, the
    // throttle staying where it is left; the right stick (centre 1446, 348) aileron and elevator.
    std::ofstream(script) << "1.5  tap StartButton\n"
                             "# full throttle and the elevator pulled for the take-off run\n"
                             "6.5  touch begin 0 474 240\n"
                             "6.6  touch move 0 474 470\n"
                             "6.7  touch end 0\n"
                             "6.5  touch begin 1 1446 348\n"
                             "6.6  touch move 1 1446 288\n"
                             "8.0  touch end 1\n"
                             "# climbing out, full right rudder for the turn back to the south\n"
                             "11.0 touch begin 0 474 468\n"
                             "11.1 touch move 0 594 468\n"
                             "20.0 touch end 0\n"
                             "# throttle closed: the glide down onto Runway27\n"
                             "21.0 touch begin 0 474 300\n"
                             "21.1 touch move 0 474 229\n"
                             "21.2 touch end 0\n";
    std::string cmd = std::string(PROPWASH_EXE) + " --headless --platform Android --scene Airfield --seconds 40 --input " + script +
                      " --prefs " + prefs + " --log " + log + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string text = ReadAll(log);
    EXPECT_EQ(Count(text, "Airstrip : Runway09 >>>>> PLANE LANDED <<<<<<  landing counter : 1"), 1) << "standing at the start";
    EXPECT_EQ(Count(text, "Airstrip : Runway09 >>>>> PLANE TOOK OFF <<<<<<"), 1);
    EXPECT_EQ(Count(text, "Airstrip : Runway27 >>>>> PLANE LANDED <<<<<<  landing counter : 1"), 1) << text;
    EXPECT_LT(text.find("Runway09 >>>>> PLANE TOOK OFF"), text.find("Runway27 >>>>> PLANE LANDED"));
    PreferenceStore store;
    ASSERT_TRUE(store.Open(prefs));
    EXPECT_EQ(store.GetInt("Airfield_/Runway27_/_total_landings", -1), 1);
    EXPECT_EQ(store.GetInt("Airfield_/Runway09_/_total_landings", -1), 1);
}

}  // namespace
}  // namespace pw
