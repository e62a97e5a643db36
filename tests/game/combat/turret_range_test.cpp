// The shipped combat map (TurretRange) in the combat flight mode, started through the menu with
// the ray-shot gun Cub: its content loads cleanly, the plane combat mode sets up its track, the
// turrets get the player's aircraft, and a test pilot flies the Cub off the runway while its
// gunner holds the gun on the turret on the tower: the turret dies, reports and falls off.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "combat_run.h"
#include "engine/physics/rigidbody.h"
#include "engine/prefs/preference_store.h"
#include "game/combat/turret_controller.h"
#include "game/combat/usb_turret_controller.h"
#include "game/combat/zeppelin_controller.h"
#include "game/controls/input_controller.h"
#include "game/flight/plane_controller.h"
#include "game/modes/combat_mode_controller.h"
#include "game/modes/combat_mode_controller_plane.h"

namespace pw {
namespace {

constexpr int kRangeScenario = 2;   // the catalogue's third scenario, its one mode: combat flight

struct RangeRun : CombatRun {
    TurretController* towerTurret = nullptr;
    PlaneController* plane = nullptr;
    InputController* input = nullptr;

    void StartRange() {
        ASSERT_NO_FATAL_FAILURE(Start(kCubGun, kRangeScenario, 0, "TurretRange"));
        plane = app->FindObjectOfType<PlaneController>();
        ASSERT_NE(plane, nullptr);
        input = sc->GetInputController();
        ASSERT_NE(input, nullptr);
        input->control_mode = 5;   // the test pilot writes the control values
        GameObject* t = app->Find("Combat/TurretTower/GunTurret");
        ASSERT_NE(t, nullptr);
        towerTurret = t->GetComponent<TurretController>();
        ASSERT_NE(towerTurret, nullptr);
    }
};

TEST(TurretRange, ThePlaneCombatModeNumbersItsTrackAndGivesTheTurretsThePlayersAircraft) {
    RangeRun run;
    ASSERT_NO_FATAL_FAILURE(run.StartRange());
    auto* mode = run.app->FindObjectOfType<CombatModeController_plane>();
    ASSERT_NE(mode, nullptr);
    // The numbered ones: the board and the spawned airship (the tanks keep the ids of their data).
    EXPECT_EQ(mode->targets_count, 2);
    EXPECT_EQ(run.app->FindObjectsOfType<ZeppelinController>().size(), 1u);
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.towerTurret->target.Get() == &run.plane->GetTransform(); }, 60,
                                        "the turret's target"));
    auto* field = run.app->Find("Combat/FieldTurret")->GetComponent<TurretController>();
    EXPECT_EQ(field->target.Get(), &run.plane->GetTransform());
    auto* launcher = run.app->FindObjectOfType<UsbTurretController>();
    ASSERT_NE(launcher, nullptr);
    int loaded = 0;
    for (auto& h : launcher->missiles_comp) loaded += h.loaded && h.obj ? 1 : 0;
    EXPECT_EQ(loaded, 4) << "the mode's default record loaded the rails";
    auto* airship = run.app->FindObjectOfType<ZeppelinController>();
    EXPECT_EQ(airship->main_target.Get(), &run.plane->GetTransform()) << "the spawned airship's turrets too";
    ASSERT_FALSE(airship->turrets.empty());
    EXPECT_EQ(airship->turrets[0]->target.Get(), &run.plane->GetTransform());
}

TEST(TurretRange, TheModesMessagesAndTheMissileWarningShowOnTheHud) {
    RangeRun run;
    ASSERT_NO_FATAL_FAILURE(run.StartRange());
    auto* mode = run.app->FindObjectOfType<CombatModeController_plane>();
    ASSERT_NE(mode, nullptr);
    auto redLine = [&] {
        auto& tm = run.gui->onScreenMessagesRed.textMesh;
        return tm ? tm->text : std::string("<no red line>");
    };
    mode->RamainingTargets(2);
    run.app->RunFrames(1);
    EXPECT_EQ(redLine(), "TARGET DESTROYED \n2 LEFT");
    run.app->RunFor(3.5);
    auto* launcher = run.app->FindObjectOfType<UsbTurretController>();
    ASSERT_TRUE(launcher->missiles_comp.at(0).obj);
    launcher->missiles_comp[0].obj->SendMessage("Fire", &run.plane->GetTransform());
    run.app->RunFrames(1);
    EXPECT_EQ(redLine(), "Missile Warning !! ");
}

TEST(TurretRange, TheGunCubFlownOffTheRunwayShootsTheTowerTurretWhichReportsAndFalls) {
    RangeRun run;
    ASSERT_NO_FATAL_FAILURE(run.StartRange());
    auto* heliMode = run.app->FindObjectOfType<CombatModeController>();
    ASSERT_NE(heliMode, nullptr);
    TurretController& turret = *run.towerTurret;
    Transform& body = run.plane->GetTransform();
    float towerTop = turret.GetTransform().Position().y;
    // The pilot: full throttle, a pull until 8 m up, then level flight; the gunner keeps the gun
    // on the turret's base and holds the trigger once it is within the gun's range.
    run.input->thrust_input = 1;
    run.input->elevator_input = -0.5f;
    bool killed = false;
    for (int i = 0; i < 60 * 40 && !killed; ++i) {
        if (body.Position().y > 8) run.input->elevator_input = 0.1f;
        Vector3 aim = turret.GetTransform().TransformPoint({0, 1, 0});
        run.AimAt(aim);
        run.wc->firing = (aim - run.Gun().Position()).Magnitude() < run.wc->weapons[0].range - 20;
        run.app->RunFrames(1);
        killed = turret.dead;
    }
    ASSERT_TRUE(killed) << "the turret died within 40 s of the take-off";
    EXPECT_GT(run.Clock(), 3.0f) << "it was flown there";
    EXPECT_FALSE(run.plane->grounded);
    EXPECT_EQ(heliMode->score, turret.score) << "the kill reached the combat mode";
    EXPECT_EQ(heliMode->main_targets_killed, 1);
    ASSERT_NE(turret.GetComponent<Rigidbody>(), nullptr);
    run.wc->firing = false;
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return turret.GetTransform().Position().y < towerTop - 3; }, 60 * 5,
                                        "the turret falling off its tower"));
    EXPECT_EQ(run.app->ErrorCount(), 0);
}

#ifdef PROPWASH_EXE
TEST(TurretRange, ThroughTheExecutableTheGunCubFliesTheRangeWithoutAnError) {
    const std::string dir = testing::TempDir() + "/turret_range_exe";
    std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str());
    {
        // A directly started scene takes its mode from the debug carrier's mode key: combat flight.
        PreferenceStore prefs;
        ASSERT_TRUE(prefs.Open(dir + "/prefs.db"));
        prefs.SetInt("debug_gameMode_fix", kCombatMode);
        prefs.Flush();
    }
    std::ofstream(dir + "/range.txt") << "1.5  tap StartButton\n"
                                         "6.5  key down w\n8.0  key up w   # the throttle stays open\n"
                                         "8.5  key down down\n10.5 key up down\n"
                                         "11.0 key down \"left ctrl\"\n16.0 key up \"left ctrl\"\n";
    const std::string cmd = "env ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy " + std::string(PROPWASH_EXE) +
                            " --headless --debug-build --scene TurretRange --input " + dir + "/range.txt --seconds 20" +
                            " --prefs " + dir + "/prefs.db --log " + dir + "/log.txt >/dev/null 2>&1";
    int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(dir + "/log.txt");
    std::string log((std::istreambuf_iterator<char>(in)), {});
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log.find("propwash: started in scene 'TurretRange'"), std::string::npos);
    EXPECT_NE(log.find("chosen game mode 2"), std::string::npos) << "the combat flight mode";
    EXPECT_EQ(log.find("[error]"), std::string::npos) << log.substr(0, 4000);
}
#endif

}  // namespace
}  // namespace pw
