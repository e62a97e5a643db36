// The VTOL tilt control: steps, the held finger, the display, the placing beside the stick, the
// servo sound; and on the shipped game, the set-up at start1 and the real touches.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/transform.h"
#include "engine/input/input_system.h"
#include "engine/render/text_mesh.h"
#include "game/controls/control_scene.h"
#include "game/controls/controls.h"
#include "support/test_app.h"

namespace pw {
namespace {

// A scene hub driven by hand. Start1 and Start2 both return start1, so raising that one flag
// passes both stages at once, while Start0 is true from the beginning.
class TiltScene final : public Behaviour, public IControlScene {
public:
    bool start1 = false;
    int device = 0;
    bool Start0() const override { return true; }
    bool Start1() const override { return start1; }
    bool Start2() const override { return start1; }
    int DeviceClass() const override { return device; }
    std::string VehicleResource() const override { return "TestVtol"; }
};

// What the control hands to the vehicle.
class TiltTarget final : public ControlTarget {
public:
    bool tilts = true;
    int calls = 0;
    // The -1 lies outside the control's range of 0 to 90, so an angle that was not handed over
    // cannot be taken for a real 0.
    float angle = -1, max = -1, min = -1;
    void SetControlInputs(float, float, float, float) override {}
    bool HasTiltingEngines() const override { return tilts; }
    void HandleVtolEngines(float a, float mx, float mn) override {
        ++calls;
        angle = a;
        max = mx;
        min = mn;
    }
};

std::unique_ptr<AudioClip> Clip(const char* name, float seconds) {
    // The length is counted in samples at 8000 a second on one channel, so a clip of 0.5 s has
    // 4000 of them.
    return AudioClip::Create(name, int(seconds * 8000), 1, 8000);
}

// A tilt control 0..90 starting at 90, steps of 5, 30 per second, with its display, two buttons,
// a stick to stand beside and the servo sound; the scene hub's start1 is raised by the test.
struct TiltRig {
    TestApp app;
    TiltScene* scene = nullptr;
    TiltTarget* plane = nullptr;
    VtolInputController* ctl = nullptr;
    VtolInputButton* up = nullptr;
    VtolInputButton* down = nullptr;
    VtolSoundController* servo = nullptr;
    AudioSource* source = nullptr;
    TextMesh* display = nullptr;
    Transform* stick = nullptr;
    // The rig owns the clips and passes plain pointers on. The tests compare those pointers with
    // the source's clip to tell which stage of the sound is set.
    std::unique_ptr<AudioClip> start = Clip("start", 0.3f), run = Clip("run", 0.5f), stop = Clip("stop", 0.2f);

    // With withPlane false, plane stays null, so such a test must not read the target's fields.
    explicit TiltRig(bool withPlane = true) {
        scene = &app.Spawn<TiltScene>("SceneController");
        if (withPlane) plane = &app.Spawn<TiltTarget>("Plane");
        GameObject& s = app.CreateObject("LeftStick");
        s.GetTransform().SetPosition({-5, -2, 10});
        stick = &s.GetTransform();
        GameObject& root = app.CreateObject("VtolControl");
        GameObject& shown = app.CreateObject("Angle", &root.GetTransform());
        display = &shown.AddComponent<TextMesh>();
        GameObject& sound = app.CreateObject("Servo", &root.GetTransform());
        source = &sound.AddComponent<AudioSource>();
        // With this off, a source found playing in a test was started by the servo controller and
        // not by its own creation.
        source->playOnAwake = false;
        servo = &sound.AddComponent<VtolSoundController>();
        servo->step1 = start.get();
        servo->step2 = run.get();
        servo->step3 = stop.get();
        ctl = &root.AddComponent<VtolInputController>();
        ctl->text_display = display;
        ctl->startRotation = 90;
        ctl->minVal = 0;
        ctl->maxVal = 90;
        ctl->updateSpeed = 30;
        // There are two offsets but one scale on purpose: device 1 then has a place of its own and
        // no scale, a case the placing test relies on.
        ctl->gui_offset = {{20, 5, 0}, {30, 5, 0}};
        ctl->gui_scales = {{2, 2, 2}};
        up = &MakeButton(root, "Up", 5, 1);
        down = &MakeButton(root, "Down", -5, -1);
        app.RunFrames(2);
    }
    // Call this after ctl and servo are set, since both pointers are copied into the button here.
    // The step is what a tap adds; the rate is multiplied by updateSpeed while the finger rests,
    // so 1 gives 30 a second upwards and -1 the same downwards.
    VtolInputButton& MakeButton(GameObject& root, const char* name, float step, float rate) {
        auto& b = app.CreateObject(name, &root.GetTransform()).AddComponent<VtolInputButton>();
        b.thisController = ctl;
        b.singleMod = step;
        b.constMod = rate;
        b.soundController = servo;
        return b;
    }
    // Raises start1 and runs frames so that the control can notice it. Anything about the vehicle,
    // the stick or the device that the set-up should see has to be changed before this call.
    void Begin() {
        scene->start1 = true;
        app.RunFrames(2);
    }
};

TEST(VtolInputController, AtStart1ItTakesTheStartAngleHandsItToThePlaneAndShowsIt) {
    TiltRig rig;
    EXPECT_FALSE(rig.display->GetGameObject().ActiveSelf()) << "hidden until the set-up";
    EXPECT_FALSE(rig.ctl->hasStarted);
    EXPECT_EQ(rig.plane->calls, 0);
    rig.Begin();
    EXPECT_TRUE(rig.ctl->hasStarted);
    EXPECT_FLOAT_EQ(rig.ctl->actualVal, 90);
    // Two frames have run and there is one call, so the angle is handed over at the set-up and not
    // repeated each frame.
    EXPECT_EQ(rig.plane->calls, 1);
    EXPECT_FLOAT_EQ(rig.plane->angle, 90);
    EXPECT_FLOAT_EQ(rig.plane->max, 90);
    EXPECT_FLOAT_EQ(rig.plane->min, 0);
    EXPECT_EQ(rig.display->text, "90");
    EXPECT_TRUE(rig.display->GetGameObject().ActiveSelf()) << "the vehicle tilts its engines";
}

TEST(VtolInputController, AVehicleWithoutTiltingEnginesKeepsTheControlHiddenAndGetsNoAngle) {
    TiltRig rig;
    // The flag is cleared between building the rig and Begin, because the vehicle's answer decides
    // at the set-up whether the control is shown.
    rig.plane->tilts = false;
    rig.Begin();
    EXPECT_FALSE(rig.display->GetGameObject().ActiveSelf());
    EXPECT_EQ(rig.plane->calls, 0);
    EXPECT_TRUE(rig.app.HasLog("the tilt control stays hidden"));
}

TEST(VtolInputController, ItStandsBesideTheStickScaledForTheDeviceAndTurnedAQuarterFromIt) {
    // An error is expected just where gui_offset has no entry for the device. A missing scale is
    // silent and leaves the control at its own scale of 1.
    struct Case { int device; Vector3 offset; float scale; bool error; } cases[] = {
        {0, {20, 5, 0}, 2, false},
        {1, {30, 5, 0}, 1, false},   // beyond gui_scales: the scale stays
        {5, {30, 5, 0}, 1, true},    // beyond gui_offset: the last entry
        {-1, {20, 5, 0}, 1, true},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.device);
        TiltRig rig;
        // The stick is turned and scaled so that a plain sum of position and offset would miss the
        // expected place.
        rig.stick->SetRotation(Quaternion::Euler(0, 0, 10));
        rig.stick->SetLocalScale({2, 2, 2});
        rig.scene->device = c.device;
        int errors = rig.app.ErrorCount();
        rig.Begin();
        Transform& tr = rig.ctl->GetTransform();
        // The offset is a tenth of the authored one and is taken in the stick's space. {20, 5, 0}
        // becomes {2, 0.5, 0}, doubles to {4, 1, 0} by the stick's scale, is turned by 10 degrees
        // and then added to the stick's position.
        Vector3 want = rig.stick->TransformPoint(c.offset * 0.1f);
        EXPECT_LT((tr.Position() - want).Magnitude(), 1e-4f);
        EXPECT_NEAR(tr.LocalScale().x, c.scale, 1e-5f);
        Quaternion rot = Quaternion::Euler(rig.stick->EulerAngles() - Vector3{90, 0, 0});
        // A quaternion and its negative stand for the same rotation, so the size of the dot
        // product is compared and not its sign.
        EXPECT_GT(std::fabs(Quaternion::Dot(tr.Rotation(), rot)), 0.9999f);
        EXPECT_EQ(rig.app.ErrorCount() > errors, c.error);
    }
}

TEST(VtolInputController, ATapMovesOneStepAndTheAngleStaysWithinItsBounds) {
    TiltRig rig;
    rig.Begin();
    // Setting the value directly skips the plane and the display; the tap brings them up to date.
    // 88 + 5 = 93 is cut to 90, and further down 3 - 5 = -2 is cut to 0.
    rig.ctl->actualVal = 88;
    rig.up->FingerBegin();
    rig.up->FingerEnd();
    EXPECT_FLOAT_EQ(rig.ctl->actualVal, 90);
    rig.up->FingerBegin();
    rig.up->FingerEnd();
    EXPECT_FLOAT_EQ(rig.ctl->actualVal, 90) << "held at maxVal";
    EXPECT_FLOAT_EQ(rig.plane->angle, 90);
    rig.ctl->actualVal = 3;
    rig.down->FingerBegin();
    rig.down->FingerEnd();
    EXPECT_FLOAT_EQ(rig.ctl->actualVal, 0);
    EXPECT_EQ(rig.display->text, "0");
    EXPECT_FLOAT_EQ(rig.plane->angle, 0);
}

TEST(VtolInputController, AFingerRestingChangesTheAngleAtItsRateAndASlidingOneDoesNot) {
    TiltRig rig;
    rig.Begin();
    rig.ctl->actualVal = 0;
    rig.up->FingerBegin();  // one step of 5
    for (int i = 0; i < 120; ++i) {  // 2 s resting
        rig.app.RunFrames(1);
        // The message is sent by name, as the dispatcher does, so the test also covers the
        // button's answer to that name.
        rig.up->GetGameObject().SendMessage("FingerStatic");
    }
    // The step of 5 plus 2 s at 30 a second makes 65. One frame is worth 0.5, so the tolerance
    // allows for about two frames.
    EXPECT_NEAR(rig.ctl->actualVal, 65, 1.0f);
    float rested = rig.ctl->actualVal;
    for (int i = 0; i < 30; ++i) {  // sliding: the dispatcher sends FingerMove
        rig.app.RunFrames(1);
        rig.up->GetGameObject().SendMessage("FingerMove");
    }
    EXPECT_FLOAT_EQ(rig.ctl->actualVal, rested);
    // Another second would add 30 and reach 95, so the bound of 90 has to stop it.
    for (int i = 0; i < 60; ++i) {  // resting again, up to the bound
        rig.app.RunFrames(1);
        rig.up->GetGameObject().SendMessage("FingerStatic");
    }
    EXPECT_FLOAT_EQ(rig.ctl->actualVal, 90);
    rig.up->FingerEnd();
    rig.up->FingerStatic();
    EXPECT_FLOAT_EQ(rig.ctl->actualVal, 90);
    EXPECT_FALSE(rig.up->pressed);
}

// A touch reaches the button as a finger and as the mouse that the finger moves.
TEST(VtolInputButton, APressCountsOnceWhetherItComesAsAFingerAsTheMouseOrAsBoth) {
    enum Way { Finger, Mouse };
    struct Case { const char* what; std::vector<Way> presses; } cases[] = {
        {"a finger", {Finger}}, {"the mouse", {Mouse}}, {"a finger, then its mouse", {Finger, Mouse}},
        {"the mouse, then its finger", {Mouse, Finger}}, {"the mouse twice", {Mouse, Mouse}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TiltRig rig;
        rig.Begin();
        rig.ctl->actualVal = 50;
        // The second round shows that a release makes the button ready again: 50 goes to 55 and
        // then to 60, however many events make up a press.
        for (int round = 1; round <= 2; ++round) {
            for (Way w : c.presses) {
                if (w == Finger) rig.up->FingerBegin();
                else rig.up->OnPointerDown();
            }
            EXPECT_FLOAT_EQ(rig.ctl->actualVal, 50 + 5 * round);
            EXPECT_TRUE(rig.up->pressed);
            // Both kinds of release are sent whichever way the press came, so a release without
            // its matching press must do no harm to the state.
            rig.up->FingerEnd();
            rig.up->OnPointerUp();
            EXPECT_FALSE(rig.up->pressed);
            EXPECT_FALSE(rig.up->mouseCheck);
        }
    }
}

TEST(VtolInputController, TheDisplayShowsTheNearestWholeNumberHalvesToEven) {
    // Ties go to the even neighbour, so 12.5 gives 12 and 13.5 gives 14. A value that rounds to
    // zero from below is written as 0, without a minus sign.
    struct Case { float angle; const char* text; } cases[] = {
        {12.5f, "12"}, {13.5f, "14"}, {12.49f, "12"}, {12.51f, "13"}, {0.5f, "0"}, {-0.5f, "0"}, {89.6f, "90"}, {-7.5f, "-8"},
    };
    for (auto c : cases) EXPECT_EQ(VtolAngleText(c.angle), c.text) << c.angle;
    TiltRig rig;
    rig.Begin();
    // 7.5 + 5 = 12.5 carries the tie rule through to the real display, which shows 12.
    rig.ctl->actualVal = 7.5f;
    rig.ctl->UpdateVectorSingle(5);
    EXPECT_EQ(rig.display->text, "12");
}

TEST(VtolInputController, WithoutAPlaneTheAngleAndTheDisplayStillChange) {
    TiltRig rig(false);
    rig.Begin();
    EXPECT_TRUE(rig.ctl->hasStarted);
    EXPECT_EQ(rig.display->text, "90");
    rig.down->FingerBegin();
    rig.down->FingerEnd();
    EXPECT_FLOAT_EQ(rig.ctl->actualVal, 85);
    EXPECT_EQ(rig.display->text, "85");
}

TEST(VtolSoundController, AHeldButtonPlaysTheStartClipThenLoopsTheRunClipAndTheLiftPlaysTheStop) {
    TiltRig rig;
    rig.Begin();
    rig.up->FingerBegin();
    EXPECT_TRUE(rig.servo->started);
    EXPECT_EQ(rig.source->clip.Get(), rig.start.get());
    EXPECT_FALSE(rig.source->loop);
    EXPECT_TRUE(rig.source->IsPlaying());
    rig.app.RunFor(0.4);  // past the start clip's 0.25 s
    EXPECT_EQ(rig.source->clip.Get(), rig.run.get());
    EXPECT_TRUE(rig.source->loop);
    EXPECT_TRUE(rig.source->IsPlaying());
    rig.up->FingerEnd();
    EXPECT_FALSE(rig.servo->started);
    EXPECT_EQ(rig.source->clip.Get(), rig.stop.get());
    EXPECT_FALSE(rig.source->loop);
    EXPECT_TRUE(rig.source->IsPlaying());
}

TEST(VtolSoundController, AQuickTapPlaysTheStopClipAtTheLiftAndAgainWhenTheStartClipsTimeIsOver) {
    TiltRig rig;
    rig.Begin();
    rig.up->FingerBegin();
    // One frame is far shorter than the start clip, so the lift comes while the start stage is
    // still waiting to end.
    rig.app.RunFrames(1);
    rig.up->FingerEnd();
    EXPECT_EQ(rig.source->clip.Get(), rig.stop.get());
    EXPECT_TRUE(rig.source->IsPlaying());
    rig.app.RunFor(0.15);
    float into = rig.source->GetTime();
    EXPECT_GT(into, 0.1f) << "the first stop clip plays on";
    rig.app.RunFor(0.15);  // the start clip's 0.25 s are over: the stop clip again, from its start
    EXPECT_EQ(rig.source->clip.Get(), rig.stop.get());
    EXPECT_TRUE(rig.source->IsPlaying());
    // The clip is 0.2 s long and had passed 0.1 s before another 0.15 s ran. A smaller time now,
    // while still playing, means that it was started a second time.
    EXPECT_LT(rig.source->GetTime(), into);
    EXPECT_FALSE(rig.servo->started);
    // Half a second outlasts the stop clip, so a source still playing after it would have to be
    // looping.
    rig.app.RunFor(0.5);
    EXPECT_NE(rig.source->clip.Get(), rig.run.get()) << "no run loop after a tap";
    EXPECT_FALSE(rig.source->IsPlaying());
}

}  // namespace
}  // namespace pw
