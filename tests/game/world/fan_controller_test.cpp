/*
 * Checks a fan that pushes a body with its wind, spins its blades and sways its head, and the
 * handler that passes a track's settings to a list of fans. A fan runs when its area has sent
 * SimpleEnable and its mainSwitch is on; ms holds the outcome, and wind, sound, particles and
 * moving parts follow it. The wind tests read the push off a body's velocity after some physics
 * frames. The controller tests send the area's messages by name, then run frames wherever the
 * fan's update has to apply the result. The falloff and the sway direction are also checked as
 * plain functions.
 */
#include "game/world/fan_controller.h"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "game/world/fan_wind_trigger.h"
#include "game/world/fans_handler.h"
#include "support/test_app.h"

namespace pw {
namespace {

// The rig's body is on the first layer and its wind mask selects that layer. No object of the rig
// is on the second, so a mask of kOtherLayer leaves the line test nothing to meet.
constexpr int kPlayerLayer = 8;
constexpr int kOtherLayer = 9;

// The law is 1 - dist / maxDist, cut off at 0: 5 m of 20 gives 0.75, while 30 m of 20 would give
// -0.5, a pull, and must give 0. The second row of cases holds the reaches the formula can't take.
// Zero would divide 0 by 0, -5 at 1 m would give 1.2, and an infinite reach would give full wind
// at any distance; each must give 0, as must a NaN on either side.
TEST(FanWindTrigger, TheWindFallsLinearlyToNothingAtMaxDistAndNeverPulls) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case { float maxDist, dist, factor; } cases[] = {
        {20, 0, 1},    {20, 5, 0.75f}, {20, 10, 0.5f}, {20, 20, 0},   {20, 30, 0},  {20, 1000, 0},
        {0, 0, 0},     {0, 5, 0},      {-5, 1, 0},     {20, nan, 0},  {nan, 5, 0},  {inf, 5, 0},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.maxDist) + " m, at " + std::to_string(c.dist) + " m");
        // EXPECT_FLOAT_EQ fails on a NaN, so a factor that lets one through can't pass.
        EXPECT_FLOAT_EQ(FanWindTrigger::WindFactor(c.maxDist, c.dist), c.factor);
    }
}

// A fan at the origin blowing along +z: its wind volume is a trigger box 10 x 10 x 40 m in front
// of it (on "Ignore Raycast", so the line test never meets it), and a 1 kg body without gravity
// stands in it.
struct FanRig {
    TestApp app;
    FanController* fan = nullptr;
    FanWindTrigger* wind = nullptr;
    Rigidbody* body = nullptr;

    // Builds the fan and the body completely before the first frame runs. With the default
    // position the body stands 5 m of 20 away, where the factor is 0.75.
    explicit FanRig(Vector3 bodyAt = {0, 0, 5}, std::string tag = "Player") {
        App::Scope scope(app);
        GameObject& root = app.CreateObject("Fan");
        root.AddComponent<AudioSource>();
        fan = &root.AddComponent<FanController>();
        fan->mainSwitch = true;
        fan->bladesOn = true;
        fan->windPower = 100;
        GameObject& vol = app.CreateObject("Wind", &root.GetTransform());
        vol.SetLayer(kIgnoreRaycastLayer);
        auto& box = vol.AddComponent<BoxCollider>();
        box.isTrigger = true;
        // With its centre at 20 the box spans z 0 to 40, twice the 20 m of maxDist. A body at z 30
        // is therefore inside the trigger but out of the wind's reach, which one of the no-push
        // cases needs.
        box.size = {10, 10, 40};
        box.center = {0, 0, 20};
        wind = &vol.AddComponent<FanWindTrigger>();
        wind->fanController = fan;
        wind->maxDist = 20;
        wind->ray_check = &root.GetTransform();
        wind->layerMask = LayerMask::Of(kPlayerLayer);
        fan->windTrigger = wind;

        GameObject& plane = app.CreateObject("Plane");
        plane.tag = std::move(tag);
        plane.SetLayer(kPlayerLayer);
        plane.GetTransform().SetPosition(bodyAt);
        body = &plane.AddComponent<Rigidbody>();
        // One kilogram without gravity makes the numbers easy to follow: 100 N at 0.75 is 75 m/s2,
        // about 7.5 m/s after a tenth of a second, and without wind the velocity stays exactly 0.
        body->mass = 1;
        body->useGravity = false;
        plane.AddComponent<BoxCollider>();
        app.RunFrames(1);
    }

    // Runs about `frames` frames and gives the body's velocity along the wind.
    float Push(int frames = 6) {
        // Starting from rest makes the returned value the gain of these frames alone.
        body->SetVelocity({0, 0, 0});
        app.RunFrames(frames);
        return body->Velocity().z;
    }
};

TEST(FanWindTrigger, ARunningFanPushesAPlayerBodyInItsVolumeAlongItsForwardAxis) {
    FanRig rig;
    // Switched on before the push, because the last check counts messages that are logged during
    // the steps.
    rig.app.GetLog().SetDebugBuild(true);
    rig.fan->SendMessage("SimpleEnable");
    ASSERT_TRUE(rig.fan->ms);
    float v = rig.Push();
    EXPECT_GT(v, 1.0f) << "100 N at three quarters on 1 kg for a tenth of a second";
    EXPECT_NEAR(std::fabs(rig.body->Velocity().x) + std::fabs(rig.body->Velocity().y), 0, 1e-3);
    EXPECT_GT(rig.wind->LastFactor(), 0.7f);
    // The body starts at 0.75 and drifts away from the fan, so the factor can only fall. A value
    // above 0.7 means it is still nearer than 6 m.
    EXPECT_LE(rig.wind->LastFactor(), 0.75f);
    EXPECT_GT(rig.app.LogCount("FanWinTrigger      dist : "), 0) << "each step's distance and factor in a debug build";
}

// Each row spoils one condition of the push that the test above shows working, so a zero can be
// put down to that condition.
TEST(FanWindTrigger, NoPushWhereTheLawOrTheFanSaysNone) {
    struct Case {
        const char* what;
        Vector3 at;
        const char* tag;
        bool enable, blades;
        float maxDist;
        int maskLayer;
    } cases[] = {
        {"not tagged Player", {0, 0, 5}, "Untagged", true, true, 20, kPlayerLayer},
        {"the area never enabled the fan", {0, 0, 5}, "Player", false, true, 20, kPlayerLayer},
        {"blades off", {0, 0, 5}, "Player", true, false, 20, kPlayerLayer},
        {"the line test meets nothing", {0, 0, 5}, "Player", true, true, 20, kOtherLayer},
        {"beyond maxDist but inside the volume", {0, 0, 30}, "Player", true, true, 20, kPlayerLayer},
        {"a volume with no reach", {0, 0, 5}, "Player", true, true, 0, kPlayerLayer},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        // A new rig for each row keeps velocity, messages and settings from carrying over to the
        // next.
        FanRig rig(c.at, c.tag);
        rig.fan->bladesOn = c.blades;
        rig.wind->maxDist = c.maxDist;
        rig.wind->layerMask = LayerMask::Of(c.maskLayer);
        if (c.enable) rig.fan->SendMessage("SimpleEnable");
        float v = rig.Push();
        EXPECT_TRUE(std::isfinite(v));
        // Exact equality is meant: nothing else acts on the body, so even a tiny push counts as a
        // failure.
        EXPECT_EQ(v, 0.0f);
    }
}

TEST(FanWindTrigger, TheTorqueScalesWithTheSameFactor) {
    FanRig rig;
    // Without a force the body stays at 5 m, so the factor doesn't change and the spin comes from
    // the torque alone.
    rig.fan->windPower = 0;
    rig.fan->windTorque = {0, 2, 0};
    rig.fan->SendMessage("SimpleEnable");
    rig.body->SetAngularVelocity({0, 0, 0});
    rig.app.RunFrames(3);
    EXPECT_GT(rig.body->AngularVelocity().y, 0.0f);
    rig.fan->SendMessage("SimpleDisable");
    rig.app.RunFrames(1);  // the last stay's torque acts in the step after it
    rig.body->SetAngularVelocity({0, 0, 0});
    rig.app.RunFrames(3);
    EXPECT_EQ(rig.body->AngularVelocity().y, 0.0f);
}

// The switches: the area's messages, the mode's LateSetup, with the sound and the particles.
TEST(FanController, RunsOnlyWhileItsAreaIsActiveAndTheTrackAllowsIt) {
    // The fan takes up mainSwitch when Enable or Late arrives, and Late works from whether the
    // area is active. In SwitchOff, Enable, SwitchOn, Late the fan is still off after Enable and
    // starts with Late; after Disable, Late leaves it off although the switch is set.
    enum Step { Enable, Disable, Late, SwitchOn, SwitchOff };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        bool running;
    } cases[] = {
        {"created", {}, false},
        {"LateSetup without the area", {SwitchOn, Late}, false},
        {"the area with the switch", {SwitchOn, Enable}, true},
        {"the area without the switch", {SwitchOff, Enable}, false},
        {"the switch set later, then LateSetup", {SwitchOff, Enable, SwitchOn, Late}, true},
        {"LateSetup with the switch cleared", {SwitchOn, Enable, SwitchOff, Late}, false},
        {"the area left with the switch set", {SwitchOn, Enable, Disable}, false},
        {"the area entered again", {SwitchOn, Enable, Disable, Enable}, true},
        {"LateSetup after the area was left", {SwitchOn, Enable, Disable, Late}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestApp app;
        GameObject& root = app.CreateObject("Fan");
        auto& sound = root.AddComponent<AudioSource>();
        // Looping keeps the sound playing through the frames before the check, however short the
        // clip is.
        sound.loop = true;
        sound.clip = app.GetResources().Load<AudioClip>("SoundFx/hit");
        ASSERT_TRUE(sound.clip);
        GameObject& particles = app.CreateObject("Particles", &root.GetTransform());
        auto& fan = root.AddComponent<FanController>();
        fan.useParticles = true;
        fan.particleObj = &particles;
        app.RunFrames(1);
        EXPECT_FALSE(particles.ActiveSelf()) << "switched off when created";
        for (Step s : c.steps) {
            switch (s) {
                case Enable: root.SendMessage("SimpleEnable"); break;
                case Disable: root.SendMessage("SimpleDisable"); break;
                case Late: fan.LateSetup(); break;
                case SwitchOn: fan.mainSwitch = true; break;
                case SwitchOff: fan.mainSwitch = false; break;
            }
        }
        // The steps themselves run no frames; these give the fan's update time to bring sound and
        // particles in line with ms.
        app.RunFrames(2);
        EXPECT_EQ(fan.ms, c.running);
        EXPECT_EQ(sound.IsPlaying(), c.running);
        EXPECT_EQ(particles.ActiveSelf(), c.running);
    }
}

TEST(FanController, WithoutParticlesTheWindObjectStaysOff) {
    TestApp app;
    GameObject& root = app.CreateObject("Fan");
    GameObject& particles = app.CreateObject("Particles", &root.GetTransform());
    auto& fan = root.AddComponent<FanController>();
    fan.particleObj = &particles;
    fan.mainSwitch = true;
    app.RunFrames(1);
    root.SendMessage("SimpleEnable");
    ASSERT_TRUE(fan.ms);
    particles.SetActive(true);  // something else switched it on
    app.RunFrames(1);
    EXPECT_TRUE(particles.ActiveSelf()) << "a running fan leaves it";
    root.SendMessage("SimpleDisable");
    // Switched on after the message, so that it takes the fan's per-frame update, not the handling
    // of SimpleDisable, to turn it off again.
    particles.SetActive(true);
    app.RunFrames(1);
    EXPECT_FALSE(particles.ActiveSelf()) << "a stopped fan switches it off each frame";
}

TEST(FanController, TheBladesSpinAndTheHeadTurnsOnlyWhileRunning) {
    TestApp app;
    GameObject& root = app.CreateObject("Fan");
    GameObject& head = app.CreateObject("Head", &root.GetTransform());
    // The blades hang below the head, which hangs below the root. Local angles therefore show each
    // part's own turning, without the head's yaw mixed into the blades.
    GameObject& blades = app.CreateObject("Blades", &head.GetTransform());
    auto& fan = root.AddComponent<FanController>();
    fan.topPart = &head.GetTransform();
    fan.blades = &blades.GetTransform();
    fan.bladesSpeed = 60;
    fan.rotationSpeed = 30;
    fan.rotationOn = true;
    fan.bladesOn = true;
    fan.mainSwitch = true;
    app.RunFor(0.5);
    EXPECT_NEAR(blades.GetTransform().LocalEulerAngles().z, 0, 1e-3) << "off until its area enables it";
    EXPECT_NEAR(head.GetTransform().LocalEulerAngles().y, 0, 1e-3);
    root.SendMessage("SimpleEnable");
    // Half a second at 60 and 30 degrees per second gives 30 and 15 degrees; the tolerances allow
    // for a frame or two more or less. The head's 15 degrees lie well inside its sway limits, so
    // it doesn't reverse here.
    app.RunFor(0.5);
    EXPECT_NEAR(blades.GetTransform().LocalEulerAngles().z, 30, 1.5f);
    EXPECT_NEAR(head.GetTransform().LocalEulerAngles().y, 15, 1.0f);
}

TEST(FanController, TheSwayPointsBackTowardRestPastItsLimits) {
    // Yaw runs from 0 to 360, so the limits of 50 degrees to each side are 50 and 310. Just past
    // them the sign is forced toward rest, whatever it was: 55 gives -30 for both 30 and -30, 280
    // gives 30 for both. On the limits, between them, and at 150 on the far side, the speed is
    // returned unchanged.
    struct Case { float yaw, speed, expected; } cases[] = {
        {55, 30, -30},  {55, -30, -30}, {100, 30, -30}, {150, 30, 30},  {150, -30, -30}, {250, -30, 30},
        {280, -30, 30}, {280, 30, 30},  {309, -30, 30}, {10, 30, 30},   {10, -30, -30},  {330, -30, -30},
        {50, 30, 30},   {310, -30, -30},
    };
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.yaw) + " degrees at " + std::to_string(c.speed));
        EXPECT_EQ(FanController::SwaySpeed(c.yaw, c.speed), c.expected);
    }
}

// A head that stands a little past its limit must come back, not flip its direction each frame.
TEST(FanController, AHeadPastItsLimitTurnsBackWithoutChattering) {
    for (float start : {55.0f, 300.0f}) {
        SCOPED_TRACE(start);
        TestApp app;
        GameObject& root = app.CreateObject("Fan");
        GameObject& head = app.CreateObject("Head", &root.GetTransform());
        head.GetTransform().SetLocalEulerAngles({0, start, 0});
        auto& fan = root.AddComponent<FanController>();
        fan.topPart = &head.GetTransform();
        // The sign is chosen to make things hard: 55 grows, and 300, which is -60, falls further.
        fan.rotationSpeed = start < 180 ? 60.0f : -60.0f;  // heading further out
        fan.rotationOn = true;
        fan.mainSwitch = true;
        app.RunFrames(1);
        root.SendMessage("SimpleEnable");
        // Maps 300 to -60, so one check on the absolute value serves both sides.
        auto signedYaw = [&] {
            float y = head.GetTransform().LocalEulerAngles().y;
            return y > 180 ? y - 360 : y;
        };
        ASSERT_TRUE(app.RunUntilOrFail([&] { return std::fabs(signedYaw()) < 45; }, 120, "the head back inside its limits"));
        // Then it swings between its limits for a while, never far past them.
        int reversals = 0;
        float last = fan.rotationSpeed;
        for (int frame = 0; frame < 60 * 10; ++frame) {
            app.RunFrames(1);
            // At 60 degrees per second a frame turns the head about 1 degree, so 55 leaves room
            // for the overshoot past 50.
            ASSERT_LT(std::fabs(signedYaw()), 55.0f) << "frame " << frame;
            // The fan writes its reversed speed back to rotationSpeed, so a change of sign there
            // is a turn of the head. Ten seconds cover 600 degrees, about six crossings of the 100
            // between the limits; a head that flipped each frame would count hundreds.
            if ((fan.rotationSpeed > 0) != (last > 0)) ++reversals;
            last = fan.rotationSpeed;
        }
        EXPECT_GE(reversals, 4);
        EXPECT_LE(reversals, 8) << "one reversal at each limit";
    }
}

TEST(FansHandler, TheTracksSetUpGoesToTheFansInOrder) {
    TestApp app;
    auto& handler = app.Spawn<FansHandler>("Fans");
    std::vector<FanController*> fans;
    for (int i = 0; i < 3; ++i) {
        fans.push_back(&app.Spawn<FanController>("Fan" + std::to_string(i)));
        handler.fans.emplace_back(fans.back());
    }
    app.RunFrames(1);
    for (auto* f : fans) f->SendMessage("SimpleEnable");  // all three areas active; none allowed yet
    // The order of the rows matters, as both use the same fans: once LateSetup has started fan 0,
    // the row that expects it to be still stopped could not hold.
    struct Case { bool late; bool running0; } cases[] = {{false, false}, {true, true}};
    for (auto c : cases) {
        SCOPED_TRACE(c.late);
        // Each pair is mainSwitch, then rotationOn. Two pairs for three fans leave the third as it
        // is.
        handler.SetupFans({{true, false}, {false, true}}, c.late);
        EXPECT_TRUE(fans[0]->mainSwitch);
        EXPECT_FALSE(fans[0]->rotationOn);
        EXPECT_FALSE(fans[1]->mainSwitch);
        EXPECT_TRUE(fans[1]->rotationOn);
        EXPECT_EQ(fans[0]->ms, c.running0) << "the cargo mode sets the switches without LateSetup";
        EXPECT_FALSE(fans[1]->ms);
        EXPECT_FALSE(fans[2]->ms);
    }
    EXPECT_EQ(app.ErrorCount(), 0);
    // Four pairs for three fans: the surplus one, index 3, is reported once, and the others still
    // reach their fans.
    handler.SetupFans({{true, true}, {true, true}, {true, true}, {true, true}}, true);
    EXPECT_EQ(app.LogCount("the track's fan 3 has no fan"), 1);
    EXPECT_TRUE(fans[2]->ms);
}

}  // namespace
}  // namespace pw
