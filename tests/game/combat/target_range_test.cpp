// The target range from the boot scene, flown on the desktop's keys by the input script of
// target_range_script.h: in an App of the tests, where the record hits of the gun's ray shots are
// counted on the shipped practice boards, and through the executable in a debug build, where the
// log shows the take-off, the aim on a board and the amount hit of the bomb's blast on one.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "combat_run.h"
#include "game/menu_taps.h"
#include "engine/input/input_script.h"
#include "engine/input/input_system.h"
#include "target_range_script.h"
#include "support/text_file.h"

namespace pw {
namespace {

constexpr const char* kBoards[] = {"TargetBoard1", "TargetBoard2", "LockableBoard"};

// The boot road up to the game scene's arrival, as the executable takes it: the menu opens, the
// player taps through its panels to the combat flight and the vehicle, and the Airfield comes.
struct RangeRun {
    std::unique_ptr<TestApp> app = MakeGameApp(1920, 1080);
    double menuTap = 0, airfield = 0;
    double Now() { return app->GetTime().realtimeSinceStartup; }
    // The taps through the menu's panels to the combat flight and the vehicle.
    std::string MenuScript(int vehicle) const {
        return menu_taps::Script(menuTap, menu_taps::To(2, vehicle == TargetRange::kCubBomber ? 1 : 0));
    }

    void Start(int vehicle) {
        ASSERT_TRUE(app->LoadSceneNow("Boot"));
        ASSERT_TRUE(app->RunUntilOrFail([&] { return app->ActiveSceneName() == "MainMenu"; }, 60 * 20, "the menu"));
        menuTap = Now();
        std::vector<std::string> errors;
        app->GetSystem<InputSystem>()->PlayScript(InputScript::Parse(MenuScript(vehicle), errors));
        ASSERT_TRUE(errors.empty()) << errors.front();
        ASSERT_TRUE(app->RunUntilOrFail([&] { return app->ActiveSceneName() == "Airfield"; }, 60 * 20, "the Airfield"));
        airfield = Now();
    }
    // Flies the rest of the script; the practice boards count the record hits that reach them.
    void Fly(int vehicle) {
        std::vector<std::string> errors;
        app->GetSystem<InputSystem>()->PlayScript(
            InputScript::Parse(TargetRange::Script(-1, airfield, TargetRange::FlightOf(vehicle)), errors));
        ASSERT_TRUE(errors.empty()) << errors.front();
        for (const char* name : kBoards) {
            GameObject* board = app->Find(name);
            ASSERT_NE(board, nullptr) << name;
            board->AddComponent<HitProbe>();
        }
        app->RunFor(TargetRange::FlightOf(vehicle).end - (Now() - airfield));
    }
    // The whole road and flight; the plane has taken off once.
    void StartAndFly(int vehicle) {
        ASSERT_NO_FATAL_FAILURE(Start(vehicle));
        ASSERT_NO_FATAL_FAILURE(Fly(vehicle));
        wc = app->FindObjectOfType<WeaponController>();
        ASSERT_NE(wc, nullptr);
        EXPECT_EQ(app->LogCount("Airstrip : Runway09 >>>>> PLANE TOOK OFF <<<<<<"), 1);
    }
    int Records(const char* board) { return app->Find(board)->GetComponent<HitProbe>()->records; }
    WeaponController* wc = nullptr;
};

TEST(TargetRange, TheGunCubTakesOffAndItsRayShotsStrikeAPracticeBoardWithRecordHits) {
    RangeRun r;
    ASSERT_NO_FATAL_FAILURE(r.StartAndFly(TargetRange::kCubGun));
    WeaponController* wc = r.wc;
    EXPECT_FALSE(wc->crashed) << "it climbs out over the range";
    const Weapon& gun = wc->weapons.at(0);
    EXPECT_LT(gun.bullets, gun.max_bullets);
    HitProbe& board = *r.app->Find("TargetBoard1")->GetComponent<HitProbe>();
    EXPECT_GE(board.records, 6) << "bursts of the glide on the first board";
    EXPECT_FLOAT_EQ(board.last.damage, gun.damage);
    EXPECT_EQ(board.last.player_id, wc->player_index);
    EXPECT_LT((board.last.hit_point - board.GetTransform().Position()).Magnitude(), 6.f) << "on the board";
    EXPECT_GT(board.at - r.airfield, 9.0) << "after the take-off";
    EXPECT_EQ(r.Records("LockableBoard"), 0);
    EXPECT_EQ(r.app->ErrorCount(), 0);
}

TEST(TargetRange, TheBomberDropsABombWhoseBlastHitsAPracticeBoardWithItsAmount) {
    RangeRun r;
    ASSERT_NO_FATAL_FAILURE(r.StartAndFly(TargetRange::kCubBomber));
    WeaponController* wc = r.wc;
    EXPECT_GE(r.app->LogCount("DebugWeaponCollider.Hit(dmg = 50)"), 1) << "the blast beside a board";
    EXPECT_FALSE(wc->crashed) << "it climbs out of the blast";
    EXPECT_EQ(wc->weapons.at(0).bullets, 1) << "the next bomb hangs";
    for (const char* name : kBoards) EXPECT_EQ(r.Records(name), 0) << name << ": a blast hits with an amount";
    EXPECT_EQ(r.app->ErrorCount(), 0);
}

#ifdef PROPWASH_EXE
// Whether the log holds each step in order; `missing` names the first one it lacks.
bool InOrder(const std::string& log, const std::vector<std::string>& steps, std::string& missing) {
    size_t at = 0;
    for (const std::string& step : steps) {
        size_t found = log.find(step, at);
        if (found == std::string::npos) {
            missing = step;
            return false;
        }
        at = found + step.size();
    }
    return true;
}

TEST(TargetRangeExecutable, InADebugBuildTheGunAimsAtAPracticeBoardAndTheBombsBlastHitsOne) {
    struct Case {
        int vehicle;
        std::vector<std::string> steps;
    } cases[] = {
        {TargetRange::kCubGun,
         {"PlaneSmoother  WeaponSetup", "Airstrip : Runway09 >>>>> PLANE TOOK OFF <<<<<<",
          "WeaponController: aim on TargetBoard1", "propwash: run ended after "}},
        {TargetRange::kCubBomber,
         {"PlaneSmoother  WeaponSetup", "Airstrip : Runway09 >>>>> PLANE TOOK OFF <<<<<<", "WeaponController.FireBomb()",
          "DebugWeaponCollider.Hit(dmg = 50)", "WeaponController.LoadBomb()  ------ step 2 ----- ",
          "propwash: run ended after "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vehicle);
        RangeRun road;
        ASSERT_NO_FATAL_FAILURE(road.Start(c.vehicle));
        const std::string dir = testing::TempDir() + "/target_range_" + std::to_string(c.vehicle);
        std::system(("rm -rf " + dir + " && mkdir -p " + dir).c_str());
        const std::string prefsPath = dir + "/prefs.db", log = dir + "/log.txt";
        const RangeFlight flight = TargetRange::FlightOf(c.vehicle);
        std::ofstream(dir + "/range.txt") << road.MenuScript(c.vehicle) + TargetRange::Script(-1, road.airfield, flight);
        const std::string cmd = "env ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy " + std::string(PROPWASH_EXE) +
                                " --headless --debug-build --input " + dir + "/range.txt --seconds " +
                                std::to_string(road.airfield + flight.end) + " --prefs " + prefsPath + " --log " + log +
                                " >/dev/null 2>&1";
        int status = std::system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        const std::string text = ReadTextFile(log);
        std::string missing;
        EXPECT_TRUE(InOrder(text, c.steps, missing)) << "missing, or out of order: " << missing << "\n" << text;
        EXPECT_EQ(text.find("[error]"), std::string::npos) << text;
    }
}
#endif

}  // namespace
}  // namespace pw
