// The shipped Airfield's wind field and decoration, in the real scene loop with the Cub.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/projector.h"
#include "game/flight/airfield_run.h"
#include "game/world/fan_controller.h"
#include "game/world/fan_wind_trigger.h"
#include "game/world/fans_handler.h"
#include "game/world/sky_follower.h"
#include "game/world/water_filter_controller.h"

namespace pw {
namespace {

// Gives null when the path finds no object or the object has no FanController, so callers assert
// the result before using it.
FanController* FanNamed(TestApp& app, const char* path) {
    GameObject* g = app.Find(path);
    return g ? g->GetComponent<FanController>() : nullptr;
}

// Sets the plane's body down at `at` at rest, throttle closed.
void PutPlane(AirfieldRun& run, Vector3 at) {
    Rigidbody* rb = run.plane->GetComponent<Rigidbody>();
    // A fatal assertion leaves only this function; a caller that must stop as well wraps the call
    // in ASSERT_NO_FATAL_FAILURE.
    ASSERT_NE(rb, nullptr);
    run.input->thrust_input = 0;
    rb->SetPosition(at);
    // Both velocities are cleared after the move, so the flight before it adds nothing to a drift
    // measured from here.
    rb->SetVelocity({0, 0, 0});
    rb->SetAngularVelocity({0, 0, 0});
}

// One run passes through the scene in order: idle fans, take-off, arrival in the area, then 1200
// frames of motion. The sky, water and hay bale checks come last because they need that time to
// have passed.
TEST(AirfieldWorld, TheFansRunOnceTheAircraftArrivesAndTheWorldMoves) {
    AirfieldRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    TestApp& app = *run.app;
    FanController* fan1 = FanNamed(app, "World/WindField/Fans/Fan1");
    FanController* fan2 = FanNamed(app, "World/WindField/Fans/Fan2");
    ASSERT_NE(fan1, nullptr);
    ASSERT_NE(fan2, nullptr);
    ASSERT_NE(run.sc->fansHandler.Get(), nullptr);
    EXPECT_EQ(run.sc->fansHandler->fans.size(), 2u);
    app.RunFor(2.0);
    EXPECT_FALSE(fan1->ms) << "off until the aircraft enters the wind field's area";
    EXPECT_FALSE(fan1->AreaActive());
    ASSERT_NO_FATAL_FAILURE(TakesOff(run));
    GameObject* field = app.Find("World/WindField");
    ASSERT_NE(field, nullptr);
    ASSERT_NO_FATAL_FAILURE(PutPlane(run, field->GetTransform().Position() + Vector3{-20, 20, 0}));
    ASSERT_TRUE(app.RunUntilOrFail([&] { return fan1->ms && fan2->ms; }, 60, "the fans switched on by the area"));
    EXPECT_TRUE(fan1->AreaActive());

    Transform* head2 = fan2->topPart.Get();
    GameObject* rotorObj = app.Find("World/WindField/Windmill/Tower/Rotor");
    ASSERT_NE(head2, nullptr);
    ASSERT_NE(rotorObj, nullptr);
    Transform* rotor = &rotorObj->GetTransform();
    float rotorStart = rotor->LocalEulerAngles().z;
    int reversals = 0;
    float last = fan2->rotationSpeed;
    float rotorTurned = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        app.RunFrames(1);
        // Frame 59 is the sixtieth, so this is the turn over 60 frames. At 45 degrees per 60
        // frames the whole loop makes 900, more than two full turns, which an angle read at the
        // end could not show.
        if (frame == 59) rotorTurned = rotor->LocalEulerAngles().z - rotorStart;
        float y = head2->LocalEulerAngles().y;
        // Euler angles are read here as 0 to 360, so 350 is taken as -10 before its size is
        // compared with the limit.
        ASSERT_LT(std::fabs(y > 180 ? y - 360 : y), 55.0f) << "frame " << frame;
        // A change of sign in the speed marks the head turning back, so two of them mean it has
        // swung both ways.
        if ((fan2->rotationSpeed > 0) != (last > 0)) ++reversals;
        last = fan2->rotationSpeed;
    }
    EXPECT_GE(reversals, 2) << "the head swings between its limits";
    // Adding 360 before fmod repairs a reading that passed zero: from 340 to 25 the difference is
    // -315, which becomes 45.
    EXPECT_NEAR(std::fmod(rotorTurned + 360.0f, 360.0f), 45, 2) << "the windmill turns at its speed";

    auto* sky = app.FindObjectOfType<SkyFollower>();
    ASSERT_NE(sky, nullptr);
    ASSERT_TRUE(sky->camera_t);
    // The camera moves in the same late pass, so the dome may lag it by that frame's step.
    EXPECT_NEAR(sky->GetTransform().Position().x, sky->camera_t->Position().x, 0.5f);
    EXPECT_NEAR(sky->GetTransform().Position().z, sky->camera_t->Position().z, 0.5f);

    auto* water = app.FindObjectOfType<WaterFilterController>();
    ASSERT_NE(water, nullptr);
    ASSERT_TRUE(water->this_mat);
    Vector2 o = water->this_mat->mainTextureOffset;
    EXPECT_GT(o.x, 0.0f);
    // Wrapped into the range 0 to 1, a slightly negative offset such as -0.1 reads 0.9, hence the
    // test for the upper half.
    EXPECT_GT(o.y, 0.5f) << "a negative scroll wraps from the top";
    EXPECT_LT(o.y, 1.0f);

    GameObject* bale = app.Find("World/WindField/HayBale");
    ASSERT_NE(bale, nullptr);
    EXPECT_EQ(bale->GetComponent<Rigidbody>(), nullptr) << "its body removed after the delay";

    GameObject* shadow = app.Find("World/WindField/Projectors/Fan1Shadow");
    ASSERT_NE(shadow, nullptr);
    ASSERT_NE(shadow->GetComponent<Projector>(), nullptr);
    EXPECT_TRUE(shadow->GetComponent<Projector>()->ignoreLayers.Contains(31)) << "the scene has no Cockpit layer";
    EXPECT_EQ(app.ErrorCount(), 0);
}

// The flying Cub set 5 m in front of the east fan drifts downwind; with the fan stopped it does not.
TEST(AirfieldWorld, AFanPushesThePlaneDownwind) {
    AirfieldRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start());
    TestApp& app = *run.app;
    FanController* fan = FanNamed(app, "World/WindField/Fans/Fan1");
    ASSERT_NE(fan, nullptr);
    ASSERT_NO_FATAL_FAILURE(TakesOff(run));
    Transform* head = fan->topPart.Get();
    ASSERT_NE(head, nullptr);
    // A copy taken before the fan is on, so the spot and the measuring direction are the same for
    // both drifts even if the head turns.
    const Vector3 downwind = head->Forward();
    Rigidbody* rb = run.plane->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);

    const Vector3 spot = head->Position() + downwind * 5.0f;
    // Puts the plane back on the spot, runs 30 frames and returns the distance moved along the
    // wind. The dot product drops sideways motion: 3 along and 4 across gives 3.
    auto drift = [&] {
        PutPlane(run, spot);
        app.RunFrames(30);
        return Vector3::Dot(rb->Position() - spot, downwind);
    };
    // This first placement only brings the plane into the area to start the fan; each drift begins
    // from a new placement.
    PutPlane(run, spot);
    ASSERT_TRUE(app.RunUntilOrFail([&] { return fan->ms; }, 10, "the fan switched on by the area"));
    float pushed = drift();
    fan->SendMessage("SimpleDisable");
    ASSERT_FALSE(fan->ms);
    float still = drift();
    EXPECT_GT(pushed, 1.0f);
    EXPECT_LT(std::fabs(still), 0.5f);
    // The two limits above would still accept 1.1 against 0.4; this one asks for a gap of more
    // than 1 between the runs.
    EXPECT_GT(pushed, still + 1.0f);
}

}  // namespace
}  // namespace pw
