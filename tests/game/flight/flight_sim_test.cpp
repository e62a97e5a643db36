// The stand-alone arcade flight script: the throttle's thrust target, the nose-drop rule, the
// shared speed values, and the shipped arcade jet flown from the named axes on the keyboard.
#include <gtest/gtest.h>

#include "engine/core/resources.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/physics/rigidbody.h"
#include "game/flight/flight_sim.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/game_test_app.h"
#include "game/menu/scene_controller_menu.h"

namespace pw {
namespace {

// Checks the flight script at two levels. The first tests call FlightSim's rules directly on bare
// objects, with the speed values written by hand into its static fields. The later ones fly the
// jet inside a running game app: keys set on the input system drive it over simulated seconds, and
// the results are read from the script, its rigidbody and its transform. Because the speed values
// are static, they outlive any one FlightSim, so a test that writes them has to put them back.
TEST(FlightSim, TheThrottleAxisSetsTheThrustTarget) {
    FlightSim f;
    struct Case {
        // With the default speedConst the targets fit 1 - axis, so the axis runs backwards: -1 is
        // full thrust (2), 0 is half (1) and +1 is none.
        float axis, target;
    } cases[] = {{1, 0}, {-1, 2}, {0, 1}, {0.5f, 0.5f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(f.TargetThrust(c.axis), c.target) << c.axis;
    // A smaller speedConst raises the target: at 25 full throttle asks for 4 instead of 2.
    f.speedConst = 25;
    EXPECT_FLOAT_EQ(f.TargetThrust(-1), 4);
}

TEST(FlightSim, TheNoseDropsAtAQuarterOfTheSpeedScaleAndTheSpeedValuesAreShared) {
    FlightSim a, b;
    FlightSim::trueDrag = 0;
    FlightSim::afterburnerConst = 0;
    struct Case {
        int speed;
        float drag, burner;
        // The rows fit speed - drag + burner <= 25. 30 - 5 = 25 still drops, since the limit
        // itself counts, while 24 + 1.5 = 25.5 does not.
        bool drops;
    } cases[] = {{25, 0, 0, true}, {26, 0, 0, false}, {30, 5, 0, true}, {24, 0, 1.5f, false}, {0, 0, 0, true}};
    for (const Case& c : cases) {
        FlightSim::trueSpeed = c.speed;
        FlightSim::trueDrag = c.drag;
        FlightSim::afterburnerConst = c.burner;
        EXPECT_EQ(a.NoseDrops(), c.drops) << c.speed;
        EXPECT_EQ(b.NoseDrops(), c.drops) << "a second instance reads the same values";
    }
    // The statics stay behind when a and b are gone, so zeros are left for whichever test runs
    // next in this process.
    FlightSim::trueSpeed = 0;
    FlightSim::trueDrag = 0;
    FlightSim::afterburnerConst = 0;
}

TEST(FlightSim, TheShippedArcadeJetFliesFromTheKeyboardAxes) {
    auto app = MakeGameApp();
    auto* original = dynamic_cast<GameObject*>(app->GetResources().Load("Vehicles/ArcadeJet"));
    ASSERT_NE(original, nullptr);
    GameObject* jet = app->Instantiate(*original, Vector3{0, 50, 0}, Quaternion::Identity());
    ASSERT_NE(jet, nullptr);
    auto* sim = jet->GetComponent<FlightSim>();
    ASSERT_TRUE(sim && sim->flyer && sim->flyerRigidbody);
    auto* input = app->GetSystem<InputSystem>();
    app->RunFrames(2);
    EXPECT_EQ(app->ErrorCount(), 0);
    // Full throttle (w held): the thrust climbs to 2, the jet moves forward fast and its drag
    // (its lift) rises above the script's gravity.
    input->SetKey("w", true);
    app->RunFor(1.0);
    // The key is up for the next three seconds, yet the thrust must still be above 1.5 afterwards:
    // letting go of w does not close the throttle.
    input->SetKey("w", false);
    app->RunFor(3.0);
    EXPECT_GT(sim->trueThrust, 1.5f);
    EXPECT_GT(FlightSim::trueSpeed, 75);
    Vector3 at = jet->GetTransform().Position();
    EXPECT_GT(at.z, 50.0f) << "it flew forward";
    EXPECT_GT(jet->GetComponent<Rigidbody>()->drag, sim->gravityConst);
    // Pitch up (the up arrow): the nose rises.
    input->SetKey("up", true);
    app->RunFor(0.5);
    input->SetKey("up", false);
    // Forward is a unit vector, so its y is the sine of the climb angle; 0.1 is a little under 6
    // degrees.
    EXPECT_GT(jet->GetTransform().Forward().y, 0.1f);
}

TEST(FlightSim, TheArcadeJetIsAFreeFlightChoiceOnTheAirfield) {
    auto app = MakeGameApp();
    ASSERT_TRUE(app->LoadSceneNow("MainMenu"));
    app->RunFrames(2);
    auto* menu = app->FindObjectOfType<SceneController_menu>();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->StartGame(GameChoice{0, 0, 0, 9, false}));
    ASSERT_TRUE(app->RunUntilOrFail([&] { return app->ActiveSceneName() == "Airfield"; }, 600, "the game scene"));
    app->RunFrames(1);
    auto* sc = app->FindObjectOfType<SceneController_game>();
    ASSERT_NE(sc, nullptr);
    // The start hold may be released once the vehicle is ready and start0 is set; start2 then
    // marks the end of the countdown, and the keys are pressed after that.
    ASSERT_TRUE(app->RunUntilOrFail([&] { return sc->vehicle_ready && sc->start0; }, 600, "the jet's set-up"));
    sc->ReleaseStartHold();
    ASSERT_TRUE(app->RunUntilOrFail([&] { return sc->start2; }, 60 * 10, "the countdown"));
    auto* sim = app->FindObjectOfType<FlightSim>();
    ASSERT_NE(sim, nullptr);
    // Taken after the countdown, so the distance below covers just the two seconds under throttle.
    Vector3 from = sim->GetTransform().Position();
    app->GetSystem<InputSystem>()->SetKey("w", true);
    app->RunFor(2.0);
    EXPECT_GT(Vector3::Distance(sim->GetTransform().Position(), from), 20.0f);
    EXPECT_EQ(app->ErrorCount(), 0);
}

}  // namespace
}  // namespace pw
