// HeliController2's rules one by one: the control tables, the dead zone, the battery bands, the
// hover assist, inverted flight, the slider defaults, and the force and torque of each model on a
// recording body.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "game/flight/heli_controller2.h"
#include "support/test_app.h"

namespace pw {
namespace {

// A body at rest that sums what the models apply, turned into world axes.
class RecordingBody final : public IHeliBody {
public:
    // At identity the body's own axes are the world axes, so relative and world calls add the same
    // vector until a test or a model turns the body.
    Quaternion rotation = Quaternion::Identity();
    Vector3 velocity, angularVelocity, position;
    Vector3 force, torque;           // world
    int atPosition = 0;
    bool rotationSet = false;

    Vector3 Velocity() const override { return velocity; }
    Vector3 AngularVelocity() const override { return angularVelocity; }
    Vector3 Position() const override { return position; }
    Quaternion Rotation() const override { return rotation; }
    // Takes effect at once: relative forces and torques applied later in the same model call are
    // turned by the new rotation.
    void SetRotation(const Quaternion& q) override { rotation = q; rotationSet = true; }
    // Adds up rather than overwrites, so a model that splits its push over several calls is judged
    // by the total.
    void AddForce(const Vector3& f) override { force += f; }
    void AddRelativeForce(const Vector3& f) override { force += rotation * f; }
    // The point of application is dropped, so an off-centre force leaves no torque here. Expected
    // torques therefore cover just what a model passes to the torque calls.
    void AddForceAtPosition(const Vector3& f, const Vector3&) override { force += f; ++atPosition; }
    void AddTorque(const Vector3& t) override { torque += t; }
    void AddRelativeTorque(const Vector3& t) override { torque += rotation * t; }
};

void ExpectNear(const Vector3& got, const Vector3& want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

// A helicopter object with an engine sound, two rotors, a rotor head, a back rotor and its blur
// materials; no scene hub and no input controller (the test writes the control values).
struct HeliRig {
    // The heli and engine pointers below refer to objects made through this app, so they are good
    // for as long as the rig lives.
    TestApp app;
    HeliController2* heli = nullptr;
    AudioSource* engine = nullptr;
    Material main, rear;

    HeliRig() {
        GameObject& g = app.CreateObject("Heli");
        engine = &g.AddComponent<AudioSource>();
        heli = &g.AddComponent<HeliController2>();
        // The rotors are children of the helicopter, so their local angles show the spin alone and
        // not a turn of the whole body.
        for (const char* n : {"Rotor0", "Rotor1"}) heli->main_rotors.push_back(&app.CreateObject(n, &g.GetTransform()).GetTransform());
        heli->main_rotors_axis.push_back(&app.CreateObject("Head", &g.GetTransform()).GetTransform());
        heli->back_rotor = &app.CreateObject("Back", &g.GetTransform()).GetTransform();
        heli->blade_brake = 0.001f;
        // Mass 2 against a full rotor force of 40 puts the hover velocity at 2 x 9.81 / 40 =
        // 0.4905, about half of full rotor speed.
        heli->mass = 2;
        heli->max_Rotor_Force = 40;
        heli->max_tail_Rotor_Force = 0.5f;
        app.RunFrames(1);
        // Attached after the first frame, so that frame cannot have written to these materials and
        // their colours come from the FrameUpdate a test calls itself.
        heli->main_blades_blur = &main;
        heli->rear_blades_blur = &rear;
    }
    // An angle in degrees that wraps at 360, so it can prove a turn over one short frame but not
    // count revolutions.
    float RotorAngle() const { return heli->main_rotors[0]->LocalEulerAngles().y; }
};

// Beyond the start value the roll is turn - start / 3, with the third subtracted whatever the
// sign: 0.5 - 0.1 = 0.4 and -0.5 - 0.1 = -0.6. A turn equal to the start value still gives 0, and
// a start of 0 passes the turn through unchanged.
TEST(HeliController2, TheThreeChannelRollStartsBeyondTheStartValueAndSubtractsAThirdOfItForBothSigns) {
    // The asymmetry (+0.5 gives 0.4, -0.5 gives -0.6) is the game's own rule.
    struct Case { float turn, start, roll; } cases[] = {
        {0.5f, 0.3f, 0.4f}, {-0.5f, 0.3f, -0.6f}, {0.2f, 0.3f, 0}, {-0.2f, 0.3f, 0}, {0.3f, 0.3f, 0}, {1, 0.3f, 0.9f}, {0.1f, 0, 0.1f}};
    for (auto c : cases) {
        SCOPED_TRACE(c.turn);
        EXPECT_NEAR(HeliThreeChannelRoll(c.turn, c.start), c.roll, 1e-6f);
    }
}

// The zone reaches 0.15 to either side. Outside it the blur alpha is thrust - 0.15, so 0.5 gives
// 0.35 and -0.2 gives -0.35, a negative alpha that is not clamped. The engine volume is 1.5 x
// thrust from 0.15 upwards and 0.1 below that, including for negative thrust.
TEST(HeliController2, InsideTheDeadZoneTheBladesStandTheBlurIsClearAndTheEngineIdles) {
    struct Case { float thrust; bool inverted, spins; float blurAlpha, volume; } cases[] = {
        {0.1f, false, false, 0, 0.1f},
        {-0.1f, false, false, 0, 0.1f},
        {0.14f, true, false, -0.01f, 0.1f},      // inverted flight shows the blur at idle
        {0.15f, false, false, 0, 0.15f * 1.5f},  // the sound runs, the blades still stand
        {-0.2f, false, true, -0.35f, 0.1f},      // below the zone the blades turn, the sound idles
        {0.5f, false, true, 0.35f, 0.75f},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.thrust);
        // A new rig for each row, because the rotor angle, the volume and the blur colour would
        // otherwise carry over from the row before.
        HeliRig r;
        r.heli->proInverted = c.inverted;
        r.heli->thrustInput = c.thrust;
        float before = r.RotorAngle();
        r.heli->FrameUpdate(1.0f / 60);
        // A single frame of 1/60 s has to move the blade by more than a thousandth of a degree to
        // count as spinning, which keeps rounding in the Euler angles from passing as a turn.
        EXPECT_EQ(std::fabs(r.RotorAngle() - before) > 1e-3f, c.spins);
        EXPECT_NEAR(r.main.color.a, c.blurAlpha, 1e-5f);
        EXPECT_EQ(r.main.color.r, 255) << "the blur colours carry the literal 255";
        EXPECT_NEAR(r.engine->volume, c.volume, 1e-5f);
    }
}

// With a full charge of 100 the factor is 1 above 25, 0.85 at 20 (between a sixth and a quarter)
// and 0.7 at 10 (below a ninth). Readings of 25, 16, 2, 1 and 0 match no band and return the
// factor passed in as the last one, which is why that argument differs from the band values.
TEST(HeliController2, TheBatteryBandsSetTheLiftFactorAndTheGapsKeepTheLastOne) {
    struct Case { float battery, last, effector; } cases[] = {
        {60, 0.5f, 1}, {26, 0.5f, 1}, {25, 0.5f, 0.5f},   // exactly a quarter matches no band
        {20, 0.5f, 0.85f}, {16, 0.5f, 0.5f},              // between a ninth and a sixth: a gap
        {10, 0.5f, 0.7f}, {2, 0.5f, 0.5f}, {1, 0.5f, 0.5f}, {0, 0.3f, 0.3f}};
    for (auto c : cases) {
        SCOPED_TRACE(c.battery);
        EXPECT_FLOAT_EQ(HeliBatteryEffector(c.battery, 100, c.last), c.effector);
    }
}

TEST(HeliController2, ADrainedBatteryIsEmptyWithNoLiftAndOnlyThePadOrRestartFillsIt) {
    HeliRig r;
    r.heli->battery_cons = true;
    r.heli->batteryFull = 100;
    // So little charge that one tenth of a second at full thrust uses more than is left. The
    // result must be exactly 0, not a negative remainder.
    r.heli->battery = 0.01f;
    r.heli->thrustInput = 1;
    r.heli->FrameUpdate(0.1f);
    EXPECT_EQ(r.heli->battery, 0);
    EXPECT_EQ(r.heli->batteryEffector, 0);
    // With the throttle closed nothing sets the factor anew: the bands hand back the last value
    // for an empty battery, so the 0 has to survive this frame.
    r.heli->thrustInput = 0;
    r.heli->FrameUpdate(0.1f);
    EXPECT_EQ(r.heli->batteryEffector, 0) << "an empty battery keeps no lift";
    RecordingBody body;
    // Full rotor speed would lift with 40 x 1 = 40, so a force near 0 can come from the battery
    // factor alone.
    r.heli->rotor_Velocity = 1;
    r.heli->HeliPhysics1(body, 0.02f);
    EXPECT_NEAR(body.force.y, 0, 1e-6f) << "no lift from the rotor";
    r.heli->Restart();
    EXPECT_EQ(r.heli->battery, 100);
}

TEST(HeliController2, TheHoverAssistEasesTheRotorTowardsTheHoverVelocityWhateverTheThrottle) {
    HeliRig r;
    r.heli->HCS = true;
    r.app.RunFrames(1);  // the body's mass is the template's
    float hover = 2 * 9.81f / 40;
    float dt = 0.1f;
    for (float thrust : {1.0f, 0.0f}) {
        SCOPED_TRACE(thrust);
        // Both passes start from a standing rotor, so equal results at full and at zero throttle
        // show that the throttle has no part in it.
        r.heli->rotor_Velocity = 0;
        r.heli->thrustInput = thrust;
        r.heli->FrameUpdate(dt);
        EXPECT_NEAR(r.heli->hover_Rotor_Velocity, hover, 1e-3f);
        // With dt = 0.1 one frame covers 0.1 x 0.1 x 5 = 5 percent of the way, from 0 to about
        // 0.0245. As dt enters squared, the easing depends on the frame rate: the same second cut
        // into shorter frames moves the rotor less.
        EXPECT_NEAR(r.heli->rotor_Velocity, hover * dt * dt * 5, 1e-4f) << "eased by dt squared x 5";
    }
    r.heli->HCS = false;
    r.heli->thrustInput = 0.8f;
    r.heli->FrameUpdate(dt);
    // Without assist there is no easing: the rotor jumps to 0.8 within one frame.
    EXPECT_NEAR(r.heli->rotor_Velocity, 0.8f, 1e-6f) << "without assist the rotor follows the throttle";
}

// Normal flight clamps the rotor velocity at 0, so a thrust of -0.6 stops the rotor, while
// inverted flight takes the value as it is, down to -1.
TEST(HeliController2, OnlyInvertedFlightLetsTheRotorVelocityGoNegative) {
    struct Case { bool inverted; float thrust, rv; } cases[] = {{false, -0.6f, 0}, {true, -0.6f, -0.6f}, {true, -1, -1}, {false, 1, 1}};
    for (auto c : cases) {
        SCOPED_TRACE(c.thrust);
        HeliRig r;
        r.heli->proInverted = c.inverted;
        r.heli->thrustInput = c.thrust;
        r.heli->FrameUpdate(1.0f / 60);
        EXPECT_NEAR(r.heli->rotor_Velocity, c.rv, 1e-6f);
    }
    HeliRig r;
    r.heli->proInverted = true;
    // Written straight into the field and followed by the physics step alone, so no frame update
    // replaces it; the lift becomes -0.5 x 40 = -20.
    r.heli->rotor_Velocity = -0.5f;
    RecordingBody body;
    r.heli->HeliPhysics1(body, 0.02f);
    EXPECT_LT(body.force.y, 0) << "a negative rotor velocity reverses the lift";
}

TEST(HeliController2, ForcesZeroTheHoverVelocitiesAndASliderWithoutSpanHasLevelZero) {
    HeliRig r;
    r.heli->HCS = true;
    // The hover velocity is a weight divided by the rotor's full force. A force of 0 must give 0
    // instead of an infinite value, which the assist would then ease the rotor towards and so
    // spoil rotor_Velocity as well.
    r.heli->max_Rotor_Force = 0;
    r.heli->max_tail_Rotor_Force = 0;
    r.heli->rotor_Velocity = 0.5f;
    r.heli->FrameUpdate(1.0f / 60);
    EXPECT_EQ(r.heli->hover_Rotor_Velocity, 0);
    EXPECT_EQ(r.heli->hover_Tail_Rotor_Velocity, 0);
    EXPECT_TRUE(std::isfinite(r.heli->rotor_Velocity));

    r.heli->pitchTurnStabylizer = 3;
    // The norm fits (value - start) / span, with the start second and the span third in the list:
    // (3 - 1) / 4 = 0.5. The next setting has a span of 0, where that division has no answer and
    // the level is 0 by rule.
    r.heli->pitchTurnStabylizer_settings = {true, 1, 4, 0, 0};
    r.heli->max_tail_Rotor_Force_settings = {true, 0.2f, 0, 0, 0};  // no span
    r.heli->SetupDefaults();
    EXPECT_FLOAT_EQ(r.heli->pitchTurnStabylizer_settings.default_m, 3);
    EXPECT_FLOAT_EQ(r.heli->pitchTurnStabylizer_settings.default_norm, 0.5f);
    EXPECT_EQ(r.heli->max_tail_Rotor_Force_settings.default_norm, 0);
}

TEST(HeliController2, EachModelAppliesItsForceAndTorqueForTheControlValues) {
    struct Case {
        const char* what;
        int model;
        float rv, thrust, pitch, roll, turn;
        bool pro3Ch, landed;
        // Expected sums in world axes. For the rotor force rows, lift is 40 x 0.5 = 20, the cyclic
        // pitch torque 20 x 0.01 x 0.5 = 0.1 and the three-channel roll torque -(20 x 0.02 x 0.4)
        // = -0.16. The cyclic row also carries a roll of 0.4 but no z torque, since the
        // three-channel mode is off there.
        Vector3 force, torque;
    } cases[] = {
        // rotor force: lift F rv, pitch torque rv F fwd pitch, tail torque turn x tail force
        {"rotor force, hover", 0, 0.5f, 0.5f, 0, 0, 0, false, false, {0, 20, 0}, {0, 0, 0}},
        {"rotor force, cyclic", 0, 0.5f, 0.5f, 0.5f, 0.4f, 0.2f, false, false, {0, 20, 0}, {0.5f * 40 * 0.01f * 0.5f, 0.2f * 0.5f, 0}},
        {"rotor force, three-channel roll", 0, 0.5f, 0.5f, 0, 0.4f, 0, true, false, {0, 20, 0}, {0, 0, -(0.5f * 40 * 0.02f * 0.4f)}},
        // torque model: lift thrust x power, pitch torque along right, yaw along up
        {"torque, climb", 1, 0, 0.6f, 0, 0, 0, false, false, {0, 0.6f * 20, 0}, {0, 0, 0}},
        {"torque, cyclic and yaw", 1, 0, 0.5f, 0.5f, 0, 0.3f, false, false, {0, 10, 0}, {0.25f * 0.5f, 0.2f * 0.3f, 0}},
        {"torque, landed: lift only", 1, 0, 0.5f, 0.5f, 0, 0.3f, false, true, {0, 10, 0}, {0, 0, 0}},
        {"torque, no push down", 1, 0, -0.5f, 0, 0, 0, false, false, {0, 0, 0}, {0, 0, 0}},
        // UFO: lift, sideways and forward forces of 2F, no tilt
        {"ufo", 2, 0.5f, 0.5f, 0.25f, -0.5f, 0.4f, false, false, {-0.5f * 80, 20, 0.25f * 80}, {0, 0.4f * 0.5f, 0}},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.what);
        HeliRig r;
        HeliController2& h = *r.heli;
        h.forward_Rotor_Torque_Multiplier = 0.01f;
        h.sideways_Rotor_Torque_Multiplier = 0.02f;
        h.max_rot_angle = 60;
        h.v_physics_m_2.enginePower = 20;
        h.v_physics_m_2.turningTorques = {0.25f, 0.2f, 0.25f};
        h.pro3Ch.on = c.pro3Ch;
        h.landed = c.landed;
        h.rotor_Velocity = c.rv;
        // The physics steps are called without a frame update, so the tail's balancing velocity
        // has to be written here from the lift being flown. The hover row then expects no yaw
        // torque, and the cyclic row just the pilot's 0.2 x 0.5 = 0.1.
        h.hover_Tail_Rotor_Velocity = HeliHoverVelocity(h.max_Rotor_Force * c.rv, h.max_tail_Rotor_Force);
        h.thrustInput = c.thrust;
        h.pitchInput = c.pitch;
        h.rollInput = c.roll;
        h.turnInput = c.turn;
        RecordingBody body;
        // The torque model takes no time step, unlike the other two, and it works from
        // thrustInput; its rows leave the rotor velocity at 0.
        if (c.model == 0) h.HeliPhysics1(body, 0.02f);
        else if (c.model == 1) h.HeliPhysics2(body);
        else h.UfoPhysics(body, 0.02f);
        ExpectNear(body.force, c.force, "force");
        ExpectNear(body.torque, c.torque, "torque");
    }
}

TEST(HeliController2, AModelNumberOutsideTheThreeAppliesNothing) {
    HeliRig r;
    // The models are numbered 0 to 2, so 3 is the first number that selects none of them. Full
    // thrust is held so that a fallback to some model would have a lift to show.
    r.heli->v_physics = 3;
    r.heli->thrustInput = 1;
    Vector3 start = r.heli->GetTransform().Position();
    r.app.RunFrames(30);
    EXPECT_EQ(r.heli->GetTransform().Position().y, start.y) << "no body: nothing moves";
}

}  // namespace
}  // namespace pw

#include "game/flight/heli_pad_controller.h"

namespace pw {
namespace {

TEST(HeliController2, PauseQuietsBothSoundSourcesAndUnpauseBringsThemBack) {
    HeliRig r;
    AudioSource& second = r.app.CreateObject("Second").AddComponent<AudioSource>();
    r.heli->audioSource2 = &second;
    // The order of the rows matters, because both use the same rig: the unpause starts from the
    // quiet 0.1 the pause left. The two sources return to different levels, 0.5 and 0.75.
    struct Case { const char* message; float engine, other; } cases[] = {{"PauseGame", 0.1f, 0.1f}, {"UnPauseGame", 0.5f, 0.75f}};
    for (auto c : cases) {
        SCOPED_TRACE(c.message);
        r.heli->GetGameObject().SendMessage(c.message);
        EXPECT_FLOAT_EQ(r.engine->volume, c.engine);
        EXPECT_FLOAT_EQ(second.volume, c.other);
    }
}

TEST(HeliPadController, TheRadarTurnsAboutItsOwnUpAxisAtItsSpeed) {
    TestApp app;
    auto& pad = app.Spawn<HeliPadController>("Pad");
    Transform& radar = app.CreateObject("Radar", &pad.GetTransform()).GetTransform();
    pad.radar = &radar;
    pad.radar_speed = 0.5f;
    app.RunFrames(60);
    // Sixty frames make one second, so half speed gives 130 x 0.5 = 65 degrees. The tolerance of 2
    // is worth almost two frames of turning.
    EXPECT_NEAR(radar.LocalEulerAngles().y, 65, 2.0f) << "130 degrees a second at speed 1";
    EXPECT_NEAR(radar.LocalEulerAngles().x, 0, 1e-3f);
}

// The levelling is left out only where working it out would not have set the body: over tilts
// from a millionth of a degree to a degree, any heading, and easing factors from 1e-4 to 1, every
// rotation it skips is one its levelled rotation turns by no more than the least turn.
TEST(HeliController2, LevellingIsLeftOutOnlyWhereItWouldNotTurnTheBody) {
    // A fixed seed draws the same sequence on every run, so a failure can be repeated.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> unit(0, 1);
    // Spreads the draws evenly over powers of ten: from 1e-6 to 1, a draw of 0.5 gives 1e-3. A
    // plain uniform draw would hardly ever reach the tiny tilts where the skip applies.
    auto logUniform = [&](float lo, float hi) { return lo * std::pow(hi / lo, unit(rng)); };
    int skipped = 0, wrong = 0;
    std::string example;
    for (int i = 0; i < 200000; ++i) {
        const float tilt = logUniform(1e-6f, 1.0f), share = unit(rng);
        // The tilt is shared between pitch and roll so that their sizes add up to it: a tilt of
        // 0.4 with a share of 0.25 gives 0.1 and 0.3.
        const float x = (unit(rng) < 0.5f ? -1 : 1) * tilt * share;
        const float z = (unit(rng) < 0.5f ? -1 : 1) * tilt * (1 - share);
        const Quaternion q = Quaternion::Euler(x, unit(rng) * 360, z);
        const float fz = logUniform(1e-4f, 1.0f), fx = fz * 0.5f;   // the rotor-force model's pair
        // Checks one direction: a skip must be harmless. Levelling that runs although it would
        // change nothing is passed over here and costs only work.
        if (!HeliLevellingTooSmall(Vector3::Angle(Vector3::Up(), q * Vector3::Up()), fx, fz)) continue;
        ++skipped;
        const float turn = Quaternion::Angle(q, HeliLevelled(q, fx, fz, 2));
        // A turn equal to the least turn is allowed. The counter goes up on failures alone, and
        // comparing its old value with 0 keeps the first failure as the example.
        if (turn > kHeliLevelTurn && wrong++ == 0)
            example = "tilt " + std::to_string(tilt) + ", factor " + std::to_string(fz) + ": turns " + std::to_string(turn);
    }
    // A rule that never skipped would have no wrong skips either, so at least 5 percent of the
    // 200000 draws have to be skipped for the next check to mean something.
    EXPECT_GT(skipped, 10000) << "the sweep should reach the small tilts the skip is for";
    EXPECT_EQ(wrong, 0) << "skipped a levelling that turns the body, e.g. " << example;
}

TEST(HeliController2, TheTiltBoundIsNeverBelowTheTilt) {
    std::mt19937 rng(12);
    std::uniform_real_distribution<float> unit(0, 1);
    auto logUniform = [&](float lo, float hi) { return lo * std::pow(hi / lo, unit(rng)); };
    auto sign = [&] { return unit(rng) < 0.5f ? -1.0f : 1.0f; };
    int below = 0;
    std::string example;
    for (int i = 0; i < 200000; ++i) {
        // Bodies turned by up to 60 degrees, and up vectors leaning down to where their squares are lost.
        Vector3 up = i % 2 ? Quaternion::Euler(sign() * logUniform(1e-6f, 60), unit(rng) * 360, sign() * logUniform(1e-6f, 60)) *
                                 Vector3::Up()
                           : Vector3{sign() * logUniform(1e-30f, 0.5f), 0.5f + unit(rng), sign() * logUniform(1e-30f, 0.5f)};
        // In the even draws the up vector is not of unit length: y lies between 0.5 and 1.5, and x
        // and z go down to 1e-30, whose square is 0 in a float. The bound has to hold there too.
        const float tilt = Vector3::Angle(Vector3::Up(), up), bound = HeliTiltAtMost(up);
        // Written as a negated comparison so that a NaN on either side counts as a failure; bound
        // < tilt would let it through.
        if (!(bound >= tilt) && below++ == 0) example = "tilt " + std::to_string(tilt) + ", bound " + std::to_string(bound);
    }
    EXPECT_EQ(below, 0) << "a bound below the tilt, e.g. " << example;
}

}  // namespace
}  // namespace pw
