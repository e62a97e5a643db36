// The airliner's "Short hop" through the executable from the boot scene, with an input script and
// no test code in the run: the menu's start button starts the stored choice (prepared in the
// preference file as the menu's panels leave it), the briefing's start button, a take-off from
// Runway09 on the touch sticks, the turn back and the landing on Runway27 (the route's strip),
// the name typed into the on-screen keyboard, and afterwards the preference file holds the unlock
// and the track's score table.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/input/input_system.h"
#include "engine/prefs/preference_store.h"
#include "engine/services/services_system.h"
#include "game/controls/analog_stick.h"
#include "game/controls/input_controller.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/game_test_app.h"
#include "game/services/submit_local_score.h"
#include "support/text_file.h"

namespace pw {
namespace {

#ifdef PROPWASH_EXE
constexpr const char* kTouchPlatform = "Android";
constexpr int kShortHop = 1, kShortHopBoard = 12, kFirstSlot = 1, kAirlinerMode = 1, kTrainer = 0;

// The choice the menu's panels leave in the preference store: the Airfield, the airliner, its
// second track, the trainer.
void StoreChoice(PreferenceStore& prefs) {
    prefs.SetInt("scenario_choice", 0);
    prefs.SetInt("gameMode_choice", kAirlinerMode);
    prefs.SetInt("gameMode_choicemain_game_mode_id", kAirlinerMode);
    prefs.SetInt("track_choice", kShortHop);
    prefs.SetInt("vehicle_choice", kTrainer);
}

// Where the road's steps fall and where the sticks are, measured on the same road in a test App
// (the same fixed frame time and screen as the headless executable): the menu's start button is
// tapped one second after the menu opens; the flight's times count from the game scene's arrival.
struct BootRoad {
    double menuTap = 0, airfield = 0;
    Vector2 throttle, elevator;  // stick centres, pixels, origin bottom-left
    float throttleHalf = 0, elevatorHalf = 0, rudderHalf = 0;  // half the boxes' sizes
};

bool MeasureBootRoad(BootRoad& road, std::string& why) {
    auto app = MakeGameApp(1920, 1080);
    ServicesSystem::Of(*app)->Device().SetPlatformName(kTouchPlatform);
    StoreChoice(app->Prefs());
    auto now = [&] { return app->GetTime().realtimeSinceStartup; };
    auto fail = [&](const char* what) {
        why = what;
        return false;
    };
    if (!app->LoadSceneNow("Boot")) return fail("no Boot");
    if (!app->RunUntilOrFail([&] { return app->ActiveSceneName() == "MainMenu"; }, 60 * 20, "the menu")) return fail("no menu");
    app->RunFor(1.0);
    road.menuTap = now();
    app->GetSystem<InputSystem>()->Tap("PlayButton");
    if (!app->RunUntilOrFail([&] { return app->ActiveSceneName() == "Airfield"; }, 60 * 20, "the Airfield")) return fail("no Airfield");
    road.airfield = now();
    app->RunFrames(1);
    auto* sc = app->FindObjectOfType<SceneController_game>();
    if (!sc || !app->RunUntilOrFail([&] { return sc->start0; }, 60 * 10, "start0")) return fail("no start0");
    app->RunFor(0.3);  // the sticks measure their boxes 0.2 s after start0
    InputController* ic = sc->inputController.Get();
    AnalogStick* left = ic ? ic->analogStick_left.Get() : nullptr;
    AnalogStick* right = ic ? ic->analogStick_right.Get() : nullptr;
    if (!left || !right || left->stickBounds.height <= 0 || right->stickBounds.height <= 0) return fail("no measured sticks");
    road.throttle = left->stickCenter;
    road.elevator = right->stickCenter;
    road.throttleHalf = left->stickBounds.height / 2;
    road.rudderHalf = left->stickBounds.width / 2;
    road.elevatorHalf = right->stickBounds.height / 2;
    return true;
}

// The script: the left stick is rudder and throttle (the throttle stays where it is left), the
// right stick aileron and elevator.
std::string BootRoadScript(const BootRoad& r) {
    auto at = [](double t, const std::string& rest) { return std::to_string(t) + "  " + rest + "\n"; };
    auto xy = [](float x, float y) { return std::to_string(int(x)) + " " + std::to_string(int(y)); };
    const double a = r.airfield;
    const Vector2 t = r.throttle, e = r.elevator;
    return at(r.menuTap, "tap PlayButton   # the menu's start button") +
           at(a + 1.5, "tap StartButton   # the briefing's") +
           "# full throttle and the elevator pulled for the take-off run\n" +
           at(a + 6.5, "touch begin 0 " + xy(t.x, t.y - 0.9f * r.throttleHalf)) +
           at(a + 6.6, "touch move 0 " + xy(t.x, t.y + r.throttleHalf)) + at(a + 6.7, "touch end 0") +
           at(a + 6.5, "touch begin 1 " + xy(e.x, e.y)) + at(a + 6.6, "touch move 1 " + xy(e.x, e.y - 0.5f * r.elevatorHalf)) +
           at(a + 8.0, "touch end 1") +
           "# climbing out, full right rudder for the turn back to the south\n" +
           at(a + 11.0, "touch begin 0 " + xy(t.x, t.y + r.throttleHalf)) +
           at(a + 11.1, "touch move 0 " + xy(t.x + r.rudderHalf, t.y + r.throttleHalf)) + at(a + 20.0, "touch end 0") +
           "# throttle closed: the glide down onto Runway27\n" +
           at(a + 21.0, "touch begin 0 " + xy(t.x, t.y - 0.4f * r.throttleHalf)) +
           at(a + 21.1, "touch move 0 " + xy(t.x, t.y - r.throttleHalf)) + at(a + 21.2, "touch end 0") +
           at(a + 44.0, "text \"PILOT\"   # the name, typed into the on-screen keyboard");
}

// The script flies on the touch sticks, which a touch platform shows; the executable is told the
// platform where its command line takes it.
std::string PlatformFlag(const std::string& dir) {
    std::system((std::string(PROPWASH_EXE) + " --help > " + dir + "/help.txt 2>&1").c_str());
    return ReadTextFile(dir + "/help.txt").find("--platform") != std::string::npos ? std::string(" --platform ") + kTouchPlatform : "";
}

TEST(AirlinerExecutable, FromTheBootSceneTheShortHopIsFlownEndedNamedAndStoredInThePreferenceFile) {
    BootRoad road;
    std::string why;
    ASSERT_TRUE(MeasureBootRoad(road, why)) << why;
    const std::string dir = testing::TempDir() + "/airliner_exe";
    std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str());
    const std::string prefsPath = dir + "/prefs.db", log = dir + "/log.txt";
    {
        PreferenceStore prefs;
        ASSERT_TRUE(prefs.Open(prefsPath));
        StoreChoice(prefs);
    }
    std::ofstream(dir + "/road.txt") << BootRoadScript(road);
    const std::string cmd = "env ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy " + std::string(PROPWASH_EXE) + " --headless" + PlatformFlag(dir) + " --input " +
                            dir + "/road.txt --seconds " + std::to_string(road.airfield + 50.0) + " --prefs " + prefsPath +
                            " --log " + log + " >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const std::string text = ReadTextFile(log);
    const char* steps[] = {
        "propwash: started in scene 'Boot'",
        "NeutralScene0: loading scene 'MainMenu'",
        "SceneController_menu: start of the stored choice: scenario 0, mode 1, track 1, vehicle 0",
        "SceneController_game: briefing \"AIRLINER ROUTES\" / \"Short hop\"",
        "SceneController_game: on-screen message \"3\"",  // the countdown after the start button
        "SceneController_game: on-screen message \"0\"",
        "Airstrip : Runway09 >>>>> PLANE TOOK OFF <<<<<<",
        "Airstrip : Runway27 >>>>> PLANE LANDED <<<<<<  landing counter : 1",
        "FLIGHT COMPLETED !!!",
        "End window: \"ROUTE COMPLETED\"",
        "End window: NEXT, RETRY, MENU",  // the buttons come once the name is entered
        "propwash: run ended after ",
    };
    size_t at = 0;
    for (const char* step : steps) {
        size_t found = text.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << step << "\n" << text;
        at = found + std::string(step).size();
    }

    PreferenceStore prefs;
    ASSERT_TRUE(prefs.Open(prefsPath));
    EXPECT_EQ(prefs.GetInt("Airfield_Airliner_unlock", -1), kShortHop + 1) << "the next track unlocked";
    EXPECT_EQ(prefs.GetString(SubmitLocalScore::SlotKey(kShortHopBoard, "Name", kFirstSlot), "---"), "PILOT");
    EXPECT_GT(prefs.GetInt(SubmitLocalScore::SlotKey(kShortHopBoard, "Score", kFirstSlot), 0), 0) << "the flight's time";
    EXPECT_EQ(prefs.GetString(SubmitLocalScore::SlotKey(kShortHopBoard, "Posted", kFirstSlot), ""), "false");
    EXPECT_EQ(prefs.GetString("LastName", ""), "PILOT");
}
#endif

}  // namespace
}  // namespace pw
