// The HUD's instruments and toggles on the shipped Airfield HUD: the round gauge's needle and
// lamp, the compass strip, the mini map, the viewport placement, the objective arrow, and the
// pro-inverted and microphone toggles.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/input/input_system.h"
#include "engine/math/mathf.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitive_mesh.h"
#include "engine/render/render_system.h"
#include "game/common/my_set_active_recursively.h"
#include "game/controls/input_controller.h"
#include "hud_rig.h"

namespace pw {
namespace {

// Looks a part up by its path below the HUD object. The result is null when there is no such
// child.
GameObject* Hud(HudRig& r, const char* name) {
    Transform* t = r.gui->GetTransform().Find(std::string("Instruments/") + name);
    return t ? &t->GetGameObject() : nullptr;
}

// Null stands for a missing object as well as a missing component, so callers assert the result
// before using it.
template <class T>
T* HudPart(HudRig& r, const char* name) {
    GameObject* go = Hud(r, name);
    return go ? go->GetComponent<T>() : nullptr;
}

TEST(RoundIndicator, NeedleAnglesForTheValueTable) {
    // The angle is 90 - 180 * value: 0.5 gives 0 and 1 gives -90. Below 0 the needle stops at 90,
    // but above 1 it runs on, so 1.2 gives 90 - 216 = -126.
    struct Case { float value, angle; } cases[] = {{1, -90}, {0.5f, 0}, {0, 90}, {-0.2f, 90}, {1.2f, -126}};
    HudRig r;
    ASSERT_TRUE(r.Started());
    auto* gauge = HudPart<RoundIndicator>(r, "RoundGauge");
    ASSERT_NE(gauge, nullptr);
    ASSERT_TRUE(gauge->indicator);
    EXPECT_EQ(r.gui->round_indicator.indicatorController.Get(), gauge) << "the HUD drives the shipped gauge";
    for (auto c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_NEAR(RoundIndicator::NeedleAngle(c.value), c.angle, 1e-4f);
        // Gives x and y values of their own, so a needle update that resets them is noticed.
        gauge->indicator->SetLocalEulerAngles({10, 20, 0});
        gauge->MyUpdate(c.value);
        Vector3 e = gauge->indicator->LocalEulerAngles();
        // Angles are compared by their shortest difference, because an angle set as -90 may be
        // read back as 270.
        EXPECT_NEAR(Mathf::DeltaAngle(e.z, c.angle), 0, 0.01f);
        EXPECT_NEAR(Mathf::DeltaAngle(e.x, 10), 0, 0.01f) << "x and y are kept";
        EXPECT_NEAR(Mathf::DeltaAngle(e.y, 20), 0, 0.01f);
    }
    // Frame after frame with nothing else turning it, the needle keeps its other two angles.
    for (float value : {0.25f, 0.75f, 0.75f}) gauge->MyUpdate(value);
    Vector3 e = gauge->indicator->LocalEulerAngles();
    EXPECT_NEAR(Mathf::DeltaAngle(e.z, RoundIndicator::NeedleAngle(0.75f)), 0, 0.01f);
    EXPECT_NEAR(Mathf::DeltaAngle(e.x, 10), 0, 0.01f);
    EXPECT_NEAR(Mathf::DeltaAngle(e.y, 20), 0, 0.01f);
}

TEST(RoundIndicator, ANeedleTurnedBySomethingElseIsSetAgainForTheSameValue) {
    HudRig r;
    ASSERT_TRUE(r.Started());
    auto* gauge = HudPart<RoundIndicator>(r, "RoundGauge");
    ASSERT_NE(gauge, nullptr);
    ASSERT_TRUE(gauge->indicator);
    gauge->MyUpdate(0.5f);
    // The value stays at 0.5 while the needle is turned to 33. A gauge that skipped its work for
    // an unchanged value would leave it there instead of going back to 0.
    gauge->indicator->SetLocalEulerAngles({10, 20, 33});
    gauge->MyUpdate(0.5f);
    Vector3 e = gauge->indicator->LocalEulerAngles();
    EXPECT_NEAR(Mathf::DeltaAngle(e.z, RoundIndicator::NeedleAngle(0.5f)), 0, 0.01f) << e.z;
    EXPECT_NEAR(Mathf::DeltaAngle(e.x, 10), 0, 0.01f) << "the new x and y are kept";
    EXPECT_NEAR(Mathf::DeltaAngle(e.y, 20), 0, 0.01f);
}

TEST(RoundIndicator, TheHudFeedsTheRadioSignalOrTheBatteryByTheGaugeType) {
    struct Case { int type; const char* fed; } cases[] = {{0, "radio"}, {1, "battery"}, {2, "nothing"}};
    for (auto c : cases) {
        SCOPED_TRACE(c.fed);
        HudRig r;
        ASSERT_TRUE(r.Started());
        auto* gauge = HudPart<RoundIndicator>(r, "RoundGauge");
        ASSERT_NE(gauge, nullptr);
        r.gui->round_indicator.indicator_type = c.type;
        // 33 matches neither fed value: 0.25 gives 45 degrees and 0.75 gives -45. For type 2 the
        // needle must stay at 33.
        gauge->indicator->SetLocalEulerAngles({0, 0, 33});
        r.sc->SetRadioSignal(0.25f);
        r.sc->playerInfo.battery_normalized = 0.75f;
        // Just one frame, so that the signal and battery set above are still what the HUD reads.
        r.app->RunFrames(1);
        float z = gauge->indicator->LocalEulerAngles().z;
        // The values of this frame, before the aircraft writes its own.
        float expected = c.type == 0 ? RoundIndicator::NeedleAngle(0.25f) : c.type == 1 ? RoundIndicator::NeedleAngle(0.75f) : 33;
        EXPECT_NEAR(Mathf::DeltaAngle(z, expected), 0, 0.01f) << z;
    }
}

TEST(RoundIndicator, TheLampIsLitHalfOfEachBlinkPeriodWhileTheValueIsLowAndStandsStillWhilePaused) {
    HudRig r;
    ASSERT_TRUE(r.Started());
    auto* gauge = HudPart<RoundIndicator>(r, "RoundGauge");
    ASSERT_NE(gauge, nullptr);
    // The two shapes merely have to be different meshes; the lamp's state is told by comparing
    // pointers.
    Mesh* lit = PrimitiveMesh(*r.app, PrimitiveType::Sphere);
    Mesh* dark = PrimitiveMesh(*r.app, PrimitiveType::Cylinder);
    gauge->led_on = {lit};
    gauge->led_off = {dark};
    gauge->led_blink_time = 1;
    gauge->led_tied_to_indicator = true;
    // Called after the lamp fields are filled, so that set-up sees the new meshes; the lamp then
    // starts dark.
    gauge->Setup(0);
    ASSERT_TRUE(gauge->led_mesh);
    EXPECT_EQ(gauge->led_mesh->SharedMesh(), dark);
    // Two seconds of low values: lit about half the frames, in two lit spells.
    int litFrames = 0, spells = 0;
    bool was = false;
    for (int f = 0; f < 120; ++f) {
        // Half of blink_value is a low reading, and it is given again in each frame to keep the
        // blinking going.
        gauge->MyUpdate(gauge->blink_value * 0.5f);
        r.app->RunFrames(1);
        bool on = gauge->led_mesh->SharedMesh() == lit;
        EXPECT_EQ(on, gauge->LampLit());
        litFrames += on;
        // Adds one when the lamp goes from dark to lit, so a spell counts once however many frames
        // it lasts.
        spells += on && !was;
        was = on;
    }
    // Two periods of 1 s are 120 frames, half of them lit; three frames of slack cover where the
    // switches fall.
    EXPECT_NEAR(litFrames, 60, 3);
    EXPECT_EQ(spells, 2);
    // Paused in a lit spell: it stays lit.
    while (!gauge->LampLit()) {
        gauge->MyUpdate(0);
        r.app->RunFrames(1);
    }
    r.app->SetTimeScale(0);
    // 120 frames would be two full periods if the blink ran on real time, so a lamp that ignored
    // the pause would not reliably pass.
    r.app->RunFrames(120);
    EXPECT_TRUE(gauge->LampLit());
    r.app->SetTimeScale(1);
    // A value at or above blink_value starts no blink.
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return !gauge->LampLit(); }, 60, "the spell ends"));
    for (int f = 0; f < 90; ++f) {
        // The limit itself counts as healthy: the blink starts strictly below blink_value. 90
        // frames cover one and a half periods, long enough for a wrong blink to show.
        gauge->MyUpdate(gauge->blink_value);
        r.app->RunFrames(1);
        EXPECT_FALSE(gauge->LampLit());
    }
}

TEST(MainGui, SetUpHidesTheCompassWhenItIsNotUsedAndGivesTheGaugeItsLampType) {
    struct Case { bool compass; int type; } cases[] = {{false, 1}, {true, 0}};
    for (auto c : cases) {
        SCOPED_TRACE(c.compass);
        TestApp app;
        GameObject& hud = app.CreateObject("Hud");
        hud.SetActive(false);  // set-up runs when it is shown, with the fields below in place
        GameObject& display = app.CreateObject("CompassDisplay");
        auto& gauge = app.Spawn<RoundIndicator>("Gauge");
        auto& gui = hud.AddComponent<MainGui>();
        gui.compass = c.compass;
        gui.compass_display = &display;
        gui.round_indicator.on = true;
        gui.round_indicator.indicator_type = c.type;
        gui.round_indicator.indicatorController = &gauge;
        // 5 is neither of the types in the table, so the final check proves that set-up copied
        // indicator_type over it.
        gauge.led_type = 5;
        // The fields are in place by now, and showing the object is what triggers the set-up.
        hud.SetActive(true);
        EXPECT_EQ(display.ActiveSelf(), c.compass);
        EXPECT_EQ(gauge.led_type, c.type);
    }
}

TEST(MyCompass, BindsAtStart1AndScrollsItsStripByTheHeading) {
    HudRig r;
    ASSERT_TRUE(r.Load());
    auto* compass = HudPart<MyCompass>(r, "Compass");
    ASSERT_NE(compass, nullptr);
    EXPECT_FALSE(compass->start) << "idle until start1";
    r.sc->ReleaseStartHold();
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return compass->start; }, 120, "the compass bound"));
    ASSERT_TRUE(compass->target);
    EXPECT_EQ(compass->target.Get(), r.sc->smoothedTarget.Get());

    auto* strip = compass->compassDisplay->GetGameObject().GetComponent<Renderer>();
    ASSERT_NE(strip, nullptr);
    // A y offset of its own, to reveal an update that writes the whole offset instead of x alone.
    strip->GetMaterialForWrite()->mainTextureOffset.y = 0.25f;
    GameObject& heading = r.app->CreateObject("HeadingProbe");
    // Swaps the bound target for a probe object, so that the heading can be set exactly and does
    // not depend on the plane.
    compass->target = &heading.GetTransform();
    // 0 comes after 359 to show that the offset is computed from the heading itself and does not
    // add up from turn to turn.
    struct Case { float heading; } cases[] = {{90}, {359}, {0}};
    for (auto c : cases) {
        SCOPED_TRACE(c.heading);
        heading.GetTransform().SetEulerAngles({0, c.heading, 0});
        compass->MyUpdate();
        Vector2 offset = strip->GetMaterialForWrite()->mainTextureOffset;
        // 0.0027 of the strip per degree: 90 gives 0.243 and 359 gives about 0.969.
        EXPECT_NEAR(offset.x, c.heading * 0.0027f, 1e-3f);
        EXPECT_FLOAT_EQ(offset.y, 0.25f) << "the y offset is kept";
    }
    // The HUD drives it each frame.
    heading.GetTransform().SetEulerAngles({0, 90, 0});
    r.app->RunFrames(1);
    EXPECT_NEAR(strip->GetMaterialForWrite()->mainTextureOffset.x, 90 * 0.0027f, 1e-3f);
}

TEST(MiniMap, PointerPositionsAndTheGuardOnTheScenarioSide) {
    TestApp app;
    auto& map = app.Spawn<MiniMap>("Map");
    map.centerOfMap = {0, 0};
    map.mapSize = {1, 1};
    map.centerOfRealScenario = {0, 0, 0};
    // The offset is divided by the scenario's side and subtracted: 250 / 1000 gives x = -0.25, and
    // z = -100 gives y = 0.1. The world height, 37 in the first row, has no effect. A side that is
    // zero, negative or not finite puts the pointer at the centre on that axis and logs an error,
    // one in total even when both axes are bad.
    struct Case { Vector2 side; Vector3 world; Vector2 expected; int errors; } cases[] = {
        {{1000, 1000}, {250, 37, -100}, {-0.25f, 0.1f}, 0},
        {{1000, 1000}, {0, 0, 0}, {0, 0}, 0},
        {{0, 1000}, {250, 0, -100}, {0, 0.1f}, 1},          // no scale along x: the centre
        {{1000, 0}, {250, 0, -100}, {-0.25f, 0}, 1},
        {{-5, -5}, {250, 0, -100}, {0, 0}, 1},
        {{INFINITY, NAN}, {250, 0, -100}, {0, 0}, 1},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.side.x << " " << c.side.y);
        // A new map for each row, since the error is logged once per map and an earlier row would
        // otherwise use it up.
        MiniMap& m = app.Spawn<MiniMap>("Case");
        m.centerOfMap = map.centerOfMap;
        m.mapSize = map.mapSize;
        m.realScenarioSide = c.side;
        int before = app.ErrorCount();
        Vector2 p = m.PointerPosition(c.world);
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        EXPECT_NEAR(p.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(p.y, c.expected.y, 1e-5f);
        // The repeated call must add no further error line.
        m.PointerPosition(c.world);
        EXPECT_EQ(app.ErrorCount() - before, c.errors) << "one error line, not one a call";
    }
    // The expected values add the scenario centre to the world position: x is 250 - 50 = 200 and z
    // is -100 + 100 = 0. Over a side of 1000 this moves the pointer 0.2 from the map centre in x
    // and not at all in y.
    map.centerOfRealScenario = {-50, 0, 100};
    map.centerOfMap = {0.5f, 0.5f};
    Vector2 p = map.PointerPosition({250, 0, -100});
    EXPECT_NEAR(p.x, 0.5f - 0.2f, 1e-5f);
    EXPECT_NEAR(p.y, 0.5f, 1e-5f);
}

TEST(MiniMap, ThePointerIsPlacedFromTheAircraftEachTimeTheMapIsShown) {
    HudRig r;
    ASSERT_TRUE(r.Started());
    auto* map = HudPart<MiniMap>(r, "MiniMap");
    ASSERT_NE(map, nullptr);
    r.app->RunFrames(1);
    ASSERT_TRUE(map->target) << "bound at start1";
    ASSERT_TRUE(map->pointer);
    GameObject& go = map->GetGameObject();
    // Switching off and on again makes a new showing, which starts the delay before the placement
    // afresh.
    go.SetActive(false);
    go.SetActive(true);
    Vector3 before = map->pointer->LocalPosition();
    // Half the delay: the pointer must still be at its old place, and the next 0.1 s carries the
    // time past the limit.
    r.app->RunFor(0.05f);
    EXPECT_EQ(map->pointer->LocalPosition(), before) << "placed after 0.1 s of game time";
    r.app->RunFor(0.1f);
    Vector2 expected = map->PointerPosition(map->target->Position());
    EXPECT_NEAR(map->pointer->LocalPosition().x, expected.x, 1e-3f);
    EXPECT_NEAR(map->pointer->LocalPosition().y, expected.y, 1e-3f);
    EXPECT_FLOAT_EQ(map->pointer->LocalPosition().z, before.z);
    // Switched off: the next showing hides the picture and the pointer.
    map->miniMap_active = false;
    go.SetActive(false);
    go.SetActive(true);
    r.app->RunFor(0.2f);
    EXPECT_FALSE(map->map_display->ActiveSelf());
    EXPECT_FALSE(map->pointer_display->ActiveSelf());
    EXPECT_EQ(r.app->ErrorCount(), 0);
}

TEST(PlaceToNormalizedCameraValue, ParkedOutsideTheViewBeforeStart1AndAtItsViewportPositionAfter) {
    HudRig r;
    ASSERT_TRUE(r.Load());
    r.app->RunFrames(2);
    auto* cam = r.app->Find("Camera_gui")->GetComponent<Camera>();
    ASSERT_NE(cam, nullptr);
    const char* placed[] = {"RoundGauge", "Compass", "MiniMap"};
    for (const char* name : placed) {
        SCOPED_TRACE(name);
        auto* p = HudPart<PlaceToNormalizedCameraValue>(r, name);
        ASSERT_NE(p, nullptr);
        Vector3 v = cam->WorldToViewportPoint(p->GetTransform().Position());
        // The view covers 0 to 1 on both axes, so -1, -1 is well outside it.
        EXPECT_NEAR(v.x, -1, 1e-3f);
        EXPECT_NEAR(v.y, -1, 1e-3f);
    }
    // Remembered from the parked state, to show later that placing moves the object in x and y
    // alone.
    float z = Hud(r, "RoundGauge")->GetTransform().Position().z;
    r.sc->ReleaseStartHold();
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.sc->start1; }, 120, "start1"));
    r.app->RunFrames(1);
    // Round 0 checks the first placement and then makes the screen square; round 1 checks the
    // result of that and then changes the camera; round 2 checks the result of the camera change.
    for (int round = 0; round < 3; ++round) {
        for (const char* name : placed) {
            SCOPED_TRACE(name);
            auto* p = HudPart<PlaceToNormalizedCameraValue>(r, name);
            Vector3 v = cam->WorldToViewportPoint(p->GetTransform().Position());
            EXPECT_NEAR(v.x, p->normalizedPosition.x, 1e-3f);
            EXPECT_NEAR(v.y, p->normalizedPosition.y, 1e-3f);
        }
        EXPECT_FLOAT_EQ(Hud(r, "RoundGauge")->GetTransform().Position().z, z) << "z is left as it is";
        if (round == 0) {
            r.app->GetSystem<RenderSystem>()->GetScreen().SetResolution(1000, 1000, false);  // the screen changes shape
        } else {
            // Both values are changed, so the view differs whether the camera is a perspective or
            // an orthographic one.
            cam->fieldOfView += 10;   // the view itself changes
            cam->orthographicSize *= 1.25f;
        }
        r.app->RunFrames(1);
    }
}

TEST(PlaceToNormalizedCameraValue, AnObjectMovedBySomethingElseIsPlacedAgainOnTheAxesItFollows) {
    HudRig r;
    ASSERT_TRUE(r.Load());
    r.sc->ReleaseStartHold();
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.sc->start1; }, 120, "start1"));
    r.app->RunFrames(2);
    auto* cam = r.app->Find("Camera_gui")->GetComponent<Camera>();
    auto* p = HudPart<PlaceToNormalizedCameraValue>(r, "Compass");
    ASSERT_NE(p, nullptr);
    Transform& t = p->GetTransform();
    auto viewport = [&] { return cam->WorldToViewportPoint(t.Position()); };
    // True when both viewport coordinates are within 0.001 of the wanted place; z takes no part.
    auto atItsPlace = [&] {
        Vector3 v = viewport();
        return std::fabs(v.x - p->normalizedPosition.x) < 1e-3f && std::fabs(v.y - p->normalizedPosition.y) < 1e-3f;
    };
    ASSERT_TRUE(atItsPlace());
    const Vector3 placed = t.Position();
    // Moved itself, then with the interface parts above it: back at its place the next frame.
    t.SetPosition(placed + Vector3{0.3f, 0.2f, 0});
    r.app->RunFrames(1);
    EXPECT_TRUE(atItsPlace());
    Transform* above = t.Parent();
    ASSERT_NE(above, nullptr);
    // Moving the parent carries the object along while its local position stays the same, so a
    // check on the local position alone would miss this move.
    above->SetPosition(above->Position() + Vector3{0.25f, -0.15f, 0});
    r.app->RunFrames(1);
    EXPECT_TRUE(atItsPlace());
    // An axis it does not follow keeps a move; once it follows it again, it is placed on it.
    p->updateHorizontal = false;
    const Vector3 before = t.Position();
    t.SetPosition(before + Vector3{0.4f, 0, 0});
    r.app->RunFrames(1);
    // The shift in x survives a frame in which the component was still active for the other axis.
    EXPECT_FLOAT_EQ(t.Position().x, before.x + 0.4f);
    p->updateHorizontal = true;
    r.app->RunFrames(1);
    EXPECT_TRUE(atItsPlace());
}

// The shipped arrow with a target placed from the arrow's own position.
struct ArrowRig : HudRig {
    // Both pointers are null until Ready has returned true; the scene and the app own what they
    // point to.
    ArrowController* arrow = nullptr;
    Transform* target = nullptr;
    // The HUD has to be started first, because the arrow comes with it. The target is created
    // without giving it to the arrow, so tests can also look at the arrow with no target.
    bool Ready() {
        if (!Started()) return false;
        arrow = ArrowController::Instance();
        if (!arrow || !arrow->arrow_mesh) return false;
        target = &app->CreateObject("ArrowTarget").GetTransform();
        return true;
    }
    // The offset counts from where the arrow stands now; the target does not follow if the arrow
    // moves afterwards.
    void Place(Vector3 offset) { target->SetPosition(arrow->GetTransform().Position() + offset); }
    bool Shown() const { return arrow->arrow_mesh->Enabled(); }
    // The angle between the arrow's present rotation and one facing the target: 0 when it points
    // there, 180 when the target is straight behind. The target must not stand on the arrow
    // itself, since there would be no direction to look in.
    float AngleToTarget() const {
        Vector3 to = target->Position() - arrow->GetTransform().Position();
        return Quaternion::Angle(arrow->GetTransform().Rotation(), Quaternion::LookRotation(to));
    }
};

TEST(ArrowController, HiddenWithoutATargetAndWhilePausedAndTurnsSmoothlyTowardATargetBehind) {
    ArrowRig r;
    ASSERT_TRUE(r.Ready());
    EXPECT_EQ(r.arrow, HudPart<ArrowController>(r, "Arrow"));
    EXPECT_FALSE(r.Shown()) << "off at creation";
    r.gui->SetupArrow();
    EXPECT_TRUE(r.gui->arrow_active);
    // Being switched on by the HUD is not enough: without a target the mesh must stay off.
    r.app->RunFrames(3);
    EXPECT_FALSE(r.Shown()) << "no target";

    // The identity rotation looks along +z, so a target at z = -100 starts 180 degrees away, the
    // longest possible turn.
    r.arrow->GetTransform().SetRotation(Quaternion::Identity());
    r.Place({0, 0, -100});  // straight behind
    r.arrow->SetTarget(r.target);
    r.app->RunFrames(1);
    EXPECT_TRUE(r.Shown());
    float first = r.AngleToTarget();
    // One frame turns frame time x damping of the way (a tenth at 60 frames a second), not at once.
    float share = r.app->GetTime().deltaTime * r.arrow->damping;
    // With a share of 0.1 the first frame leaves 180 * 0.9 = 162 degrees; an arrow that snapped
    // round would leave 0.
    EXPECT_NEAR(first, 180 * (1 - share), 1);
    float last = first;
    for (int f = 0; f < 10; ++f) {
        r.app->RunFrames(1);
        EXPECT_LT(r.AngleToTarget(), last);
        last = r.AngleToTarget();
    }
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.AngleToTarget() < 1; }, 180, "the arrow faces the target"));

    r.app->SetTimeScale(0);
    r.app->RunFrames(1);
    EXPECT_FALSE(r.Shown()) << "hidden while paused";
    // Slow motion below 0.1 counts as a pause: 0.05 still hides the arrow and 0.1 shows it again.
    r.app->SetTimeScale(0.05f);
    r.app->RunFrames(1);
    EXPECT_FALSE(r.Shown());
    r.app->SetTimeScale(0.1f);
    r.app->RunFrames(1);
    EXPECT_TRUE(r.Shown()) << "back in the first frame at time scale 0.1";
    r.app->SetTimeScale(1);

    // Empties the reference directly, as when the target has gone, and the arrow must notice
    // within one frame.
    r.arrow->target = Ref<Transform>();
    r.app->RunFrames(1);
    EXPECT_FALSE(r.Shown()) << "target gone";
}

TEST(ArrowController, WithTheMinimumDistanceOnlyTheDistanceDecides) {
    ArrowRig r;
    ASSERT_TRUE(r.Ready());
    r.gui->SetupArrow();
    r.arrow->SetTarget(r.target);
    r.arrow->SetupMinimumDistance(50);
    // The order of the rows matters, because exactly 50 keeps the previous state: after 49 the
    // arrow stays hidden, but after 51 it stays shown. It takes less than 50 to hide it and more
    // than 50 to show it.
    struct Case { float metres; bool shown; } cases[] = {
        {49, false}, {50, false}, {51, true}, {50, true}, {100, true}, {49.5f, false}, {80, true}};
    for (auto c : cases) {
        SCOPED_TRACE(c.metres);
        // Placed along x alone, so the distance equals the table's number.
        r.Place({c.metres, 0, 0});
        r.app->RunFrames(1);
        EXPECT_NEAR(r.arrow->dist, c.metres, 1e-3f);
        EXPECT_EQ(r.Shown(), c.shown);
        EXPECT_EQ(r.arrow->RenderDisabled(), !c.shown);
    }
    // A pause still hides it; after the pause, the distance decides again.
    r.app->SetTimeScale(0);
    r.app->RunFrames(1);
    EXPECT_FALSE(r.Shown());
    r.app->SetTimeScale(1);
    r.app->RunFrames(1);
    // The target is still 80 away from the last row, beyond the minimum of 50.
    EXPECT_TRUE(r.Shown());
}

TEST(ArrowController, InstanceFindsAnArrowNotYetSetUpAndIsEmptyWithoutOne) {
    TestApp app;
    EXPECT_EQ(ArrowController::Instance(), nullptr);
    GameObject& holder = app.CreateObject("Holder");
    // Made inactive before the arrow is added, so the arrow's own set-up has not run and Instance
    // has to search for it.
    holder.SetActive(false);
    auto& arrow = holder.AddComponent<ArrowController>();
    EXPECT_EQ(ArrowController::Instance(), &arrow) << "searched for, shown or hidden";
    // The search result is stored in the app's instance registry, where later lookups find it.
    EXPECT_EQ(app.Instances().Get<ArrowController>().Get(), &arrow) << "and recorded";
}

TEST(ProInvertedButton, ATapTogglesTheInputControllersProInvertedControlAndTheFace) {
    HudRig r;
    ASSERT_TRUE(r.Started());
    r.gui->ActivateProInvertedButtons();
    auto* button = HudPart<ProInvertedButton>(r, "ProInvertedButton");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->GetGameObject().ActiveInHierarchy());
    auto input = r.app->Instances().Get<InputController>();
    ASSERT_TRUE(input);
    Mesh* off = PrimitiveMesh(*r.app, PrimitiveType::Sphere);
    Mesh* on = PrimitiveMesh(*r.app, PrimitiveType::Cylinder);
    // Index 0 is the face for off and index 1 the face for on.
    button->meshes = {off, on};
    bool expected = false;
    for (int tap = 0; tap < 3; ++tap) {
        SCOPED_TRACE(tap);
        // The tap goes through the input system. If its finger end and pointer release both
        // toggled, the state would end where it began and the check would fail.
        r.app->GetSystem<InputSystem>()->Push(InputEvent::Tap("ProInvertedButton"));
        r.app->RunFrames(3);
        expected = !expected;
        EXPECT_EQ(button->pressed, expected);
        // The flag the controls read must change together with the button's own state, for three
        // taps as on, off, on.
        EXPECT_EQ(input->pro_inverted_button, expected);
        EXPECT_EQ(button->thisMesh->SharedMesh(), expected ? on : off);
    }
}

// Records what the match's game screen is told.
struct MicProbe : Behaviour {
    // Keeps the values in order, so both the number of messages and what they said can be checked.
    std::vector<bool> calls;
    void HandleMic(bool on) { calls.push_back(on); }
    static void Reflect(TypeBuilder<MicProbe>& t) { PW_MESSAGE(t, HandleMic); }
};

TEST(MicPressableButton, PressLooksForAFifthOfASecondOfRealTimeWhilePausedThenFlipsTheMicrophone) {
    HudRig r;
    ASSERT_TRUE(r.Started());
    GameObject* go = Hud(r, "MicButton");
    ASSERT_NE(go, nullptr);
    EXPECT_FALSE(go->ActiveSelf()) << "no match on the Airfield";
    // The button is hidden outside a match, so it is switched on together with its children before
    // it can be tapped.
    MySetActiveRecursively(go, true);
    auto* mic = go->GetComponent<MicPressableButton>();
    ASSERT_NE(mic, nullptr);
    auto& probe = r.app->Spawn<MicProbe>("MatchScreen");
    // HandleMic is sent to this object, so the probe takes the place of the match's screen.
    mic->guiController = &probe.GetGameObject();
    Mesh* regular = PrimitiveMesh(*r.app, PrimitiveType::Box);
    Mesh* pressed = PrimitiveMesh(*r.app, PrimitiveType::Sphere);
    Mesh* onIcon = PrimitiveMesh(*r.app, PrimitiveType::Cylinder);
    Mesh* offIcon = PrimitiveMesh(*r.app, PrimitiveType::Capsule);
    mic->regular = regular;
    mic->pressed = pressed;
    mic->on_icon = onIcon;
    mic->off_icon = offIcon;
    // Stops game time, so a press timed on it would never end.
    r.windows->PauseGame();
    ASSERT_EQ(r.app->GetTime().timeScale, 0);

    const bool states[] = {true, false};
    for (bool state : states) {
        SCOPED_TRACE(state);
        r.app->GetSystem<InputSystem>()->Push(InputEvent::Tap("MicButton"));
        // The tap needs a few frames to arrive, so timing starts when the press is seen to begin.
        ASSERT_TRUE(r.app->RunUntilOrFail([&] { return mic->Pressing(); }, 5, "the press begins"));
        double began = r.app->GetTime().realtimeSinceStartup;
        EXPECT_EQ(mic->mesh_->SharedMesh(), pressed);
        mic->FingerEnd();  // a second press within 0.15 s is ignored
        // A frame is run before each check, so the last one falls up to a frame after 0.13 s, at
        // about 0.147 s. The press must then end within five more frames, which catches one that
        // lasts too long.
        while (r.app->GetTime().realtimeSinceStartup - began < 0.13) {
            r.app->RunFrames(1);
            EXPECT_EQ(mic->mesh_->SharedMesh(), pressed);
        }
        ASSERT_TRUE(r.app->RunUntilOrFail([&] { return !mic->Pressing(); }, 5, "the press ends on real time"));
        EXPECT_EQ(mic->mesh_->SharedMesh(), regular);
        // The first press turns the microphone on and the second turns it off; the status, the
        // icon and the message must agree.
        EXPECT_EQ(mic->status, state);
        EXPECT_EQ(mic->icon_mesh->SharedMesh(), state ? onIcon : offIcon);
        ASSERT_FALSE(probe.calls.empty());
        EXPECT_EQ(probe.calls.back(), state);
    }
    // Four presses were made, two taps and two direct calls, and the ignored ones must not have
    // sent anything.
    EXPECT_EQ(probe.calls.size(), 2u) << "one flip per press";
}

}  // namespace
}  // namespace pw
