// The cargo bay: doors at two rates that finish a move only together, presses during a move
// ignored, a bay without doors that stays shut, the release that needs open doors, and the shipped
// cargo plane on the Airfield: the C key opens its bay, turbulence starts once both doors are
// open, the space bar drops its crate and the crate falls to the ground.
#include <gtest/gtest.h>

#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/physics/collider.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/physics/rigidbody.h"
#include "game/flight/airfield_run.h"
#include "game/controls/generic_controller.h"
#include "game/flight/cargo_bay.h"
#include "game/modes/cargo_crate_plane.h"

namespace pw {
namespace {

// Compares the door's local rotation with the one Target(p) gives. The dot of two unit quaternions
// is the cosine of half the angle between them, so this limit accepts about 0.16 degrees of error.
// There is no absolute value: the same rotation with its sign flipped gives -1 and counts as not
// there.
bool AtFactor(const CargoDoor& d, float p) {
    return Quaternion::Dot(d.tr->LocalRotation(), d.Target(p)) > 1.0f - 1e-6f;
}

// A bay on its own: two doors swinging about z (the first four times as fast as the second), a
// holder, and a crate it can load.
struct BayRig {
    // The rig owns the app; bay and crate are plain pointers to objects made through it, so they
    // are good only while the rig lives.
    TestApp app;
    CargoBay* bay = nullptr;
    GameObject* crate = nullptr;

    // Passing 0 builds a bay without doors. Speeds and swing directions alternate by index: door 0
    // gets speed 8 and -90 degrees, door 1 gets speed 2 and +90.
    explicit BayRig(int doors = 2) {
        bay = &app.Spawn<CargoBay>("Bay");
        Transform& root = bay->GetTransform();
        root.SetPosition({0, 20, 0});
        const float speeds[] = {8, 2};
        for (int i = 0; i < doors; ++i) {
            GameObject& door = app.CreateObject("Door" + std::to_string(i), &root);
            CargoDoor d;
            d.open_speed = speeds[i % 2];
            d.rotVector = {0, 0, i % 2 ? 90.0f : -90.0f};
            d.tr = &door.GetTransform();
            bay->cargoDoors.push_back(d);
        }
        GameObject& holder = app.CreateObject("Holder", &root);
        bay->cargo_holder = &holder.GetTransform();
        bay->cargo_release_force = {0, -5, 0};
        // The crate as the plane cargo mode's template would make it: kinematic and a trigger.
        crate = &app.CreateObject("CrateTemplate");
        // Far to the side of the bay at x = 0, so the two don't touch before the crate is loaded.
        crate->GetTransform().SetPosition({50, 0, 0});
        auto& rb = crate->AddComponent<Rigidbody>();
        rb.isKinematic = true;
        crate->AddComponent<BoxCollider>().isTrigger = true;
        crate->AddComponent<CargoCratePlane>();
        app.RunFrames(1);
    }
    // Holds the key for one frame and leaves it up for one, so the next Press is a new key-down.
    // Two frames pass in all, and doors under way keep moving through both.
    void Press(const char* key) {
        app.GetSystem<InputSystem>()->SetKey(key, true);
        app.RunFrames(1);
        app.GetSystem<InputSystem>()->SetKey(key, false);
        app.RunFrames(1);
    }
    // Both conditions are needed: a bay that is still opening already has opened == false, so
    // waiting for the shut state on that flag alone could end in the middle of a move. Gives up
    // after 1200 frames.
    bool RunUntilOpened(bool open) {
        return app.RunUntilOrFail([&] { return bay->opened == open && !bay->move; }, 60 * 20, "the doors' move");
    }
};

TEST(CargoBay, TheDoorsMoveAtTheirOwnRatesAndTheBayOpensOnlyWhenBothHaveArrived) {
    BayRig r;
    r.bay->ActivateDoor();
    ASSERT_TRUE(r.bay->move);
    // References into the bay's vector, valid as long as no door is added or removed.
    const CargoDoor& fast = r.bay->cargoDoors[0];
    const CargoDoor& slow = r.bay->cargoDoors[1];
    ASSERT_TRUE(r.app.RunUntilOrFail([&] { return AtFactor(fast, fast.open_pos); }, 60 * 20, "the fast door"));
    // The wait above watches the door's rotation, not the bay's count, so one more frame leaves
    // time for status to take in the arrival.
    r.app.RunFrames(1);
    EXPECT_EQ(r.bay->status, 1);
    EXPECT_FALSE(AtFactor(slow, slow.open_pos));
    EXPECT_FALSE(r.bay->opened) << "one door is not the bay";
    EXPECT_TRUE(r.bay->move);
    ASSERT_TRUE(r.RunUntilOpened(true));
    EXPECT_TRUE(AtFactor(slow, slow.open_pos));
    EXPECT_EQ(r.bay->status, 2);
    // And back: the move toward the shut factor ends the same way.
    r.bay->ActivateDoor();
    ASSERT_TRUE(r.RunUntilOpened(false));
    EXPECT_TRUE(AtFactor(fast, fast.closed_pos));
    EXPECT_TRUE(AtFactor(slow, slow.closed_pos));
}

TEST(CargoBay, APressWhileTheDoorsMoveIsIgnored) {
    struct Case {
        const char* name;
        // Chooses the route of both presses: true goes through the input system and needs a frame
        // to be seen, false sends the message straight to the bay.
        bool key;
    } cases[] = {{"the C key", true}, {"the door button", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BayRig r;
        if (c.key) r.Press("c");
        else r.bay->GetGameObject().SendMessage("ActivateDoor");
        ASSERT_TRUE(r.bay->move);
        const CargoDoor& fast = r.bay->cargoDoors[0];
        ASSERT_TRUE(r.app.RunUntilOrFail([&] { return r.bay->status == 1; }, 60 * 20, "the fast door's arrival"));
        // A second press now would restart the count.
        if (c.key) {
            // Press is not used here because it would run a second frame; this way the state is
            // read one frame after the key goes down.
            r.app.GetSystem<InputSystem>()->SetKey("c", true);
            r.app.RunFrames(1);
            r.app.GetSystem<InputSystem>()->SetKey("c", false);
        } else {
            r.bay->GetGameObject().SendMessage("ActivateDoor");
        }
        EXPECT_EQ(r.bay->status, 1);
        // One flag per door, in the order of cargoDoors. The size is asserted first because the
        // next line indexes into it.
        ASSERT_EQ(r.bay->rot_check.size(), 2u);
        EXPECT_TRUE(r.bay->rot_check[0]);
        EXPECT_TRUE(AtFactor(fast, fast.open_pos));
        ASSERT_TRUE(r.RunUntilOpened(true));
        // The finish flips opened once; a second flip in these frames would put it back to false.
        r.app.RunFrames(30);
        EXPECT_TRUE(r.bay->opened) << "one move, one flip";
    }
}

TEST(CargoBay, ABayWithoutDoorsStartsNoMoveAndStaysShut) {
    // Zero doors is the edge case for counting arrivals: 0 of 0 would pass as finished at once, so
    // no move may start at all, by key or by direct call.
    BayRig r(0);
    r.bay->LoadCargo(r.crate);
    r.Press("c");
    EXPECT_FALSE(r.bay->move);
    r.bay->ActivateDoor();
    EXPECT_FALSE(r.bay->move);
    r.app.RunFrames(60);
    EXPECT_FALSE(r.bay->opened);
    r.Press("space");
    EXPECT_TRUE(r.bay->cargo_loaded) << "a shut bay keeps its crate";
}

TEST(CargoBay, TheReleaseKeepsTheCrateWithTheDoorsShutAndDropsItOnceTheyAreOpen) {
    BayRig r;
    r.bay->LoadCargo(r.crate);
    ASSERT_TRUE(r.bay->cargo_loaded);
    ASSERT_TRUE(r.bay->actual_cargo);
    // The test follows the object the bay reports as its cargo, not r.crate, and compares with it
    // after the second load.
    GameObject* loaded = r.bay->actual_cargo.Get();
    EXPECT_EQ(loaded->GetTransform().Parent(), r.bay->cargo_holder.Get());
    EXPECT_EQ(r.bay->actual_crate_cont.Get(), loaded->GetComponent<CargoCratePlane>());
    // A second load while one is in the holder does nothing.
    r.bay->LoadCargo(r.crate);
    EXPECT_EQ(r.bay->actual_cargo.Get(), loaded);
    EXPECT_EQ(r.bay->cargo_holder->GetGameObject().GetTransform().ChildCount(), 1);

    r.Press("space");
    EXPECT_TRUE(r.bay->cargo_loaded) << "shut doors keep the crate";
    EXPECT_EQ(loaded->GetTransform().Parent(), r.bay->cargo_holder.Get());
    r.Press("c");
    ASSERT_TRUE(r.bay->move);
    // Press has already run two frames of the opening, and move is still true, so this one lands
    // in the middle of it.
    r.Press("space");
    EXPECT_TRUE(r.bay->cargo_loaded) << "nor while they are still opening";
    ASSERT_TRUE(r.RunUntilOpened(true));
    // The space press made during the move is not kept for later: reaching the open state must not
    // drop the crate by itself.
    EXPECT_TRUE(r.bay->cargo_loaded);

    float y0 = loaded->GetTransform().Position().y;
    r.Press("space");
    EXPECT_FALSE(r.bay->cargo_loaded);
    // Without a parent the crate no longer follows the bay. It must also stop being kinematic, or
    // gravity would not move it, and stop being a trigger, or it would pass through the ground.
    EXPECT_EQ(loaded->GetTransform().Parent(), nullptr);
    auto* rb = loaded->GetComponent<Rigidbody>();
    EXPECT_FALSE(rb->isKinematic);
    EXPECT_FALSE(loaded->GetComponent<Collider>()->isTrigger);
    r.app.RunFor(1.0);
    // One second of free fall is about 4.9 m and the release force also points down, so 3 m leaves
    // a margin. The rig has no ground to stop the crate.
    EXPECT_LT(loaded->GetTransform().Position().y, y0 - 3) << "it falls";
}

TEST(CargoBay, TheShippedCargoPlaneOpensItsBayWithTurbulenceOnlyOnceBothDoorsAreOpenAndDropsItsCrate) {
    AirfieldRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(3, true, 0, "Airfield", "CargoPlane"));
    auto* bay = run.app->FindObjectOfType<CargoBay>();
    ASSERT_NE(bay, nullptr);
    ASSERT_EQ(bay->cargoDoors.size(), 2u);
    // Different speeds guarantee a stretch with only one door open, which the turbulence check
    // below depends on.
    EXPECT_NE(bay->cargoDoors[0].open_speed, bay->cargoDoors[1].open_speed);
    ASSERT_TRUE(bay->cargo_loaded) << "the crate rides in the holder";
    ASSERT_TRUE(bay->actual_crate_cont);
    // Taken before the drop, so the crate can be followed after the bay has let it go.
    GameObject* crate = bay->actual_cargo.Get();
    ASSERT_NE(crate, nullptr);
    EXPECT_TRUE(bay->cg_but && bay->cgr_but) << "the door and release buttons";
    EXPECT_TRUE(bay->cargo_b_contr && bay->release_b_contr);

    ASSERT_NO_FATAL_FAILURE(TakesOff(run));
    run.input->elevator_input = 0;
    auto* input = run.app->GetSystem<InputSystem>();
    input->SetKey("c", true);
    run.app->RunFrames(1);
    input->SetKey("c", false);
    ASSERT_TRUE(bay->move);
    // The check inside the wait runs only in frames where status is 1. This flag proves there was
    // such a frame; otherwise the test could pass without having checked anything.
    bool sawOneDoorWithoutTurbulence = false;
    ASSERT_TRUE(run.app->RunUntilOrFail(
        [&] {
            if (bay->status == 1) {
                sawOneDoorWithoutTurbulence = true;
                EXPECT_FALSE(run.plane->turbolence);
            }
            // Ends on the first frame with opened set, so the turbulence expected below must
            // already be on by then.
            return bay->opened;
        },
        60 * 20, "the bay's doors"));
    EXPECT_TRUE(sawOneDoorWithoutTurbulence);
    EXPECT_TRUE(run.plane->turbolence);
    EXPECT_FLOAT_EQ(run.plane->turbolence_intensity, bay->turbolence_intensity);

    input->SetKey("space", true);
    run.app->RunFrames(1);
    input->SetKey("space", false);
    EXPECT_FALSE(bay->cargo_loaded);
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return crate->GetTransform().Position().y < 0.3f; }, 60 * 8, "the crate's fall"));
    run.app->RunFor(1.0);
    // After a further second a crate that sank through the ground would be well below this; the
    // small negative limit only allows for contact error.
    EXPECT_GT(crate->GetTransform().Position().y, -0.2f) << "it lands on the ground";
    // Shows that the crate stayed behind instead of travelling on with the plane.
    EXPECT_GT((crate->GetTransform().Position() - run.plane->GetTransform().Position()).Magnitude(), 3.0f) << "the plane flies on";

    // The door button shuts the bay again, and the turbulence ends with the move.
    ASSERT_NE(bay->cargo_b_contr.Get(), nullptr);
    // Goes through the button object instead of the C key, so the button's link to the bay is
    // tested too.
    bay->cargo_b_contr->GetGameObject().SendMessage("FingerEnd");
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return !bay->opened; }, 60 * 20, "the doors shutting"));
    EXPECT_FALSE(run.plane->turbolence);
    EXPECT_EQ(run.app->ErrorCount(), 0);
}

// Covers only the pad's route to the bay: there is no take-off, and the release is judged by
// cargo_loaded, not by a fall.
TEST(CargoBay, TheShippedCargoPlaneAnswersThePadsDoorAndReleaseButtons) {
    AirfieldRun run;
    ASSERT_NO_FATAL_FAILURE(run.Start(3, true, 0, "Airfield", "CargoPlane"));
    auto* bay = run.app->FindObjectOfType<CargoBay>();
    ASSERT_NE(bay, nullptr);
    ASSERT_TRUE(bay->cargo_loaded);
    run.input->SetGamepad(std::make_unique<GenericController>(run.app.get()));
    auto* input = run.app->GetSystem<InputSystem>();
    // The release trigger with the doors shut keeps the crate.
    input->SetGamepadTrigger(GamepadSide::Right, 1);
    run.app->RunFrames(2);
    // Let go before the doors open, so the later pull is a new one and the crate can't leave on a
    // trigger still held down.
    input->SetGamepadTrigger(GamepadSide::Right, 0);
    EXPECT_TRUE(bay->cargo_loaded);
    input->SetGamepadButton("A", true);
    run.app->RunFrames(1);
    input->SetGamepadButton("A", false);
    EXPECT_TRUE(bay->move) << "the door button";
    ASSERT_TRUE(run.app->RunUntilOrFail([&] { return bay->opened; }, 60 * 20, "the bay's doors"));
    input->SetGamepadTrigger(GamepadSide::Right, 1);
    run.app->RunFrames(2);
    input->SetGamepadTrigger(GamepadSide::Right, 0);
    EXPECT_FALSE(bay->cargo_loaded) << "the release trigger";
}

}  // namespace
}  // namespace pw
