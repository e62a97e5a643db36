// The vehicle options panel with the shipped plane and the helicopter advanced setup with the
// shipped helicopter, on the Airfield started through the menu.
#include "game/hud/settings_vehicle_controller.h"

#include <gtest/gtest.h>

#include "engine/render/text_mesh.h"
#include "game/flight/airfield_run.h"
#include "game/flight/heli_run.h"
#include "game/hud/button_univ.h"
#include "game/hud/generic_slider.h"
#include "game/hud/gui_controller.h"
#include "game/hud/settings_advanced_controller.h"

namespace pw {
namespace {

std::string Text(const Ref<TextMesh>& t) { return t ? t->text : "<none>"; }

// The plane with its vehicle options panel set up (the panel has hidden itself).
struct OptionsRun : AirfieldRun {
    // Set by Ready(); the panel outlives a fast restart, although the plane it controls is
    // replaced.
    SettingsVehicleController* panel = nullptr;
    // A failed ASSERT leaves only this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop the test as well. The same holds for Open() and for the helicopter's Ready().
    void Ready() {
        ASSERT_NO_FATAL_FAILURE(Start(3, false));
        panel = SettingsVehicleController::Instance();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(app->RunUntilOrFail([&] { return panel->main_setup_done; }, 120, "the panel's set-up"));
    }
    // Opens the panel through the window manager and waits for its light set-up.
    void Open() {
        // Index 3 is the vehicle options window. Being active is not enough, as the light set-up
        // finishes separately and raises ready.
        GuiController::Instance()->MoveWindow(3, false, 0);
        ASSERT_TRUE(app->RunUntilOrFail([&] { return panel->GetGameObject().ActiveSelf() && panel->ready; }, 60, "the panel open"));
    }
};

TEST(SettingsVehicleController, ThePlaneReportsItsDefaultsAndThePanelHidesAfterItsSetUp) {
    OptionsRun run;
    ASSERT_NO_FATAL_FAILURE(run.Ready());
    SettingsVehicleController& p = *run.panel;
    EXPECT_EQ(run.app->ErrorCount(), 0);
    EXPECT_EQ(p.controlled_obj.Get(), &run.plane->GetGameObject());
    EXPECT_FALSE(p.GetGameObject().ActiveSelf());
    ASSERT_EQ(p.setting.size(), 2u);
    EXPECT_EQ(p.setting[0].on, run.plane->GetAutoElevatorSetting());
    // The second option is shown as "EASY RUDDER" but is the inverse of the plane's getter: on
    // means GetEasyRudderSetting() is false. The checks below depend on this reversal.
    EXPECT_EQ(p.setting[1].on, !run.plane->GetEasyRudderSetting());
    EXPECT_EQ(Text(p.setting[0].status_display), p.setting[0].on ? "ON" : "OFF");
    // The key is the vehicle name, an underscore and the option's name.
    EXPECT_EQ(p.setting[0].save_name, "Plane_AUTO ELEVATOR");
    ASSERT_NO_FATAL_FAILURE(run.Open());
    EXPECT_EQ(Text(p.setting[1].name_disp), "EASY RUDDER");
    EXPECT_NE(Text(p.setting[1].content_disp).find('\n'), std::string::npos) << "the description is wrapped";
}

TEST(SettingsVehicleController, TheFirstToggleStoresEveryOptionSoTheNextFlightKeepsThePlanesDefaults) {
    // Both hold the option's on state as the panel shows it. For the rudder that is the opposite
    // of what the plane's getter returns.
    bool elevatorDefault = false, easyDefault = false;
    {
        OptionsRun run;
        ASSERT_NO_FATAL_FAILURE(run.Ready());
        SettingsVehicleController& p = *run.panel;
        elevatorDefault = p.setting[0].on;
        easyDefault = p.setting[1].on;
        p.SettingButtonPressed(1);
        EXPECT_EQ(p.setting[1].on, !easyDefault);
        EXPECT_EQ(Text(p.setting[1].status_display), !easyDefault ? "ON" : "OFF");
        // Two reversals cancel out. If the option was on, the press turns it off and the getter
        // returns true, which equals easyDefault.
        EXPECT_EQ(run.plane->GetEasyRudderSetting(), easyDefault) << "the setter reached the plane";
        EXPECT_EQ(run.app->Prefs().GetInt("Plane_EASY RUDDER"), easyDefault ? 0 : 1);
        EXPECT_EQ(run.app->Prefs().GetInt("Plane_hasVehicleSetup1"), 1);
        // Only option 1 was pressed, but the first press stores both. Without that, the next
        // flight would see the set-up flag and read a missing key for the other option as off.
        EXPECT_TRUE(run.app->Prefs().HasKey("Plane_AUTO ELEVATOR"));
        EXPECT_EQ(run.app->Prefs().GetInt("Plane_AUTO ELEVATOR"), elevatorDefault ? 1 : 0)
            << "the untouched option is stored with the plane's state";
        // A fast restart prepares the panel again for the new plane, with the stored states.
        run.sc->FastRestart();
        ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.app->LogCount("FastRestart() SceneController --- THE END") > 0; }, 600, "the restart"));
        ASSERT_TRUE(run.app->RunUntilOrFail([&] { return !p.GetGameObject().ActiveSelf(); }, 120, "the panel's set-up again"));
        EXPECT_EQ(run.app->LogCount("SettingVehicleController    >>>>>>>>>>>>     FastRestart()   <<<<<<<<<<<<< "), 1);
        // Looked up again, because the restart puts a new plane in the scene and the one held from
        // before no longer counts.
        auto* plane = PlaneController::Instance();
        ASSERT_NE(plane, nullptr);
        EXPECT_EQ(p.controlled_obj.Get(), &plane->GetGameObject());
        EXPECT_EQ(plane->GetAutoElevatorSetting(), elevatorDefault);
        // The getter gives easyDefault here because the toggled state came back, not the plane's
        // own default, which would give the opposite.
        EXPECT_EQ(plane->GetEasyRudderSetting(), easyDefault) << "the stored state re-applied to the new plane";
    }
}

TEST(SettingsVehicleController, RestoreDefaultsTurnsEveryOptionOnShowsAndStoresIt) {
    OptionsRun run;
    ASSERT_NO_FATAL_FAILURE(run.Ready());
    SettingsVehicleController& p = *run.panel;
    // Both options are turned off first, so that restoring them has something to change whatever
    // the plane's defaults are.
    for (int id : {0, 1})
        if (p.setting[size_t(id)].on) p.SettingButtonPressed(id);
    ASSERT_EQ(Text(p.setting[0].status_display), "OFF");
    // Default here means every option on, and it is written through to the prefs and the plane as
    // well as to the display.
    p.RestoreDefaults();
    for (auto& s : p.setting) {
        SCOPED_TRACE(s.name);
        EXPECT_TRUE(s.on);
        EXPECT_EQ(Text(s.status_display), "ON");
        EXPECT_EQ(run.app->Prefs().GetInt(s.save_name), 1);
    }
    EXPECT_TRUE(run.plane->GetAutoElevatorSetting());
    EXPECT_FALSE(run.plane->GetEasyRudderSetting()) << "easy rudder on";
}

TEST(SettingsVehicleController, ThePanelsChangeButtonTogglesItsOptionOnThePlane) {
    OptionsRun run;
    ASSERT_NO_FATAL_FAILURE(run.Ready());
    // The panel has to be open, since the button sits on it and its press takes several frames to
    // finish.
    ASSERT_NO_FATAL_FAILURE(run.Open());
    SettingsVehicleController& p = *run.panel;
    ASSERT_TRUE(p.setting[0].obj);
    Transform* toggle = p.setting[0].obj->GetTransform().Find("Toggle");
    ASSERT_NE(toggle, nullptr);
    auto* button = toggle->GetGameObject().GetComponent<Button_univ>();
    ASSERT_NE(button, nullptr);
    bool before = run.plane->GetAutoElevatorSetting();
    button->Press();
    // Press() only begins the press; the option changes when it completes, so the count is awaited
    // before the plane is checked.
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return button->PressesDone() == 1; }, 30, "the press"));
    EXPECT_EQ(run.plane->GetAutoElevatorSetting(), !before);
    EXPECT_EQ(Text(p.setting[0].status_display), !before ? "ON" : "OFF");
    EXPECT_EQ(run.app->Prefs().GetInt("Plane_AUTO ELEVATOR"), before ? 0 : 1);
}

TEST(SettingsVehicleController, AnEmptyVehicleNameGivesBareKeysAndABadIdIsIgnored) {
    OptionsRun run;
    ASSERT_NO_FATAL_FAILURE(run.Ready());
    SettingsVehicleController& p = *run.panel;
    // With no vehicle name the keys keep their underscore, giving "_EASY RUDDER".
    p.v_name.clear();
    p.SettingButtonPressed(1);
    EXPECT_EQ(run.app->Prefs().GetInt("_hasVehicleSetup1"), 1);
    EXPECT_TRUE(run.app->Prefs().HasKey("_EASY RUDDER"));
    // There are two options, so 7, -1 and 5 are out of range; they must be ignored without an
    // error line.
    p.SettingButtonPressed(7);
    p.SettingButtonPressed(-1);
    p.SetupField(5, true);
    EXPECT_EQ(run.app->ErrorCount(), 0);
}

// The helicopter counterpart: starts a flight and waits until the advanced panel has loaded its
// slider levels.
struct AdvancedRun : HeliRun {
    SettingsAdvancedController* panel = nullptr;
    void Ready(bool releaseHold = false) {
        ASSERT_NO_FATAL_FAILURE(Start(kHeli, releaseHold));
        panel = app->FindObjectOfType<SettingsAdvancedController>();
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(app->RunUntilOrFail([&] { return panel->ready; }, 120, "the panel's set-up"));
        // One more frame after ready lets the panel's per-frame work write the slider values into
        // the helicopter.
        app->RunFrames(1);
    }
};

TEST(SettingsAdvancedController, AFirstFlightKeepsTheSceneLevelsStoresThemAndTheNextFlightLoadsThem) {
    AdvancedRun run;
    ASSERT_NO_FATAL_FAILURE(run.Ready());
    SettingsAdvancedController& p = *run.panel;
    EXPECT_EQ(run.app->ErrorCount(), 0);
    EXPECT_FALSE(p.cantSetup);
    EXPECT_EQ(p.v_name, "Heli");
    EXPECT_EQ(run.app->Prefs().GetInt("Heli_hasAdvSetup1"), 1);
    ASSERT_EQ(p.setting.size(), 4u);
    // Both arrays follow the order of the panel's settings: 0 pitch-turn stabiliser, 1 forward
    // torque, 2 tail rotor force, 3 sideways torque. A change in that order has to be made here
    // too.
    const float authored[4] = {3, 0.025f, 0.6f, 0.004f};
    const float applied[4] = {run.heli->pitchTurnStabylizer, run.heli->forward_Rotor_Torque_Multiplier,
                              run.heli->max_tail_Rotor_Force, run.heli->sideways_Rotor_Torque_Multiplier};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const std::string key = "Heli_" + p.setting[i].name;
        EXPECT_EQ(p.setting[i].slider->slider_save_name, key);
        EXPECT_TRUE(run.app->Prefs().HasKey(key)) << "stored under the helicopter's key";
        EXPECT_FLOAT_EQ(run.app->Prefs().GetFloat(key), p.setting[i].slider->actual_level);
        // The tolerance scales with the value, because the four range from 0.004 to 3 and one
        // fixed margin would be too wide for the smallest.
        EXPECT_NEAR(applied[i], authored[i], authored[i] * 1e-4f) << "the scene levels give the shipped values";
    }
    // The player moves the tail rotor slider: min + maxVar x level from the next frame.
    p.setting[2].slider->SetSliderPos(0.9f);
    run.app->RunFrames(1);
    // The range starts at 0.2 and spans 1.0, so level 0.9 gives a force of 1.1.
    EXPECT_NEAR(run.heli->max_tail_Rotor_Force, 0.2f + 1.0f * 0.9f, 1e-4f);
    // The next flight (same preference store) loads the stored level.
    p.setting[2].slider->actual_level = 0.5f;
    // The 0.5 was set directly on the slider and not stored, so getting 0.9 back shows that the
    // level was read from the prefs.
    p.HeliValueSetup();
    EXPECT_FLOAT_EQ(p.setting[2].slider->actual_level, 0.9f);
}

TEST(SettingsAdvancedController, AFastRestartsNewHelicopterTakesTheLevels) {
    AdvancedRun run;
    ASSERT_NO_FATAL_FAILURE(run.Ready());
    SettingsAdvancedController& p = *run.panel;
    // The level is stored and also stays on the slider, so it is there for the helicopter created
    // by the restart.
    p.setting[2].slider->SetSliderPos(0.9f);
    run.sc->FastRestart();
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.app->LogCount("FastRestart() SceneController --- THE END") > 0; }, 600, "the restart"));
    run.app->RunFrames(2);
    // The restart creates a new helicopter, so it is looked up again and must also be the one the
    // panel now drives. Its force is 0.2 + 0.9 = 1.1.
    auto* heli = run.app->FindObjectOfType<HeliController2>();
    ASSERT_NE(heli, nullptr);
    EXPECT_EQ(p.heliController.Get(), heli);
    EXPECT_NEAR(heli->max_tail_Rotor_Force, 1.1f, 1e-4f);
}

TEST(SettingsAdvancedController, AStoredLevelBeyondTheEndsReachesTheHelicopterAtTheEnd) {
    // Levels are held at the nearer end: 5 becomes 1 and gives 1.2, while -2 becomes 0 and gives
    // 0.2. A negative level is not replaced by one half here, unlike in the plain slider's own
    // set-up.
    struct Case { float stored; float level; } cases[] = {{5.0f, 1.0f}, {-2.0f, 0.0f}};
    for (auto c : cases) {
        SCOPED_TRACE(c.stored);
        AdvancedRun run;
        ASSERT_NO_FATAL_FAILURE(run.Ready());
        SettingsAdvancedController& p = *run.panel;
        // Written after Ready(), because the first set-up stores the scene's levels itself; the
        // set-up is then repeated by hand to load this one.
        run.app->Prefs().SetFloat("Heli_" + p.setting[2].name, c.stored);
        p.HeliValueSetup();
        run.app->RunFrames(1);
        EXPECT_FLOAT_EQ(p.setting[2].slider->actual_level, c.level);
        EXPECT_NEAR(run.heli->max_tail_Rotor_Force, 0.2f + c.level, 1e-4f);
    }
}

TEST(SettingsAdvancedController, AParameterNotOfferedHidesItsAreaAndKeepsItsValue) {
    AdvancedRun run;
    ASSERT_NO_FATAL_FAILURE(run.Ready());
    SettingsAdvancedController& p = *run.panel;
    run.heli->max_tail_Rotor_Force_settings.active = false;
    // Differs from the 0.6 the slider gave at the start, so any further write by the panel would
    // show.
    run.heli->max_tail_Rotor_Force = 0.77f;
    p.HeliValueSetup();
    // Two frames give the per-frame work the chance to overwrite the value, which it must not do
    // for a parameter that is not offered.
    run.app->RunFrames(2);
    EXPECT_FALSE(p.setting[2].obj->ActiveSelf());
    EXPECT_TRUE(p.setting[0].obj->ActiveSelf() && p.setting[1].obj->ActiveSelf() && p.setting[3].obj->ActiveSelf());
    EXPECT_FLOAT_EQ(run.heli->max_tail_Rotor_Force, 0.77f);
    // The defaults action sets only the offered sliders.
    p.setting[2].slider->actual_level = 0.1f;
    p.HeliValueDefault();
    EXPECT_FLOAT_EQ(p.setting[2].slider->actual_level, 0.1f);
    EXPECT_FLOAT_EQ(p.setting[0].slider->actual_level, run.heli->pitchTurnStabylizer_settings.default_norm);
}

TEST(SettingsAdvancedController, AHelicopterThatCannotBeSetUpShowsTheMessageAndIsNeverChanged) {
    AdvancedRun run;
    // Uses Start() and not Ready(), as canSetup must be false before the set-up that is being
    // tested runs.
    ASSERT_NO_FATAL_FAILURE(run.Start(kHeli, false));
    run.heli->canSetup = false;
    run.heli->max_tail_Rotor_Force = 0.77f;
    auto* panel = run.app->FindObjectOfType<SettingsAdvancedController>();
    ASSERT_NE(panel, nullptr);
    // Cleared so that the wait below sees the end of the set-up started here and not that of an
    // earlier one.
    panel->main_setup_done = false;
    panel->StartCoroutine(panel->Setup());
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return panel->main_setup_done; }, 10, "the set-up"));
    EXPECT_TRUE(panel->cantSetup);
    // Index 4 is the advanced set-up window. It still opens for such a helicopter, but shows the
    // message.
    GuiController::Instance()->MoveWindow(4, false, 0);
    run.app->RunFrames(5);
    ASSERT_TRUE(panel->message_displayer);
    EXPECT_TRUE(panel->message_displayer->GetGameObject().ActiveSelf());
    EXPECT_NE(panel->message_displayer->text.find("NO ADVANCED SETUP"), std::string::npos);
    // Five frames with the window open have passed and the force is still the one set by hand.
    EXPECT_FLOAT_EQ(run.heli->max_tail_Rotor_Force, 0.77f);
}

}  // namespace
}  // namespace pw
