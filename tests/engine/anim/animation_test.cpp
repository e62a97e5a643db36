/*
 * Checks how the Animation component starts, advances, wraps, fades and stops its clips. Except
 * for the automatic-play test, each test builds its own AnimApp, starts a clip by name, runs a
 * fixed number of frames and then reads the clip's state. Frame counts stand for time at 60 frames
 * a second, so 30 frames are half a second of clip at normal speed.
 */
#include "engine/anim/anim.h"

#include <gtest/gtest.h>

#include "support/test_app.h"

namespace pw {
namespace {

// Length of one test frame in seconds; the frame counts below rely on the test app stepping by
// this much.
constexpr float kFrame = 1.0f / 60.0f;

// One object with five clips, one for each wrap mode used here. "Plain" leaves its mode to the
// component.
struct AnimApp {
    TestApp app;
    Animation* anim;
    AnimApp() {
        anim = &app.Spawn<Animation>("door");
        // Without this the component could start a clip by itself, and the tests would not begin
        // from a stopped state.
        anim->playAutomatically = false;
        anim->clips = {
            {"Once", 1.0f, WrapMode::Once, 30},
            {"Loop", 1.0f, WrapMode::Loop, 30},
            {"Ping", 1.0f, WrapMode::PingPong, 30},
            {"Clamp", 1.0f, WrapMode::ClampForever, 30},
            {"Plain", 0.5f, WrapMode::Default, 30},
        };
    }
};

TEST(Animation, OnceClipStopsAtItsEndAndRewinds) {
    AnimApp a;
    ASSERT_TRUE(a.anim->Play("Once"));
    a.app.RunFrames(30);
    EXPECT_TRUE(a.anim->IsPlaying("Once"));
    EXPECT_NEAR((*a.anim)["Once"].time, 0.5f, 1e-4f);
    EXPECT_NEAR((*a.anim)["Once"].NormalizedTime(), 0.5f, 1e-4f);
    // Half of the one-second clip is left, about 30 frames. The range of 29 to 31 allows for
    // rounding in the summed time, and the limit of 200 keeps a clip that never stops from hanging
    // the test.
    int frames = 0;
    while (a.anim->IsPlaying("Once") && frames < 200) {
        a.app.Frame();
        ++frames;
    }
    EXPECT_GE(frames, 29);
    EXPECT_LE(frames, 31);
    EXPECT_FALSE(a.anim->IsPlaying());
    EXPECT_FLOAT_EQ(a.anim->GetState("Once")->time, 0.0f);
}

// Each case gives the clip point after a number of frames. "Ping" at 75 frames is 1.25 s in, so it
// is 0.25 s into its way back, at 0.75; at 135 frames (2.25 s) it runs forward again, at 0.25.
// "Clamp" holds its end and still counts as playing, while "Once" and "Plain" are back at 0 and
// stopped.
TEST(Animation, WrapModesPlaceTheClipPointOverTime) {
    struct Case { const char* clip; int frames; float wrapped; bool playing; } cases[] = {
        {"Loop", 30, 0.5f, true},   {"Loop", 75, 0.25f, true},  {"Loop", 150, 0.5f, true},
        {"Ping", 30, 0.5f, true},   {"Ping", 75, 0.75f, true},  {"Ping", 105, 0.25f, true},
        {"Ping", 135, 0.25f, true}, {"Clamp", 30, 0.5f, true},  {"Clamp", 180, 1.0f, true},
        {"Once", 30, 0.5f, true},   {"Once", 90, 0.0f, false},  {"Plain", 45, 0.0f, false},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << c.clip << " after " << c.frames << " frames");
        // A new app for each case, so that no time or clip state carries over from the case
        // before.
        AnimApp a;
        ASSERT_TRUE(a.anim->Play(c.clip));
        a.app.RunFrames(c.frames);
        EXPECT_EQ(a.anim->IsPlaying(c.clip), c.playing);
        EXPECT_NEAR(a.anim->GetState(c.clip)->WrappedTime(), c.wrapped, 1e-3f);
    }
}

TEST(Animation, PingPongRunsBackwardOnItsSecondPass) {
    AnimApp a;
    a.anim->Play("Ping");
    a.app.RunFrames(66);  // 1.1 s: coming back
    float before = a.anim->GetState("Ping")->WrappedTime();
    // From 1.1 s to 1.2 s the clip point should fall from 0.9 to 0.8.
    a.app.RunFrames(6);
    EXPECT_LT(a.anim->GetState("Ping")->WrappedTime(), before);
}

TEST(Animation, SpeedScalesTimeAndTimeScaleZeroStandsStill) {
    AnimApp a;
    (*a.anim)["Once"].speed = 2.0f;
    a.anim->Play("Once");
    // 15 frames are 0.25 s, which at double speed moves the clip by 0.5 s.
    a.app.RunFrames(15);
    EXPECT_NEAR((*a.anim)["Once"].time, 0.5f, 1e-4f);
    a.app.SetTimeScale(0);
    a.app.RunFrames(100);
    EXPECT_NEAR((*a.anim)["Once"].time, 0.5f, 1e-4f);
    a.app.SetTimeScale(1);
    a.app.RunUntilOrFail([&] { return !a.anim->IsPlaying(); }, 20, "the sped-up clip to end");
}

TEST(Animation, PlayStopsTheOthersAndReplayingGoesOn) {
    AnimApp a;
    a.anim->Play("Loop");
    a.app.RunFrames(12);
    // The second Play of the same clip must leave its time at 12 frames (0.2 s); playing another
    // clip, below, stops this one.
    a.anim->Play("Loop");
    EXPECT_NEAR((*a.anim)["Loop"].time, 12 * kFrame, 1e-4f) << "playing a playing clip does not rewind";
    a.anim->Play("Clamp");
    EXPECT_FALSE(a.anim->IsPlaying("Loop"));
    EXPECT_TRUE(a.anim->IsPlaying("Clamp"));
    EXPECT_FLOAT_EQ((*a.anim)["Clamp"].weight, 1.0f);
    a.anim->Stop("Clamp");
    EXPECT_FALSE(a.anim->IsPlaying());
}

TEST(Animation, UnknownClipNameWarnsAndReturnsFalse) {
    AnimApp a;
    a.anim->Play("Loop");
    EXPECT_FALSE(a.anim->Play("Missing"));
    EXPECT_FALSE(a.anim->CrossFade("Missing", 0.2f));
    // Play and CrossFade each log the message once, hence two.
    EXPECT_EQ(a.app.LogCount("no clip named 'Missing'"), 2);
    EXPECT_TRUE(a.anim->IsPlaying("Loop")) << "a failed Play leaves what plays alone";
    EXPECT_FALSE(a.anim->IsPlaying("Missing"));
    EXPECT_EQ(a.anim->GetState("Missing"), nullptr);
    // Taken after the failed calls, so that only the lookup by index is measured. GetState answers
    // an unknown name with null and no error is expected of it, while operator[] must return a
    // reference and so gives a disabled state and logs one error.
    int errors = a.app.ErrorCount();
    AnimationState& scratch = (*a.anim)["Missing"];
    EXPECT_FALSE(scratch.enabled);
    EXPECT_EQ(a.app.ErrorCount(), errors + 1);
}

TEST(Animation, CrossFadeMovesTheWeightsAndStopsTheOldClip) {
    AnimApp a;
    a.anim->Play("Loop");
    a.app.RunFrames(6);
    ASSERT_TRUE(a.anim->CrossFade("Ping", 0.5f));
    EXPECT_TRUE(a.anim->IsPlaying("Ping"));
    EXPECT_FLOAT_EQ((*a.anim)["Ping"].time, 0.0f);
    // 15 frames are 0.25 s, half of the 0.5 s fade, so both weights should be near 0.5 and both
    // clips still play.
    a.app.RunFrames(15);
    EXPECT_NEAR((*a.anim)["Loop"].weight, 0.5f, 0.02f);
    EXPECT_NEAR((*a.anim)["Ping"].weight, 0.5f, 0.02f);
    EXPECT_TRUE(a.anim->IsPlaying("Loop"));
    // Brings the total to 31 frames, one past the 30 that the fade takes, so rounding can't leave
    // the old clip barely alive.
    a.app.RunFrames(16);
    EXPECT_FALSE(a.anim->IsPlaying("Loop"));
    EXPECT_FLOAT_EQ((*a.anim)["Ping"].weight, 1.0f);
    EXPECT_TRUE(a.anim->IsPlaying("Ping"));
}

TEST(Animation, DefaultWrapModeComesFromTheComponent) {
    AnimApp a;
    a.anim->wrapMode = WrapMode::Loop;
    a.anim->clips.push_back({"Late", 0.5f, WrapMode::Default, 30});
    a.anim->Play("Late");
    // 45 frames are 0.75 s: one full pass of the 0.5 s clip and 0.25 s of the next.
    a.app.RunFrames(45);
    EXPECT_TRUE(a.anim->IsPlaying("Late"));
    EXPECT_NEAR(a.anim->GetState("Late")->WrappedTime(), 0.25f, 1e-3f);
}

TEST(Animation, PlaysTheDefaultClipAutomatically) {
    TestApp app;
    auto& anim = app.Spawn<Animation>("propeller");
    anim.clips = {{"Idle", 1.0f, WrapMode::Once, 30}, {"Spin", 1.0f, WrapMode::Loop, 30}};
    // Names the second clip, so the test fails if the component just plays the first in its list.
    // It is set before the first frame runs, which is when the automatic start is expected.
    anim.clip = "Spin";
    app.RunFrames(1);
    EXPECT_TRUE(anim.IsPlaying("Spin"));
    EXPECT_FALSE(anim.IsPlaying("Idle"));

    auto& off = app.Spawn<Animation>("still");
    off.playAutomatically = false;
    off.clips = {{"Spin", 1.0f, WrapMode::Loop, 30}};
    app.RunFrames(1);
    EXPECT_FALSE(off.IsPlaying());
}

TEST(Animation, CopiesCarryTheClipList) {
    AnimApp a;
    a.anim->clip = "Loop";
    GameObject* copy = a.app.Instantiate(a.anim->GetGameObject());
    auto* c = copy->GetComponent<Animation>();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->clips.size(), 5u);
    EXPECT_EQ(c->clips[2].name, "Ping");
    EXPECT_EQ(c->clips[2].wrapMode, WrapMode::PingPong);
    EXPECT_EQ(c->clip, "Loop");
    // AnimApp turned this off, so a copy that fell back to the default value would show here.
    EXPECT_FALSE(c->playAutomatically);
}

}  // namespace
}  // namespace pw
