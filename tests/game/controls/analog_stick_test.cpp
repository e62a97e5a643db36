/*
 * Drives the on-screen stick with touches and checks the input values it gives, first on a bare
 * stick in a fixed box, later on the shipped sticks in a loaded scene. ProcessTouches takes one
 * frame's touches, a clock and the screen height. Began inside the box claims the stick for a
 * finger, Moved sets the values and Ended frees it, so a test has to send them in that order. What
 * happens on release depends on the kind of stick: the throttle keeps its height, the centring
 * stick returns to 0.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input_system.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"

#include "engine/content/content_loader.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "game/controls/controls.h"
#include "game/controls/controls_rig.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/game_test_app.h"
#include "game/shell/resolution_controller.h"
#include "support/test_app.h"

namespace pw {
namespace {

// Needed wherever a box and a touch meet: boxes are measured from the top of the screen, touches
// from the bottom.
constexpr float kScreenH = 1080;

// A stick whose box is 200 px square with its centre at (300, 400) in touch coordinates.
AnalogStick& MakeStick(TestApp& app, bool throttle) {
    auto& s = app.Spawn<AnalogStick>("Stick");
    // A throttle stick neither rests in the middle nor resets its height; the centring stick does
    // both.
    s.isMiddle = s.y_reset = !throttle;
    s.touchArea = {200, 0, 400, 400};
    // The top edge is 1080 - 400 - 100 = 580 from the top, so the centre is at 680 from the top,
    // which is 400 from the bottom.
    s.PlaceBounds({200, kScreenH - 400 - 100, 200, 200}, kScreenH);
    return s;
}

Touch T(int id, Vector2 p, TouchPhase ph) {
    Touch t;
    t.fingerId = id;
    t.position = p;
    t.phase = ph;
    return t;
}

TEST(AnalogStick, BoxCentreIsInTouchCoordinates) {
    TestApp app;
    auto& s = MakeStick(app, false);
    EXPECT_FLOAT_EQ(s.stickCenter.x, 300);
    EXPECT_FLOAT_EQ(s.stickCenter.y, 400);
    EXPECT_TRUE(AnalogStick::IsThumbInsideBounds({300, 400}, s.stickBounds, kScreenH));
    // Level with the centre but 150 px left of the box edge at 200, so x alone rules it out.
    EXPECT_FALSE(AnalogStick::IsThumbInsideBounds({50, 400}, s.stickBounds, kScreenH));
}

TEST(AnalogStick, ThrottleStickKeepsItsHeightWhenReleasedAndTheCentringStickReturns) {
    TestApp app;
    auto& thr = MakeStick(app, true);
    thr.ProcessTouches({T(0, {300, 400}, TouchPhase::Began)}, 5, kScreenH);
    // The box reaches from 300 to 500 in touch height, so 400 gives (400 - 300) / 200 = 0.5.
    thr.ProcessTouches({T(0, {300, 400}, TouchPhase::Moved)}, 5, kScreenH);  // half height
    EXPECT_NEAR(thr.y_input, 0.5f, 1e-4f);
    thr.ProcessTouches({T(0, {300, 400}, TouchPhase::Ended)}, 5, kScreenH);
    EXPECT_NEAR(thr.y_input, 0.5f, 1e-4f);
    // An owner of -1 means that no finger holds the stick and a new one may claim it.
    EXPECT_EQ(thr.stickTouchId, -1);

    auto& mid = MakeStick(app, false);
    mid.ProcessTouches({T(1, {300, 400}, TouchPhase::Began)}, 5, kScreenH);
    // 80 px off the centre on both axes is 0.8 of the half box, well outside the dead zone.
    mid.ProcessTouches({T(1, {380, 480}, TouchPhase::Moved)}, 5, kScreenH);
    EXPECT_GT(mid.y_input, 0.5f);
    EXPECT_GT(mid.x_input, 0.5f);
    mid.ProcessTouches({T(1, {380, 480}, TouchPhase::Ended)}, 5, kScreenH);
    EXPECT_EQ(mid.y_input, 0);
    EXPECT_EQ(mid.x_input, 0);
}

TEST(AnalogStick, ThrottleIsZeroAtTheBottomAndOneAtTheTop) {
    TestApp app;
    auto& thr = MakeStick(app, true);
    thr.ProcessTouches({T(0, {300, 400}, TouchPhase::Began)}, 5, kScreenH);
    thr.ProcessTouches({T(0, {300, 300}, TouchPhase::Moved)}, 5, kScreenH);
    EXPECT_NEAR(thr.y_input, 0, 1e-4f);
    thr.ProcessTouches({T(0, {300, 500}, TouchPhase::Moved)}, 5, kScreenH);
    EXPECT_NEAR(thr.y_input, 1, 1e-4f);
    // Far above the box, but the finger already owns the stick, so it is still followed and the
    // value is held at 1.
    thr.ProcessTouches({T(0, {300, 900}, TouchPhase::Moved)}, 5, kScreenH);
    EXPECT_NEAR(thr.y_input, 1, 1e-4f);
}

TEST(AnalogStick, DeadZoneIsAFractionOfHalfTheTouchAreaWidth) {
    // low_sens_area 0.1 and a touch area 400 px wide: 20 px or less gives 0.
    struct Case { float dx; bool zero; } cases[] = {{0, true}, {10, true}, {20, true}, {-20, true}, {21, false}, {-25, false}};
    for (auto c : cases) {
        TestApp app;
        auto& s = MakeStick(app, false);
        s.ProcessTouches({T(0, {300, 400}, TouchPhase::Began)}, 5, kScreenH);
        s.ProcessTouches({T(0, {300 + c.dx, 400}, TouchPhase::Moved)}, 5, kScreenH);
        EXPECT_EQ(s.x_input == 0, c.zero) << c.dx;
        // The raw deflection is measured against the half box of 100 px and ignores the dead zone:
        // 10 px gives 0.1 here although x_input is 0.
        EXPECT_FLOAT_EQ(s.x_input_orig, c.dx / 100);
    }
}

TEST(AnalogStick, SensitivityScalesTheDeflectionAndItIsNotClamped) {
    TestApp app;
    auto& s = MakeStick(app, false);
    s.x_sens = 2;
    s.ProcessTouches({T(0, {300, 400}, TouchPhase::Began)}, 5, kScreenH);
    // The finger is 200 px right of the centre but counts as 100, a raw deflection of 1; the
    // sensitivity of 2 then carries x_input past 1.
    s.ProcessTouches({T(0, {500, 400}, TouchPhase::Moved)}, 5, kScreenH);  // held at the box edge
    EXPECT_FLOAT_EQ(s.x_input_orig, 1);
    EXPECT_GT(s.x_input, 1.5f);
}

TEST(AnalogStick, ASecondFingerOnAnOwnedStickIsIgnored) {
    TestApp app;
    auto& s = MakeStick(app, false);
    s.ProcessTouches({T(0, {300, 400}, TouchPhase::Began)}, 5, kScreenH);
    s.ProcessTouches({T(0, {300, 400}, TouchPhase::Stationary), T(1, {310, 400}, TouchPhase::Began)}, 5, kScreenH);
    // Were finger 1 followed, its place 90 px right and 80 px above the centre would show in both
    // values; finger 0 rests at the centre and keeps them at 0.
    s.ProcessTouches({T(0, {300, 400}, TouchPhase::Stationary), T(1, {390, 480}, TouchPhase::Moved)}, 5, kScreenH);
    EXPECT_EQ(s.stickTouchId, 0);
    EXPECT_EQ(s.x_input, 0);
    EXPECT_EQ(s.y_input, 0);
}

TEST(AnalogStick, ABoxWithoutSizeKeepsTheLastValue) {
    TestApp app;
    auto& thr = MakeStick(app, true);
    thr.ProcessTouches({T(0, {300, 400}, TouchPhase::Began)}, 5, kScreenH);
    thr.ProcessTouches({T(0, {300, 400}, TouchPhase::Moved)}, 5, kScreenH);
    ASSERT_NEAR(thr.y_input, 0.5f, 1e-4f);
    // The size drops to zero while finger 0 still owns the stick. Dividing by that height would
    // give infinity or NaN, hence the isfinite checks beside the kept 0.5.
    thr.PlaceBounds({200, 500, 0, 0}, kScreenH);
    thr.ProcessTouches({T(0, {300, 700}, TouchPhase::Moved)}, 5, kScreenH);
    EXPECT_TRUE(std::isfinite(thr.y_input));
    EXPECT_NEAR(thr.y_input, 0.5f, 1e-4f);
    EXPECT_TRUE(std::isfinite(thr.x_input));
}

struct ButtonProbe : InputController {};

TEST(AnalogStick, TwoTapsWithinTheGapPressOnceAndReleaseOneFrameLater) {
    TestApp app;
    auto& ic = app.Spawn<InputController>("SceneController");
    struct Fire : Component {
        std::vector<bool> calls;
        static void Reflect(TypeBuilder<Fire>& t) { PW_MESSAGE(t, SetFiring); }
        void SetFiring(bool f) { calls.push_back(f); }
    };
    auto& fire = app.Spawn<Fire>("Weapons");
    ic.weaponController = &fire;
    auto& s = MakeStick(app, false);
    s.inputController = &ic;
    s.doubleTapFire = true;
    // The second argument is the clock in seconds: the taps begin at 5.0 and 5.2, near enough to
    // count as a pair.
    s.ProcessTouches({T(0, {300, 400}, TouchPhase::Began)}, 5.0f, kScreenH);
    s.ProcessTouches({T(0, {300, 400}, TouchPhase::Ended)}, 5.1f, kScreenH);
    // One complete tap must not fire; the press comes with the second Began.
    EXPECT_TRUE(fire.calls.empty());
    s.ProcessTouches({T(0, {300, 400}, TouchPhase::Began)}, 5.2f, kScreenH);
    ASSERT_EQ(fire.calls.size(), 1u);
    EXPECT_TRUE(fire.calls[0]);
    // The finger is still down, yet the release is sent: the shot lasts one frame and does not
    // wait for the finger to lift.
    s.ProcessTouches({T(0, {300, 400}, TouchPhase::Stationary)}, 5.22f, kScreenH);
    ASSERT_EQ(fire.calls.size(), 2u);
    EXPECT_FALSE(fire.calls[1]);
    // A tap long after is no double tap.
    s.ProcessTouches({T(0, {300, 400}, TouchPhase::Ended)}, 5.3f, kScreenH);
    s.ProcessTouches({T(0, {300, 400}, TouchPhase::Began)}, 7.0f, kScreenH);
    EXPECT_EQ(fire.calls.size(), 2u);
}

TEST(AnalogStick, StickSensitivitiesAreStoredPerVehicleAndFollowTheStepper) {
    TestApp app;
    auto& stick = app.Spawn<AnalogStick>("LeftStick");
    // Each entry ties a sensitivity to a stepper by id, here 5 for ySens and 6 for xSens, with a
    // step of 0.1 and its own default.
    stick.plusMinusInfos = {PlusMinusObj{"ySens", "", 5, 0.1f, 0.8f, false}, PlusMinusObj{"xSens", "", 6, 0.1f, 0.6f, false}};
    auto& stepper = app.Spawn<PlusMinusController>("Stepper");
    // Matches the ySens entry, so this stepper changes the vertical sensitivity.
    stepper.id = 5;
    // With nothing stored yet, the defaults 0.8 and 0.6 are taken over; the same call sets up the
    // stepper with the matching id.
    stick.SetupPlusMinusInfos();
    EXPECT_FLOAT_EQ(stick.y_sens, 0.8f);
    EXPECT_FLOAT_EQ(stick.x_sens, 0.6f);
    EXPECT_EQ(app.Prefs().GetInt("_/ySens_/hasBeenSaved"), 1);  // stored at the first set-up
    ASSERT_TRUE(stepper.IsSetup());
    stepper.ButtonPress(1);  // sends PlusMinusUpdate to the stick
    // One press adds one step, 0.8 + 0.1, and both the live field and the stored preference must
    // follow.
    EXPECT_NEAR(stick.y_sens, 0.9f, 1e-5f);
    EXPECT_NEAR(app.Prefs().GetFloat("_/ySens"), 0.9f, 1e-5f);
}

TEST(AnalogStick, TheShippedSticksLoadWithoutErrors) {
    TestApp app;
    // Starts at -1 so that a count never filled in cannot pass for zero errors.
    int errors = -1;
    GameObject* t = LoadShippedTemplate(app, "/Resources/Controls/Sticks.json", errors);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(errors, 0);
    for (const char* name : {"LeftStick", "RightStick"}) {
        Transform* s = t->GetTransform().Find(name);
        ASSERT_NE(s, nullptr) << name;
        auto* stick = s->GetGameObject().GetComponent<AnalogStick>();
        ASSERT_NE(stick, nullptr);
        EXPECT_TRUE(stick->x_stick.stick);
        EXPECT_EQ(stick->plusMinusInfos.size(), 2u);
        EXPECT_TRUE(stick->y_stick.stick);
        EXPECT_NE(s->GetGameObject().GetComponentInChildren<MeshRenderer>(true), nullptr);  // the drawn stick
    }
}

TEST(AnalogStick, TheTouchBoxLiesOnTheDrawnStickAtEachScreenShape) {
    // The two wide screens share class 6 although their widths differ, and the 4:3 screen has
    // class 3, so both another shape and another table row are tried.
    struct Case { int width, height, deviceClass; } cases[] = {{1920, 1080, 6}, {2400, 1080, 6}, {2048, 1536, 3}};
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(ResolutionController::ProfileIndexFor(c.width, c.height), c.deviceClass);
        auto app = MakeGameApp(c.width, c.height);
        ServicesSystem::Of(*app)->Device().SetPlatformName("Android");  // a touch device: the sticks fly
        // Has to be stored before the scene loads, because this class selects the row of the touch
        // area and stick scale tables compared below.
        app->Prefs().SetInt("device_settings", c.deviceClass);  // as the loader stores it
        ASSERT_TRUE(app->LoadSceneNow("Airfield"));
        auto* sc = app->FindObjectOfType<SceneController_game>();
        ASSERT_NE(sc, nullptr);
        ASSERT_TRUE(app->RunUntilOrFail([&] { return sc->start0; }, 60, "start0"));
        app->RunFor(0.3);  // the sticks measure their boxes 0.2 s after start0
        InputController* ic = sc->inputController.Get();
        ASSERT_NE(ic, nullptr);
        Camera* gui = app->Find("Camera_gui")->GetComponent<Camera>();
        ASSERT_NE(gui, nullptr);
        const float w = float(c.width), h = float(c.height);
        for (AnalogStick* stick : {ic->analogStick_left.Get(), ic->analogStick_right.Get()}) {
            ASSERT_NE(stick, nullptr);
            SCOPED_TRACE(stick->GetGameObject().name);
            // The device tables were applied.
            EXPECT_EQ(stick->touchArea.width, ic->device_touch_area[size_t(c.deviceClass)].width);
            EXPECT_EQ(stick->GetTransform().LocalScale().x, ic->stick_positions[size_t(c.deviceClass)].stick_scale.x);
            // The drawn base plate, in touch pixels (origin bottom-left).
            Bounds plate = stick->GetGameObject().GetComponentInChildren<MeshRenderer>()->GetBounds();
            Vector3 lo = gui->WorldToScreenPoint(plate.min()), hi = gui->WorldToScreenPoint(plate.max());
            // The mean of the two corners is the same whichever of them lands left or lower on the
            // screen; the width needs fabs for that reason.
            Vector2 drawnCentre{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2};
            float drawnWidth = std::fabs(hi.x - lo.x);
            EXPECT_GE(std::min(lo.x, hi.x), 0) << "the plate runs off the screen";
            EXPECT_LE(std::max(lo.x, hi.x), w) << "the plate runs off the screen";
            const Rect& box = stick->stickBounds;
            // The touch box is a square with sides of three quarters of the plate's drawn width,
            // centred on the plate.
            EXPECT_NEAR(box.width, 0.75f * drawnWidth, 1.0f);
            EXPECT_NEAR(box.height, box.width, 1e-3f);
            EXPECT_NEAR(stick->stickCenter.x, drawnCentre.x, 1.0f);
            EXPECT_NEAR(stick->stickCenter.y, drawnCentre.y, 1.0f);
            EXPECT_TRUE(AnalogStick::IsThumbInsideBounds(drawnCentre, box, h));
            // Half the drawn width from the centre is the plate's edge, while the box ends at
            // 0.375 of the width, so a touch there misses.
            EXPECT_FALSE(AnalogStick::IsThumbInsideBounds({drawnCentre.x + drawnWidth * 0.5f, drawnCentre.y}, box, h));
        }
        // A finger on the drawn throttle stick (the left one in the default layout) pushed to the
        // top of its box gives full thrust as soon as the run has started.
        sc->ReleaseStartHold();
        ASSERT_TRUE(app->RunUntilOrFail([&] { return sc->start2; }, 600, "start2"));
        app->RunFrames(2);
        AnalogStick* throttle = ic->analogStick_left.Get();
        ASSERT_FALSE(throttle->isMiddle);
        Vector2 centre = throttle->stickCenter;
        auto* input = app->GetSystem<InputSystem>();
        // From here the touches enter through the input system, so the whole way from finger to
        // thrust_input is tried rather than ProcessTouches alone.
        input->BeginTouch(0, centre);
        // The stick needs a frame in which it sees the touch begin at its centre; otherwise it
        // would not own the finger that moves next.
        app->RunFrames(1);
        // A full box height above the centre lies half a box beyond the top edge, and the thrust
        // must still be exactly 1.
        input->MoveTouch(0, {centre.x, centre.y + throttle->stickBounds.height});
        app->RunFrames(2);
        EXPECT_FLOAT_EQ(ic->thrust_input, 1.0f);
        input->EndTouch(0);
        app->RunFrames(2);
        EXPECT_FLOAT_EQ(ic->thrust_input, 1.0f);  // the throttle stick keeps its height
        EXPECT_EQ(app->ErrorCount(), 0);
    }
}

TEST(AnalogStick, WithoutAnInterfaceCameraTheStickSaysSoAndTakesNoTouches) {
    TestApp app;
    auto& s = app.Spawn<AnalogStick>("LoneStick");
    s.SetBounds();
    // The second call fails in the same way but must not log again, so a repeated attempt does not
    // fill the log.
    s.SetBounds();
    EXPECT_EQ(app.LogCount("AnalogStick LoneStick: no orthographic interface camera"), 1);
    // No box was ever measured, so its bounds accept no touch, not even one at the origin.
    EXPECT_FALSE(AnalogStick::IsThumbInsideBounds({0, 0}, s.stickBounds, 1080));
}

}  // namespace
}  // namespace pw
