// The helicopter on the shipped Airfield: impacts, touch-down on its landing gear, the pads'
// charge and repair, weapon hits and the crash; the start positions and the fast restart.
#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/flight/start_positions_controller_heli.h"
#include "game/flight/heli_run.h"

namespace pw {
namespace {

// Takes a helicopter through contact with the world: impacts and hits lower its life, a life of 0
// leads to one crash, and a pad landing charges and repairs it. Some tests hand it a made-up
// Collision or a "Hit" message to get exact numbers; others let it fall or settle and wait for a
// state with a frame limit. A mode probe counts the landings and crashes the game mode is told of.
// The last tests check where the scene hub places the helicopter at the start and after a fast
// restart.
Collision Impact(float speed) {
    Collision c;
    c.relativeVelocity = {0, -speed, 0};
    return c;
}

TEST(HeliLanding, AnImpactAboveOneMetreASecondDealsItsSpeedAsDamageOnceStarted) {
    // The loss is the full speed, not the part above 1: 1.5 costs 1.5. A speed of exactly 1 costs
    // nothing, and before the start even 6 is ignored.
    struct Case { float speed; bool started; float lost; } cases[] = {{1.0f, true, 0}, {1.5f, true, 1.5f}, {6, true, 6}, {6, false, 0}};
    HeliRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(kHeli));
    for (auto c : cases) {
        SCOPED_TRACE(c.speed);
        // Refilled for each row, so the losses do not add up.
        run.heli->life = 50;
        run.heli->started = c.started;
        run.heli->OnCollisionEnter(Impact(c.speed));
        EXPECT_FLOAT_EQ(run.heli->life, 50 - c.lost);
    }
    // The last row left started false, and with that the impact below would be ignored.
    run.heli->started = true;
    run.heli->life = 3;
    run.heli->OnCollisionEnter(Impact(3));
    EXPECT_TRUE(run.heli->destroyed) << "an impact to 0 crashes at once";
}

TEST(HeliLanding, AFallOntoTheGroundThatTakesTheLastLifeCrashesInTheContactAndTheRotorsFlyOff) {
    HeliRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(kHeli));
    HeliModeProbe& mode = run.ModeProbe();
    run.heli->life = 5;
    // From 30 m the fall ends at roughly 24 m/s, far more than the 5 of life left, so the first
    // ground contact is enough.
    run.Lift(30);
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.heli->destroyed; }, 60 * 5, "the crash on the ground"));
    EXPECT_EQ(mode.crashes, 1);
    run.app->RunFrames(60);
    ASSERT_TRUE(run.heli->mainRotorMesh);
    Rigidbody* rotor = run.heli->mainRotorMesh->GetComponent<Rigidbody>();
    ASSERT_NE(rotor, nullptr);
    // A rotor thrown off with a broken velocity would show up as a position that is not finite;
    // the height check then covers one that fell through the ground.
    EXPECT_TRUE(run.heli->mainRotorMesh->GetTransform().Position().IsFinite());
    EXPECT_GT(run.heli->mainRotorMesh->GetTransform().Position().y, -1.0f) << "it lies on the ground, not under it";
}

// Puts the helicopter just above a pad of the Airfield, at rest.
void OverPad(HeliRun& run, const char* pad) {
    GameObject* p = run.app->Find(std::string("World/HeliPads/") + pad);
    // This ASSERT leaves just this helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to
    // stop as well.
    ASSERT_NE(p, nullptr);
    run.rb->SetPosition(p->GetTransform().Position() + Vector3{0, 0.3f, 0});
    // Takes away the climb and spin of the take-off, so the helicopter drops straight onto the pad
    // from 0.3 m.
    run.rb->SetVelocity({});
    run.rb->SetAngularVelocity({});
}

TEST(HeliLanding, APadLandingChargesAndRepairsAndTellsTheModeEachTimeAfterATakeOff) {
    HeliRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(kHeli));
    run.app->GetLog().SetDebugBuild(true);
    HeliModeProbe& mode = run.ModeProbe();
    EXPECT_TRUE(run.heli->landed) << "standing on the grass";
    EXPECT_EQ(mode.landed, 0) << "the grass is not a pad";

    for (int landing = 1; landing <= 2; ++landing) {
        SCOPED_TRACE(landing);
        // It has to leave the ground first: landed is still true from the grass or from the
        // previous pass, and the wait for the landing would end at once.
        run.input->thrust_input = 1;
        ASSERT_TRUE(run.app->RunUntilOrFail([&] { return !run.heli->landed; }, 60, "the take-off"));
        run.app->RunFrames(30);
        EXPECT_EQ(run.heli->batteryCharge, 0);
        ASSERT_NO_FATAL_FAILURE(OverPad(run, "HeliPad1"));
        run.input->thrust_input = 0;
        ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.heli->landed; }, 120, "the pad landing"));
        // The count equals the number of passes, so the mode hears of a landing once per take-off
        // and not once per step on the pad.
        EXPECT_EQ(mode.landed, landing);
        EXPECT_EQ(run.app->LogCount("PAD LANDING"), landing);
    }
    // 24 units a second of charge and of repair; without a battery drain nothing caps it.
    run.heli->battery_cons = false;
    // One second adds 24 to both values: the battery goes from 10 below full to 14 above, the life
    // from 40 to 64. A tolerance of 1 is about two and a half frames of charge.
    run.heli->battery = run.heli->batteryFull - 10;
    run.heli->life = 40;
    run.app->RunFrames(60);
    EXPECT_NEAR(run.heli->battery, run.heli->batteryFull + 14, 1.0f) << "past full, as designed";
    EXPECT_NEAR(run.heli->life, 64, 1.0f);
    // The hub keeps its own copy of the life, which has to follow the repair.
    EXPECT_NEAR(run.sc->playerInfo.life, run.heli->life, 1e-3f);
}

TEST(HeliLanding, OnAPadAThrustOfPointThreeFiveOrMoreDoesNotLandAndLessLandsNextStep) {
    HeliRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(kHeli));
    run.input->thrust_input = 1;
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return !run.heli->landed; }, 60, "the take-off"));
    ASSERT_NO_FATAL_FAILURE(OverPad(run, "HeliPad2"));
    run.input->thrust_input = 0.4f;  // less than its weight: it sits on the pad
    run.app->RunFrames(60);
    // Touching the pad is not enough: at a thrust of 0.4 the helicopter rests there without
    // counting as landed, so nothing charges.
    EXPECT_FALSE(run.heli->landed);
    EXPECT_EQ(run.heli->batteryCharge, 0);
    run.input->thrust_input = 0.1f;
    // Nothing moves between the two checks; dropping the thrust to 0.1 alone turns the standing
    // contact into a landing.
    run.app->RunFrames(2);
    EXPECT_TRUE(run.heli->landed);
    EXPECT_EQ(run.heli->batteryCharge, 6);
}

// Between the dead zone's edge and the landing thrust a vehicle on its pad stays landed: it does
// not take off each frame and land again each step.
TEST(HeliLanding, OnAPadAThrustBelowTheLandingThrustKeepsItLandedOnce) {
    HeliRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(kHeli));
    run.app->GetLog().SetDebugBuild(true);
    HeliModeProbe& mode = run.ModeProbe();
    run.input->thrust_input = 1;
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return !run.heli->landed; }, 60, "the take-off"));
    ASSERT_NO_FATAL_FAILURE(OverPad(run, "HeliPad1"));
    // Lies above the dead zone's 0.15, where the blades turn, and below the 0.35 from which a pad
    // contact no longer lands.
    run.input->thrust_input = 0.25f;
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.heli->landed; }, 120, "the pad landing"));
    run.app->RunFrames(60);
    EXPECT_TRUE(run.heli->landed);
    EXPECT_EQ(mode.landed, 1);
    EXPECT_EQ(run.app->LogCount("PAD LANDING"), 1);
    EXPECT_EQ(run.app->LogCount("TAKE OFF!!!"), 1) << "only the take-off from the grass";
}

TEST(HeliLanding, AHitToZeroCrashesAfterATenthAndTheCrashRunsItsTimelineOnce) {
    HeliRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(kHeli));
    HeliModeProbe& mode = run.ModeProbe();
    // Fetched before the crash, because the parts are cut loose from the helicopter then and are
    // checked on their own afterwards.
    GameObject* rotor = run.heli->mainRotorMesh.Get();
    GameObject* tail = run.heli->secRotorMesh.Get();
    ASSERT_TRUE(rotor && tail);
    // Damage equal to the life brings it to exactly 0. The crash itself follows a tenth of a
    // second later, unlike after an impact.
    run.heli->GetGameObject().SendMessage("Hit", Damage(run.heli->life));
    EXPECT_EQ(run.heli->life, 0);
    EXPECT_FALSE(run.heli->destroyCheck) << "not yet";
    // Three frames are 0.05 s, half of the delay; the ten more allowed below reach past its end.
    run.app->RunFrames(3);
    EXPECT_FALSE(run.heli->destroyCheck) << "within the tenth";
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.heli->destroyed; }, 10, "the crash"));
    run.heli->GetGameObject().SendMessage("Hit", Damage(5.0f));  // a second crash ends at once
    EXPECT_EQ(mode.crashes, 1);
    EXPECT_EQ(run.sc->Messages().back(), "CRASH !!!");
    for (GameObject* part : {rotor, tail}) {
        EXPECT_NE(part->GetComponent<Rigidbody>(), nullptr) << part->name << " flies off on its own body";
        EXPECT_EQ(part->GetTransform().Parent(), nullptr);
    }
    const std::string window = "SceneController_game: end window \"HELICOPTER CRASHED\"";
    // 110 frames are about 1.83 s, just short of the 2 s wait. The next 20 frames take it to about
    // 2.17 s, so the window has to appear between the two.
    run.app->RunFrames(60 + 50);
    EXPECT_EQ(run.app->LogCount(window), 0) << "the end window waits 2 s";
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.app->LogCount(window) == 1; }, 20, "the end window"));
    // The game still runs when the window comes up and is paused shortly after, so the two steps
    // are checked in this order.
    EXPECT_GT(run.app->GetTime().timeScale, 0);
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return run.app->GetTime().timeScale == 0; }, 10, "the pause"));
    EXPECT_EQ(mode.crashes, 1);
    EXPECT_EQ(run.app->LogCount(window), 1);
}

TEST(HeliLanding, FreeFlightStartsTheHelicopterOnTheFirstStartPositionAndOutOfRangeIndicesAreIgnored) {
    HeliRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(kHeli));
    EXPECT_EQ(run.sc->heliScript2.Get(), run.heli) << "registered at set-up";
    EXPECT_EQ(run.sc->v_type, 2);
    GameObject* spot0 = run.app->Find("World/HeliPads/HeliStart0");
    GameObject* spot1 = run.app->Find("World/HeliPads/HeliStart1");
    ASSERT_TRUE(spot0 && spot1);
    // Leaves out the height, since a start position fixes the place on the ground while the
    // helicopter's own height depends on how it rests there.
    auto flat = [](Vector3 v) { return Vector3{v.x, 0, v.z}; };
    EXPECT_LT((flat(run.Position()) - flat(spot0->GetTransform().Position())).Magnitude(), 0.1f);

    GameObject& hub = run.sc->GetGameObject();
    // There are two start positions, 0 and 1, so these are the nearest indices outside on either
    // side. Each one logs the error once, which gives the count of 2 below.
    for (int id : {-1, 2}) {
        SCOPED_TRACE(id);
        Vector3 before = run.Position();
        hub.SendMessage("SetupStartPosition", id, MessageRequire::Required);
        run.app->RunFrames(2);
        EXPECT_LT((run.Position() - before).Magnitude(), 0.05f) << "left where it was";
    }
    EXPECT_EQ(run.app->LogCount("ERROR IN SETTING UP START POSITION !!!   Start position requested not existing !!! "), 2);
    hub.SendMessage("SetupStartPosition", 1, MessageRequire::Required);
    run.app->RunFrames(2);
    EXPECT_LT((flat(run.Position()) - flat(spot1->GetTransform().Position())).Magnitude(), 0.1f);
}

TEST(HeliLanding, AFastRestartWithTheHelicopterCompletesAndPutsTheNewOneOnTheStartPosition) {
    HeliRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(kHeli));
    run.input->thrust_input = 1;
    // A second of full thrust takes it away from its start, so being back there afterwards is the
    // work of the restart.
    run.app->RunFrames(60);
    run.sc->FastRestart();
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return !run.sc->FastRestartRunning(); }, 120, "the fast restart"));
    EXPECT_EQ(run.sc->FastRestartsDone(), 1);
    // The restart makes a new helicopter, so it is fetched again through the hub's reference.
    auto* heli = dynamic_cast<HeliController2*>(run.sc->heliScript2.Get());
    ASSERT_NE(heli, nullptr);
    // Compares addresses only. From here on run.heli stands for the helicopter of before the
    // restart and is not used to reach into it.
    EXPECT_NE(heli, run.heli);
    run.app->RunFrames(30);
    GameObject* spot0 = run.app->Find("World/HeliPads/HeliStart0");
    ASSERT_NE(spot0, nullptr);
    Vector3 d = heli->GetTransform().Position() - spot0->GetTransform().Position();
    EXPECT_LT(Vector3(d.x, 0, d.z).Magnitude(), 0.1f);
}

}  // namespace
}  // namespace pw
