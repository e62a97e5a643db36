/*
 * Follows the start of the game from the Boot scene through the loader to the menu and checks what
 * it leaves behind: analytics events, stored device settings, the frame rate target and the
 * objects that outlive the scene changes. One test does this inside the process, another starts
 * the built executable and reads the files it wrote. The remaining tests exercise AppSetup alone:
 * loading text, play time and gamepad probe. The in-process tests call Shutdown() before they look
 * for the appEnded event and its play time.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/render.h"
#include "engine/services/services_system.h"
#include "game/common/ui_text.h"
#include "game/controls/controls.h"
#include "game/shell/app_controller.h"
#include "game/shell/app_setup.h"
#include "game/shell/neutral_scene0.h"
#include "game/game_test_app.h"

namespace pw {
namespace {

// A missing key is recorded without ending the helper, so the value checks below test their
// pointers first. std::get throws if the variant holds another type, which ties build to a string
// and timestamp to a 64-bit integer.
void ExpectCommonValues(const AnalyticsEvent& e) {
    SCOPED_TRACE(e.name);
    for (const char* key : {"build", "platform", "date", "timestamp"}) EXPECT_NE(Find(e, key), nullptr) << key;
    if (auto* b = Find(e, "build")) {
        EXPECT_EQ(std::get<std::string>(*b), "0.1.0");
    }
    if (auto* ts = Find(e, "timestamp")) {
        EXPECT_GT(std::get<int64_t>(*ts), 1600000000);
    }
}

TEST(AppSetup, TheRealRoadReachesTheMenuWithTheDeviceProfileStored) {
    auto app = MakeGameApp(1920, 1080);
    ASSERT_TRUE(app->LoadSceneNow("Boot"));
    app->RunFrames(1);
    ASSERT_NE(FindEvent(*app, "appStarted"), nullptr);
    ExpectCommonValues(*FindEvent(*app, "appStarted"));
    app->RunUntilOrFail([&] { return app->ActiveSceneName() == "NeutralScene"; }, 60, "the loader scene");
    ASSERT_TRUE(app->RunUntilOrFail([&] { return app->ActiveSceneName() == "MainMenu"; }, 600, "the menu scene"));
    // 16:9 gives profile 6, whose class and id are 6 in the shipped table.
    EXPECT_EQ(app->Prefs().GetInt("device_settings", -1), 6);
    EXPECT_EQ(app->Prefs().GetInt("device_settings_real_", -1), 6);
    EXPECT_EQ(app->GetSystem<RenderSystem>()->Application().targetFrameRate, 60);
    app->RunFrames(2);  // the menu's first frame
    EXPECT_EQ(CountEvents(*app, "missionStarted"), 0);  // the way to the menu sends none
    ASSERT_NE(FindEvent(*app, "mainMenu"), nullptr);
    // The boot objects are still there; the loading canvas is gone.
    EXPECT_NE(app->FindObjectOfType<AppSetup>(), nullptr);
    EXPECT_NE(app->FindObjectOfType<AppController>(), nullptr);
    EXPECT_EQ(app->Find("LoadingCanvas"), nullptr);

    // Taken before Shutdown(), while the AppSetup object can still be looked up. The event must
    // agree with it to 1 ms, which leaves room for the fraction lost in whole milliseconds.
    double played = app->GetTime().time - app->FindObjectOfType<AppSetup>()->StartTime();
    app->Shutdown();
    const AnalyticsEvent* ended = FindEvent(*app, "appEnded");
    ASSERT_NE(ended, nullptr);
    ExpectCommonValues(*ended);
    ASSERT_NE(Find(*ended, "playTime"), nullptr);
    int64_t ms = std::get<int64_t>(*Find(*ended, "playTime"));
    EXPECT_NEAR(double(ms), played * 1000.0, 1.0);
    EXPECT_GT(ms, 1000);
}

TEST(AppSetup, LoadingTextAddsADotEveryThirdOfASecondUntilItsCanvasGoes) {
    auto app = MakeGameApp();
    ASSERT_TRUE(app->LoadSceneNow("Boot"));
    // Keep the boot scene: no hand-over to the loader.
    app->Find("AppController")->GetComponent<AppController>()->SetEnabled(false);
    app->Find("AppController")->SetActive(false);
    Component* text = FindTextElement(*app->Find("LoadingCanvas/LoadingText"));
    ASSERT_NE(text, nullptr);
    app->RunFrames(1);
    // One frame in, the text has two dots. The four samples below then read three, one, two and
    // three, so the count wraps from three back to one.
    EXPECT_EQ(GetElementText(text), "Loading..");
    std::vector<std::string> seen;
    for (int step = 0; step < 4; ++step) {
        // The extra millisecond puts the sample just past a step instead of on its edge, where
        // rounding could decide the result.
        app->RunFor(1.0 / 3.0 + 0.001);
        seen.push_back(GetElementText(text));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"Loading...", "Loading.", "Loading..", "Loading..."}));
    // The text pointer dangles from here on, so what follows looks at the error count and not at
    // the text.
    app->DestroyImmediate(app->Find("LoadingCanvas"));
    app->RunFor(1.0);  // the routine ends without touching the destroyed text
    EXPECT_EQ(app->ErrorCount(), 0);
}

TEST(AppSetup, PlayTimeIsCountedInSixtyFourBits) {
    struct Case { double now, start; int64_t expected; } cases[] = {
        {2.5, 0.0, 2500},
        {12.0, 2.0, 10000},
        {30.0 * 24 * 3600, 0.0, int64_t(30) * 24 * 3600 * 1000},  // past the 32-bit limit (24.8 days)
        {0.0009, 0.0, 0},                                        // truncated toward zero
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.now);
        // For example, (12.0 - 2.0) * 1000 gives 10000. Thirty days give 2592000000 ms, above the
        // 2147483647 a signed 32-bit integer can hold.
        EXPECT_EQ(AppSetup::PlayTimeMs(c.now, c.start), c.expected);
    }
}

TEST(AppSetup, PlayTimeOfTwoAndAHalfSecondsIs2500) {
    TestApp app;
    App::Scope scope(app);
    GameObject& go = app.CreateObject("AppSetup");
    go.AddComponent<AppSetup>();
    app.RunFor(2.5);
    app.Shutdown();
    const AnalyticsEvent* ended = FindEvent(app, "appEnded");
    ASSERT_NE(ended, nullptr);
    int64_t ms = std::get<int64_t>(*Find(*ended, "playTime"));
    // A frame at 60 per second lasts about 16.7 ms, hence the tolerance of 17.
    EXPECT_NEAR(double(ms), 2500.0, 17.0);  // within one frame
}

// A file that can't be opened yields an empty string, so a missing output file shows up as failed
// searches in the caller.
std::string ReadAll(const std::string& path) {
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

TEST(AppSetup, ExecutableRunsTheRoadAndWritesAnalyticsAndPreferences) {
    std::string dir = TempDir();
    std::string prefs = dir + "/prefs.db", analytics = dir + "/analytics.jsonl";
    std::string cmd = std::string(PROPWASH_EXE) + " --headless --frames 180 --prefs " + prefs + " --analytics " + analytics +
                      " --log " + dir + "/log.txt 2>/dev/null";
    // A crash or a non-zero exit code stops the test here, before files from an incomplete run are
    // read.
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::string events = ReadAll(analytics);
    EXPECT_NE(events.find("\"event\":\"appStarted\""), std::string::npos) << events;
    EXPECT_NE(events.find("\"event\":\"mainMenu\""), std::string::npos) << events;
    EXPECT_NE(events.find("\"event\":\"appEnded\""), std::string::npos) << events;
    EXPECT_NE(events.find("\"playTime\":"), std::string::npos) << events;
    EXPECT_NE(events.find("\"timestamp\":"), std::string::npos) << events;
    EXPECT_EQ(events.find("missionStarted"), std::string::npos) << events;
    // A fresh store opened on the same path shows that the values reached the file, not just the
    // memory of the other process.
    PreferenceStore store;
    ASSERT_TRUE(store.Open(prefs));
    EXPECT_EQ(store.GetInt("device_settings", -1), 6);  // the headless screen is 1920 x 1080
    EXPECT_EQ(store.GetInt("device_settings_real_", -1), 6);
    EXPECT_NE(ReadAll(dir + "/log.txt").find("MainMenu"), std::string::npos);
}

TEST(AppSetup, TheGamepadProbeAtBootSetsTheSharedUsingGamepad) {
    // One matching joystick is enough, and it needn't be the first: the last case lists a flight
    // stick before the gamepad.
    struct Case { std::vector<std::string> joysticks; bool using_; } cases[] = {
        {{}, false},
        {{"Wireless Gamepad F310"}, true},
        {{"Xbox 360 Controller"}, true},
        {{"Some Flight Stick"}, false},
        {{"Some Flight Stick", "Logitech Gamepad F710"}, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.joysticks.empty() ? std::string("none") : c.joysticks.back());
        auto app = MakeGameApp();
        App::Scope scope(*app);
        // The joysticks have to be connected before AppSetup is added, because the flag is checked
        // straight after AddComponent() with no frame in between.
        for (auto& j : c.joysticks) app->GetSystem<InputSystem>()->AddJoystick(j);
        app->RunFrames(1);
        auto& setup = app->CreateObject("AppSetup").AddComponent<AppSetup>();
        EXPECT_EQ(app->GetSystem<ControlsSystem>()->usingGamepad, c.using_) << "set at boot, before any input controller";
        EXPECT_EQ(setup.UsingGamepad(), c.using_);
    }
}

}  // namespace
}  // namespace pw
