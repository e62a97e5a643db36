// The settings window, its buttons and sliders, and the options menu, on the shipped Airfield.
#include "game/hud/settings_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/input/input_system.h"
#include "engine/render/text_mesh.h"
#include "engine/services/services_system.h"
#include "game/controls/accelerometer_controller.h"
#include "game/controls/input_controller.h"
#include "game/flight/airfield_run.h"
#include "game/flight/heli_run.h"
#include "game/hud/generic_slider.h"
#include "game/hud/options_menu.h"
#include "game/hud/settings_button.h"
#include "game/shell/music_controller.h"
#include "game/shell/resolution_controller.h"
#include "hud_rig.h"

namespace pw {
namespace {

std::string Text(const Ref<TextMesh>& t) { return t ? t->text : "<none>"; }

// Adds the settings window to the HUD rig. Prefs and the platform name have to be set before
// Ready(), because the scene reads them while it starts.
struct SettingsRig : HudRig {
    SettingsController* settings = nullptr;
    // A phone: the touch sticks and tilt are the control sources (the desktop flies on keys).
    void TouchDevice() { ServicesSystem::Of(*app)->Device().SetPlatformName("Android"); }
    // Does not wait for the settings controller itself: it must already have started by the time
    // the HUD has, otherwise this returns false.
    bool Ready() {
        if (!Started()) return false;
        settings = windows->settings_gui.Get();
        return settings && settings->started;
    }
    // Slides the settings window in; its per-frame work runs while it is up.
    bool OpenWindow() {
        // Index 1 is the settings window; the pause window is index 0. The wait ends as soon as
        // the object is active, which is enough for its per-frame work.
        windows->MoveWindow(1, false, 0);
        return app->RunUntilOrFail([&] { return settings->GetGameObject().ActiveInHierarchy(); }, 10, "the settings window");
    }
    // Gives null both when no object has the name and when the object carries no such component.
    Settings_button* Button(const char* name) {
        GameObject* g = app->Find(name);
        return g ? g->GetComponent<Settings_button>() : nullptr;
    }
};

TEST(GenericSlider, LevelTextIsGeneralFormatCutToFourCharacters) {
    // The text is cut, not rounded: 0.125 is written "0.125" and loses its last character to give
    // "0.12". Texts shorter than four characters, such as "1", stay as they are.
    struct Case { float level; const char* text; } cases[] = {
        {0.3333333f, "0.33"}, {0.5f, "0.5"}, {1.0f, "1"}, {0.0f, "0"}, {0.125f, "0.12"},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(generic_slider::LevelText(c.level), c.text);
    }
}

TEST(GenericSlider, TouchDragsMapToLevelsThroughThePhoneAndTabletReferenceValues) {
    // World width 17.778 on a 1920-pixel screen: 108 pixels a unit; the knob runs from local x
    // 2.5 (level 0) to -2.5 (level 1), seen from the right edge at x 8.889.
    struct Case { int device; float touchX; float expected; } cases[] = {
        {0, 690.0f + 270.0f, 0.5f}, {0, 690.0f + 54.0f, 0.1f}, {0, 600.0f, 0.7f /*outside: unchanged*/},
        {3, 960.0f, 0.5f},  // tablet: width 13.333, 144 pixels a unit, range 600..1320
        {3, 600.0f + 72.0f, 0.1f},
    };
    // The reference values run from the left screen edge to the right one, so x falls as the pixel
    // grows. On the phone, pixel 744 is 744 / 108 = 6.889 units in, 8.889 - 6.889 = 2.0, and (2.5
    // - 2.0) / 5 = 0.1. Pixel 600 gives 3.333, beyond the knob's start at 2.5, so the level stays
    // 0.7. On the tablet, 672 / 144 = 4.667 and 6.667 - 4.667 = 2.0, again 0.1.
    for (auto c : cases) {
        SCOPED_TRACE(c.touchX);
        auto app = MakeGameApp();
        GameObject& hub = app->CreateObject("SceneController");
        auto& res = hub.AddComponent<ResolutionController>();
        res.device_res = c.device;
        GameObject& g = app->CreateObject("slider");
        // Kept inactive while the component is added and filled in, so that enabling it below
        // already finds the id, the ranges and the stored level.
        g.SetActive(false);
        auto& s = g.AddComponent<generic_slider>();
        s.slider_id = 7;
        s.indicator_start = 2.5f;
        s.indicator_end = -2.5f;
        s.screen_iPhone = {8.889f, -8.889f};
        s.screen_iPad = {6.667f, -6.667f};
        // Has to be in the prefs before the object is activated, as the slider takes its level on
        // being enabled.
        app->Prefs().SetFloat("slider_7", 0.7f);
        g.SetActive(true);
        EXPECT_FLOAT_EQ(s.actual_level, 0.7f) << "the stored level when enabled";
        Touch t;
        t.position = {c.touchX, 300};
        s.FingerMove(t);
        EXPECT_NEAR(s.actual_level, c.expected, 0.002f);
        EXPECT_NEAR(app->Prefs().GetFloat("slider_7"), c.expected, 0.002f) << "stored at each move";
    }
}

TEST(GenericSlider, AStoredLevelOfZeroOrNoneStartsAtHalf) {
    // A missing key and a stored 0 give the same result, so a slider left at zero comes back at
    // half. Above the range, 3.0 is held at 1, but infinity and NaN count as no level at all and
    // give 0.5.
    struct Case { bool store; float stored; float expected; } cases[] = {
        {false, 0, 0.5f}, {true, 0.0f, 0.5f}, {true, -1.0f, 0.5f}, {true, 0.25f, 0.25f},
        {true, 3.0f, 1.0f}, {true, std::nanf(""), 0.5f}, {true, INFINITY, 0.5f},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.stored);
        auto app = MakeGameApp();
        if (c.store) app->Prefs().SetFloat("slider_3", c.stored);
        auto& s = app->Spawn<generic_slider>("slider");
        s.slider_id = 3;
        // Called by hand once the id is set, so that it looks up slider_3.
        s.Setup();
        EXPECT_FLOAT_EQ(s.actual_level, c.expected);
    }
}

TEST(SettingsController, AFirstStartGivesLayoutTwoAndTheButtonStepsThroughThreeFourOneTwo) {
    SettingsRig r;
    ASSERT_TRUE(r.Ready());
    // A missing layout is a normal first start and must not be logged as an error.
    EXPECT_EQ(r.app->ErrorCount(), 0);
    SettingsController& s = *r.settings;
    InputController* input = r.sc->GetInputController();
    ASSERT_NE(input, nullptr);
    EXPECT_EQ(s.control_mode, 2);
    EXPECT_EQ(input->remote_mode, 2);
    EXPECT_EQ(Text(s.control_mode_disp), "2");
    EXPECT_EQ(Text(s.left_stick_y), "THROTTLE") << "the plane's labels of layout 2";
    EXPECT_EQ(Text(s.right_stick_y), "ELEVATOR");
    // Starts from layout 2, so four presses pass through the wrap from 4 to 1 and end on 2 again.
    // The window, the input controller and the prefs must agree after each press.
    for (int expected : {3, 4, 1, 2}) {
        s.ButtonPress(1);
        EXPECT_EQ(s.control_mode, expected);
        EXPECT_EQ(input->remote_mode, expected);
        EXPECT_EQ(r.app->Prefs().GetInt("RemoteMode"), expected) << "stored at once";
        EXPECT_EQ(Text(s.control_mode_disp), std::to_string(expected));
    }
    // One more press takes layout 2 to 3.
    s.ButtonPress(1);
    EXPECT_EQ(Text(s.left_stick_x), "AILERON") << "layout 3 puts the ailerons on the left stick";
    s.ButtonPress(9);
    EXPECT_EQ(s.control_mode, 3) << "an unknown button does nothing";
}

TEST(SettingsController, AStoredValueThatIsNoLayoutGivesLayoutTwoWithOneErrorLine) {
    // Zero is what a missing key reads as, so it falls back to layout 2 silently. 7 and -1 lie
    // outside 1 to 4 and cost one error line each. The replacement is also written back to the
    // prefs, so the bad value is gone at the next start.
    struct Case { int stored; int layout; int errors; } cases[] = {{0, 2, 0}, {3, 3, 0}, {7, 2, 1}, {-1, 2, 1}};
    for (auto c : cases) {
        SCOPED_TRACE(c.stored);
        SettingsRig r;
        r.app->Prefs().SetInt("RemoteMode", c.stored);
        ASSERT_TRUE(r.Ready());
        EXPECT_EQ(r.settings->control_mode, c.layout);
        EXPECT_EQ(r.settings->inputController->remote_mode, c.layout);
        EXPECT_EQ(r.app->Prefs().GetInt("RemoteMode"), c.layout);
        EXPECT_EQ(r.app->ErrorCount(), c.errors);
    }
}

TEST(SettingsController, TheLabelsFollowTheVehicleKind) {
    // Kind 0 has no labels of its own, so the text must stay as it was.
    struct Case { int vType; const char* leftY; } cases[] = {{1, "THROTTLE"}, {2, "COLLECTIVE"}, {3, "THRUST"}, {0, "unchanged"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.vType);
        SettingsRig r;
        ASSERT_TRUE(r.Ready());
        r.settings->inputController->v_type = c.vType;
        // A marker text tells a label that was rewritten from one that was left alone.
        r.settings->left_stick_y->text = "unchanged";
        r.settings->SetupControlMode(2);
        EXPECT_EQ(Text(r.settings->left_stick_y), c.leftY);
    }
}

TEST(SettingsController, TiltOnAndOffIsStoredAndAppliedToTheInputAndTilt) {
    SettingsRig r;
    // Comes before Ready() because the control source is chosen at the start: on the desktop the
    // tilt switch would leave control_mode at 2.
    r.TouchDevice();
    ASSERT_TRUE(r.Ready());
    SettingsController& s = *r.settings;
    auto* tilt = r.app->FindObjectOfType<AccelerometerController>();
    ASSERT_NE(tilt, nullptr);
    EXPECT_FALSE(s.accel);
    // The sensitivity is passed on by the window's per-frame work, so the window must be up for
    // the checks in the loop.
    ASSERT_TRUE(r.OpenWindow());
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        s.ButtonPress(2);
        EXPECT_EQ(s.accel, on);
        EXPECT_EQ(s.inputController->control_mode, on ? 1 : 0);
        EXPECT_EQ(tilt->useAccelerometer, on);
        EXPECT_EQ(Text(s.accel_disp), on ? "ON" : "OFF");
        EXPECT_EQ(r.app->Prefs().GetInt("Accel"), on ? 1 : 0);
        // In the first pass tilt is on and 0.8 gets through. In the second it is off, so 0.3 is
        // held back and the speed still reads 0.8.
        s.accel_sens_slider->actual_level = on ? 0.8f : 0.3f;
        r.app->RunFrames(1);
        EXPECT_FLOAT_EQ(tilt->accelerometerSpeed, 0.8f) << "the sensitivity reaches the tilt only while tilt is on";
    }
}

TEST(SettingsController, TheStoredTiltSwitchKeepsTheDesktopsKeyboardSource) {
    // On a touch device the switch picks between tilt (1) and touch sticks (0). On the desktop
    // control_mode stays 2 either way, though the stored switch is still loaded into accel.
    struct Case { const char* platform; int accel; int controlMode; } cases[] = {
        {"Android", 1, 1}, {"Android", 0, 0}, {"Linux", 1, 2}, {"Linux", 0, 2},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::string(c.platform) + " " + std::to_string(c.accel));
        SettingsRig r;
        ServicesSystem::Of(*r.app)->Device().SetPlatformName(c.platform);
        r.app->Prefs().SetInt("Accel", c.accel);
        ASSERT_TRUE(r.Ready());
        EXPECT_EQ(r.settings->accel, c.accel == 1);
        EXPECT_EQ(r.settings->inputController->control_mode, c.controlMode);
    }
}

TEST(SettingsController, StoredLayoutTiltAndVolumesAreAppliedAtTheNextStart) {
    SettingsRig r;
    r.TouchDevice();
    r.app->Prefs().SetInt("RemoteMode", 4);
    r.app->Prefs().SetInt("Accel", 1);
    // slider_2 holds the master volume and slider_3 the music volume; both must take effect at the
    // start, with the window still closed.
    r.app->Prefs().SetFloat("slider_2", 0.3f);
    r.app->Prefs().SetFloat("slider_3", 0.6f);
    ASSERT_TRUE(r.Ready());
    EXPECT_EQ(r.settings->inputController->remote_mode, 4);
    EXPECT_TRUE(r.settings->accel);
    EXPECT_EQ(r.settings->inputController->control_mode, 1) << "tilt drives pitch and roll";
    EXPECT_FLOAT_EQ(r.app->GetSystem<AudioSystem>()->MasterVolume(), 0.3f);
    auto* music = r.app->FindObjectOfType<MusicController>();
    ASSERT_NE(music, nullptr);
    EXPECT_FLOAT_EQ(music->music_volume, 0.6f);
    // Each frame while the window is up the sliders reach the listener and the music.
    ASSERT_TRUE(r.OpenWindow());
    // The levels are set directly instead of by a touch, so only the window's per-frame work can
    // carry them on.
    r.settings->volume_slider->actual_level = 0.9f;
    r.settings->music_volume_slider->actual_level = 0.1f;
    r.app->RunFrames(1);
    EXPECT_FLOAT_EQ(r.app->GetSystem<AudioSystem>()->MasterVolume(), 0.9f);
    EXPECT_FLOAT_EQ(music->music_volume, 0.0f) << "0.15 or less is silence";
    // Ten more frames at the same level must add no log line, so the count stays at one after
    // eleven frames.
    r.app->RunFrames(10);
    EXPECT_EQ(r.app->LogCount("Volume touched 0.15, rounded to 0"), 1) << "the player hears a level once, not every frame";
}

TEST(SettingsButton, APressWhileItsPressedMeshShowsIsIgnoredAlsoWhilePaused) {
    SettingsRig r;
    ASSERT_TRUE(r.Ready());
    // Pausing stops the game clock, so the button's 0.15 s lock has to run on real time; measured
    // in game time it would not end and the third press would be lost.
    r.windows->PauseGame();
    ASSERT_TRUE(r.OpenWindow());
    Settings_button* layout = r.Button("LayoutButton");
    ASSERT_NE(layout, nullptr);
    layout->Press();
    r.app->RunFrames(2);  // 2/60 s of real time, well inside 0.15 s
    // The second press is dropped, not queued: the count stays 1 and the layout moves only from 2
    // to 3.
    layout->Press();
    EXPECT_EQ(layout->PressesDone(), 1);
    EXPECT_EQ(r.settings->control_mode, 3);
    // Together with the two frames above this is 14 / 60 = 0.23 s since the first press.
    r.app->RunFrames(12);  // past 0.15 s of real time with the game clock stopped
    layout->Press();
    EXPECT_EQ(layout->PressesDone(), 2);
    EXPECT_EQ(r.settings->control_mode, 4);
}

TEST(OptionsMenu, ItsKeyMovesItInAndOutOfViewAndTheBackKeyClosesThePauseMenu) {
    SettingsRig r;
    ASSERT_TRUE(r.Ready());
    auto* menu = r.app->FindObjectOfType<OptionsMenu>();
    ASSERT_NE(menu, nullptr);
    // The menu finishes its set-up some frames after the start, and its position means nothing
    // before that.
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return menu->SetupDone(); }, 10, "the menu's set-up"));
    EXPECT_TRUE(menu->hidden);
    EXPECT_NEAR(menu->GetTransform().Position().x, menu->GetShowXPos(), 1e-3f) << "placed at the right screen edge";
    // Half the width of a 10-unit-high view: 1.778 x 5 = 8.889.
    EXPECT_NEAR(menu->GetShowXPos(), 1920.0f / 1080.0f * 5, 1e-3f);
    auto* input = r.app->GetSystem<InputSystem>();
    r.windows->GuiAction(0);
    r.windows->MoveWindow(0, false, 0);
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.windows->windows[0].isActive; }, 120, "the pause window"));
    input->Tap("OptionsButton");
    // Several frames pass on purpose: a tap handled on more than one of them would toggle the menu
    // back to hidden.
    r.app->RunFrames(3);
    EXPECT_FALSE(menu->hidden) << "one tap, one toggle";
    EXPECT_FLOAT_EQ(menu->GetTransform().LocalPosition().x, menu->device_revealed_pos[0]);
    EXPECT_TRUE(menu->vehicle_opts_button->ActiveSelf()) << "a plane has its options";
    EXPECT_FALSE(menu->advanced_setup_button->ActiveSelf());
    menu->ShowHide();
    EXPECT_TRUE(menu->hidden);
    EXPECT_FLOAT_EQ(menu->GetTransform().LocalPosition().x, menu->device_hidden_pos[0]);
    // Shown again, so that closing the pause has a visible menu to take out of view.
    menu->ShowHide();
    input->Push(InputEvent::Back());
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return !r.windows->gamePaused; }, 10, "the back key"));
    EXPECT_FALSE(r.windows->pauseMenu);
    r.app->RunFrames(1);
    EXPECT_TRUE(menu->hidden) << "the menu leaves the view with the pause";
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return !r.windows->windows[0].obj->ActiveSelf(); }, 120, "the pause window out"));
}

TEST(OptionsMenu, ButtonsFollowTheVehicleAndTheTrainingSwitch) {
    {
        // A scope of its own, so this app is gone before the helicopter runs build theirs.
        SettingsRig r;
        // Only loaded, not started: the start hold is still set when the switch changes, ahead of
        // the menu choosing its buttons.
        ASSERT_TRUE(r.Load());
        r.sc->disableVehicleOpts = true;
        auto* menu = r.app->FindObjectOfType<OptionsMenu>();
        ASSERT_TRUE(r.app->RunUntilOrFail([&] { return menu->SetupDone(); }, 10, "the menu's set-up"));
        EXPECT_FALSE(menu->vehicle_opts_button->ActiveSelf()) << "hidden under disableVehicleOpts";
    }
    struct Case { bool canSetup; bool shown; } cases[] = {{true, true}, {false, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.canSetup);
        HeliRun run;
        ASSERT_NO_FATAL_FAILURE(run.Start(kHeli, false));
        auto* menu = run.app->FindObjectOfType<OptionsMenu>();
        ASSERT_NE(menu, nullptr);
        run.heli->canSetup = c.canSetup;
        // Switching the object off and on makes the menu repeat its set-up, this time with the
        // changed canSetup.
        menu->GetGameObject().SetActive(false);
        menu->GetGameObject().SetActive(true);
        ASSERT_TRUE(run.app->RunUntilOrFail([&] { return menu->SetupDone(); }, 10, "the menu's set-up"));
        EXPECT_EQ(menu->advanced_setup_button->ActiveSelf(), c.shown);
        EXPECT_FALSE(menu->vehicle_opts_button->ActiveSelf()) << "a helicopter has no plane options";
    }
}

}  // namespace
}  // namespace pw
