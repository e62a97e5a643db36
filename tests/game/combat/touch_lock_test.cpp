// The touch lock on the shipped gun Cub: touching a "LockableTarget" through the main camera puts
// one lock marker on it and hands it to the aircraft's turrets; UnlockTarget takes both away.
#include <gtest/gtest.h>

#include "combat_run.h"
#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "game/combat/target_lock_g.h"
#include "game/combat/turret_controller.h"

namespace pw {
namespace {

// Starts the gun Cub's run, sets shipped boards before the main camera and touches them at their
// projected screen points, so a lock is made through the input system and not by a direct call.
// Markers counts the lock markers active in the scene, and the weapon controller and its turret
// show the other side of the same lock. Begin must come first, as it starts the run and fills the
// pointers that the other steps use.
int Markers(App& app) {
    int n = 0;
    for (auto* m : app.FindObjectsOfType<TargetLockG>()) n += m->GetGameObject().ActiveInHierarchy();
    return n;
}

struct TouchLock : CombatRun {
    InputSystem* input = nullptr;
    TurretController* turret = nullptr;
    // A failed ASSERT only leaves this function, so the tests wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void Begin() {
        ASSERT_NO_FATAL_FAILURE(Start());
        ASSERT_TRUE(wc->touch_target_lock);
        ASSERT_TRUE(wc->mainCamera);
        ASSERT_EQ(wc->turrets.size(), 1u);
        turret = wc->turrets[0].Get();
        ASSERT_NE(turret, nullptr);
        input = app->GetSystem<InputSystem>();
        ASSERT_NE(input, nullptr);
    }
    // Puts a shipped board in plain view of the camera, ahead of the parked aircraft.
    GameObject& Show(const char* path, float side) {
        GameObject* g = app->Find(path);
        EXPECT_NE(g, nullptr) << path;
        Transform& body = wc->GetTransform();
        // A negative side is to the left, so boards shown at -8 and 8 stand 16 apart and a touch
        // on one does not meet the other.
        g->GetTransform().SetPosition(body.Position() + body.Forward() * 40 + body.Right() * side + Vector3(0, 4, 0));
        app->RunFrames(2);
        return *g;
    }
    void Touch(GameObject& g, int finger) {
        // The screen point is taken from the board's present position, so Show has to have moved
        // it before.
        Vector3 s = wc->mainCamera->WorldToScreenPoint(g.GetTransform().Position());
        input->BeginTouch(finger, {s.x, s.y});
        app->RunFrames(1);
        input->EndTouch(finger);
        app->RunFrames(1);
    }
};

TEST(TouchLock, ALockableTargetGetsOneMarkerAndTheTurretsUntilUnlocked) {
    TouchLock r;
    ASSERT_NO_FATAL_FAILURE(r.Begin());
    GameObject& board = r.Show("World/Targets/LockableBoard", -8);
    GameObject& plain = r.Show("World/Targets/TargetBoard1", 8);

    r.Touch(plain, 1);
    EXPECT_EQ(Markers(*r.app), 0) << "a target without the lockable tag changes nothing";
    EXPECT_FALSE(r.turret->target);

    r.Touch(board, 2);
    EXPECT_EQ(r.wc->actual_touch_target.Get(), &board.GetTransform());
    EXPECT_EQ(r.turret->target.Get(), &board.GetTransform());
    EXPECT_EQ(Markers(*r.app), 1);
    ASSERT_TRUE(r.wc->target_lock_obj);
    EXPECT_EQ(r.wc->target_lock_obj->GetTransform().Parent(), &board.GetTransform());

    r.Touch(board, 3);
    EXPECT_EQ(Markers(*r.app), 1) << "touching the locked target again makes no second marker";

    // The plain board is touched again, now with a lock held, which must neither move nor drop it.
    r.Touch(plain, 4);
    EXPECT_EQ(r.turret->target.Get(), &board.GetTransform());

    r.wc->UnlockTarget(&board.GetTransform());
    r.app->RunFrames(1);
    EXPECT_EQ(Markers(*r.app), 0);
    EXPECT_FALSE(r.turret->target);
    EXPECT_EQ(r.app->ErrorCount(), 0);
}

TEST(TouchLock, UnlockingAnotherObjectKeepsTheLock) {
    TouchLock r;
    ASSERT_NO_FATAL_FAILURE(r.Begin());
    GameObject& board = r.Show("World/Targets/LockableBoard", 0);
    r.Touch(board, 1);
    ASSERT_EQ(r.turret->target.Get(), &board.GetTransform());
    // Only the locked target's own transform releases the lock, and TargetBoard2 was never
    // touched.
    r.wc->UnlockTarget(&r.app->Find("World/Targets/TargetBoard2")->GetTransform());
    r.app->RunFrames(1);
    EXPECT_EQ(r.turret->target.Get(), &board.GetTransform());
    EXPECT_EQ(Markers(*r.app), 1);
}

}  // namespace
}  // namespace pw
