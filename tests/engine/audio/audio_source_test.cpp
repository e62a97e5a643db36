/*
 * Runs audio sources inside a whole test app and checks playback clocks, one-shots, pausing,
 * volume and the list of clips to prepare. A test sets the fields of a source, starts it and then
 * runs frames, because play time and the end of a clip move on with the app's real-time clock.
 * Checks of an end therefore allow about one frame of slack, while positions after a known number
 * of frames are held much tighter. Pause and master volume can be reached through the AudioSystem
 * or the static AudioListener functions, and the pause test sets one side and reads the other.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/test_app.h"

namespace pw {
namespace {

// Sixty frames make one second of app time, so frame counts below turn into seconds by this
// factor.
constexpr double kFrame = 1.0 / 60.0;

// An app with audio, a listener at the origin and a source; clips are made on demand.
struct AudioApp {
    // Holds the objects behind the two raw pointers below, which must not be used once their
    // object is destroyed.
    TestApp app;
    AudioListener* listener;
    AudioSource* source;
    AudioApp() {
        // The listener comes first: the test of the active listener relies on it being ahead of
        // those spawned later.
        listener = &app.Spawn<AudioListener>("listener");
        source = &app.Spawn<AudioSource>("source");
    }
    AudioSystem& System() { return *app.GetSystem<AudioSystem>(); }
    AudioClip* Clip(const std::string& name, float seconds, int frequency = 1000) {
        // At the default 1000 Hz one sample is one millisecond, so 0.25 s gives 250 samples.
        // Rounding keeps a float product just under a whole number from losing a sample.
        auto c = AudioClip::Create(name, int(std::lround(seconds * frequency)), 1, frequency);
        // The app's resources take over the clip; callers get a borrowed pointer.
        return static_cast<AudioClip*>(app.GetResources().Adopt(std::move(c)));
    }
    double Now() const { return const_cast<TestApp&>(app).GetTime().realtimeSinceStartup; }
    // Runs frames until the source stops; the real seconds it played.
    double PlayedFor(AudioSource& s, int maxFrames = 2000) {
        // Counts from this call and not from Play, so a caller that has already run frames must
        // add them. The state is looked at between frames, which makes the result up to a frame
        // longer than the exact length.
        double start = Now();
        app.RunUntilOrFail([&] { return !s.IsPlaying(); }, maxFrames, "the clip to end");
        return Now() - start;
    }
};

TEST(AudioSource, ClipEndsAfterItsLengthOverThePitch) {
    // The expected time is the length over the size of the pitch: 1.0 / |-2.0| = 0.5, so a
    // negative pitch takes as long as a positive one.
    struct Case { float length, pitch; double expected; } cases[] = {
        {1.0f, 1.0f, 1.0}, {1.0f, 2.0f, 0.5}, {1.0f, -2.0f, 0.5}, {0.5f, 0.5f, 1.0}, {0.25f, 1.0f, 0.25},
    };
    for (auto c : cases) {
        SCOPED_TRACE(testing::Message() << "length " << c.length << " pitch " << c.pitch);
        AudioApp a;
        a.source->clip = a.Clip("c", c.length);
        a.source->pitch = c.pitch;
        a.source->Play();
        ASSERT_TRUE(a.source->IsPlaying());
        double played = a.PlayedFor(*a.source);
        // Ending early is an error beyond rounding; ending late is allowed by one frame, since the
        // end is noticed on a frame.
        EXPECT_GE(played, c.expected - 1e-6);
        EXPECT_LE(played, c.expected + kFrame + 1e-6);
        EXPECT_FLOAT_EQ(a.source->GetTime(), 0.0f) << "a finished clip rewinds";
    }
}

TEST(AudioSource, TimeFollowsRealTimeTimesPitchAndIgnoresTimeScale) {
    AudioApp a;
    a.source->clip = a.Clip("c", 10.0f);
    a.source->pitch = 1.5f;
    // With scaled time frozen, a clock that followed it would stay at 0.
    a.app.SetTimeScale(0.0f);
    a.source->Play();
    a.app.RunFrames(60);
    // 60 frames are 1 s, times pitch 1.5 gives 1.5 s, which is sample 1500 at 1000 Hz.
    EXPECT_NEAR(a.source->GetTime(), 1.5f, 1e-3f);
    EXPECT_EQ(a.source->GetTimeSamples(), 1500);
}

TEST(AudioSource, LoopingClipKeepsPlayingAndWraps) {
    AudioApp a;
    a.source->clip = a.Clip("c", 0.5f);
    a.source->loop = true;
    a.source->Play();
    a.app.RunFrames(135);  // 2.25 s
    EXPECT_TRUE(a.source->IsPlaying());
    // 2.25 s is four passes of 0.5 s with 0.25 s left over.
    EXPECT_NEAR(a.source->GetTime(), 0.25f, 1e-3f);
    a.source->loop = false;  // read at use time: ends at the end of this pass
    double played = a.PlayedFor(*a.source);
    EXPECT_NEAR(played, 0.25, kFrame + 1e-6);
}

TEST(AudioSource, OneShotsDoNotDisturbTheSourceClip) {
    AudioApp a;
    AudioClip* music = a.Clip("music", 2.0f);
    AudioClip* blip = a.Clip("blip", 0.25f);
    a.source->clip = music;
    a.source->Play();
    a.app.RunFrames(30);
    float before = a.source->GetTime();
    a.source->PlayOneShot(blip);
    a.source->PlayOneShot(blip, 0.5f);
    EXPECT_EQ(a.source->OneShotCount(), 2);
    EXPECT_EQ(a.source->clip.Get(), music);
    EXPECT_TRUE(a.source->IsPlaying());
    EXPECT_FLOAT_EQ(a.source->GetTime(), before);
    // A blip of 0.25 s lasts 15 frames. Checking after 14 and again after 16 avoids frame 15
    // itself, where rounding could decide the result.
    a.app.RunFrames(14);
    EXPECT_EQ(a.source->OneShotCount(), 2);
    a.app.RunFrames(2);
    EXPECT_EQ(a.source->OneShotCount(), 0) << "a one-shot ends after its own length";
    // The start count and the last clip are a record of what was started, so they outlive the
    // one-shots.
    EXPECT_EQ(a.source->OneShotsStarted(), 2);
    EXPECT_EQ(a.source->LastOneShot(), blip);
    EXPECT_TRUE(a.source->IsPlaying());
    // The source's own clip has moved on through all 16 frames, undisturbed.
    EXPECT_NEAR(a.source->GetTime(), before + 16 * kFrame, 1e-3);
}

TEST(AudioSource, OneShotOnAStoppedSourceLeavesItStoppedAndFollowsThePitch) {
    AudioApp a;
    a.source->pitch = 2.0f;
    a.source->PlayOneShot(a.Clip("blip", 0.5f));
    // IsPlaying speaks for the source's clip and not for its one-shots. At pitch 2 the 0.5 s blip
    // lasts 0.25 s, hence 14 and then 2 frames again.
    EXPECT_FALSE(a.source->IsPlaying());
    a.app.RunFrames(14);
    EXPECT_EQ(a.source->OneShotCount(), 1);
    EXPECT_FALSE(a.source->IsPlaying());
    a.app.RunFrames(2);
    EXPECT_EQ(a.source->OneShotCount(), 0);
}

TEST(AudioSource, ListenerPauseStopsTheClocksOfSourcesThatDoNotIgnoreIt) {
    AudioApp a;
    AudioSource& ignoring = a.app.Spawn<AudioSource>("menu");
    ignoring.ignoreListenerPause = true;
    AudioClip* clip = a.Clip("c", 1.0f);
    a.source->clip = clip;
    ignoring.clip = clip;
    a.source->Play();
    ignoring.Play();
    a.source->PlayOneShot(clip);
    // A quarter of the 1 s clip is played before the pause.
    a.app.RunFrames(15);
    a.System().SetPaused(true);
    EXPECT_TRUE(AudioListener::Paused());
    float held = a.source->GetTime();
    // Two seconds is more than the 0.75 s left, so the ignoring source must finish while the held
    // one stands still.
    a.app.RunFrames(120);
    // A source held by the listener still counts as playing, unlike one stopped by its own Pause.
    EXPECT_TRUE(a.source->IsPlaying());
    EXPECT_FLOAT_EQ(a.source->GetTime(), held);
    EXPECT_EQ(a.source->OneShotCount(), 1);
    EXPECT_FALSE(ignoring.IsPlaying()) << "a source that ignores the pause plays on";
    AudioListener::SetPaused(false);
    // About 0.75 s remain. The one-shot has the same length and start, so it must be over as well.
    double played = a.PlayedFor(*a.source);
    EXPECT_NEAR(played, 1.0 - held, kFrame + 1e-6);
    EXPECT_EQ(a.source->OneShotCount(), 0);
}

TEST(AudioSource, PitchZeroNeverEnds) {
    AudioApp a;
    a.source->clip = a.Clip("c", 0.1f);
    a.source->pitch = 0.0f;
    a.source->Play();
    // Fifty times the clip's length passes, yet at pitch 0 the clock gains nothing and cannot
    // reach the end.
    a.app.RunFor(5.0);
    EXPECT_TRUE(a.source->IsPlaying());
    EXPECT_FLOAT_EQ(a.source->GetTime(), 0.0f);
}

TEST(AudioSource, PauseKeepsTheTimeAndStopRewindsAndEndsOneShots) {
    AudioApp a;
    a.source->clip = a.Clip("c", 2.0f);
    a.source->Play();
    a.app.RunFrames(30);
    a.source->Pause();
    EXPECT_FALSE(a.source->IsPlaying());
    float at = a.source->GetTime();
    a.app.RunFrames(60);
    EXPECT_FLOAT_EQ(a.source->GetTime(), at);
    a.source->UnPause();
    EXPECT_TRUE(a.source->IsPlaying());
    a.app.RunFrames(30);
    // 0.5 s before the pause and 0.5 s after it; the second spent paused does not count.
    EXPECT_NEAR(a.source->GetTime(), 1.0f, 1e-3f);
    a.source->PlayOneShot(a.source->clip);
    a.source->Stop();
    EXPECT_FALSE(a.source->IsPlaying());
    EXPECT_FLOAT_EQ(a.source->GetTime(), 0.0f);
    EXPECT_EQ(a.source->OneShotCount(), 0);
}

TEST(AudioSource, SetTimeClampsAndPlayRestartsFromTheStart) {
    AudioApp a;
    a.source->clip = a.Clip("c", 2.0f);
    a.source->Play();
    a.source->SetTime(1.5f);
    double played = a.PlayedFor(*a.source);
    // Starting at 1.5 s of a 2 s clip leaves 0.5 s.
    EXPECT_NEAR(played, 0.5, kFrame + 1e-6);
    a.source->Play();
    a.source->SetTime(99.0f);
    // A time past the end is held at the clip's length.
    EXPECT_FLOAT_EQ(a.source->GetTime(), 2.0f);
    a.source->SetTimeSamples(500);
    EXPECT_FLOAT_EQ(a.source->GetTime(), 0.5f);
    // Play on a source that is already under way goes back to the start.
    a.source->Play();
    EXPECT_FLOAT_EQ(a.source->GetTime(), 0.0f);
}

TEST(AudioSource, PlayDelayedWaitsInRealTimeThenPlaysItsLength) {
    AudioApp a;
    a.source->clip = a.Clip("c", 0.5f);
    a.source->PlayDelayed(0.5f);
    a.app.RunFrames(20);
    // 20 frames are 0.33 s, still within the delay: the source already counts as playing, but its
    // time has not begun to move.
    EXPECT_TRUE(a.source->IsPlaying());
    EXPECT_FLOAT_EQ(a.source->GetTime(), 0.0f);
    // Adds the 20 frames that ran before the measurement, so the sum is 0.5 s of delay plus 0.5 s
    // of clip.
    double played = a.PlayedFor(*a.source) + 20 * kFrame;
    EXPECT_NEAR(played, 1.0, kFrame + 1e-6);
}

TEST(AudioSource, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
    AudioApp a;
    AudioClip* clip = a.Clip("c", 1.0f);
    GameObject& go = a.app.CreateObject("engine");
    // Hidden before the component is added, so that the clip is in place when the source is first
    // enabled.
    go.SetActive(false);
    auto& s = go.AddComponent<AudioSource>();
    s.clip = clip;
    EXPECT_FALSE(s.IsPlaying());
    go.SetActive(true);
    EXPECT_TRUE(s.IsPlaying());
    go.SetActive(false);
    EXPECT_FALSE(s.IsPlaying());
    // Play on a disabled source does nothing but log one message.
    s.Play();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_EQ(a.app.LogCount("cannot play a disabled audio source"), 1);
}

TEST(AudioSource, ChangingTheClipWhilePlayingStopsIt) {
    AudioApp a;
    a.source->clip = a.Clip("a", 5.0f);
    a.source->Play();
    a.app.RunFrames(2);
    a.source->clip = a.Clip("b", 5.0f);
    // The check comes after a frame, so the stop need not happen at the assignment itself.
    a.app.RunFrames(1);
    EXPECT_FALSE(a.source->IsPlaying());
}

TEST(AudioSource, EffectiveVolumeCombinesVolumeListenerMuteAndDistance) {
    using R = AudioRolloffMode;
    struct Case {
        const char* what;
        float blend;
        R mode;
        float minD, maxD, distance, volume, master;
        bool mute, appMute;
        float expected;
        // The default lets rows that do not test this field leave it out.
        bool ignoreListenerVolume = false;
    } cases[] = {
        {"2D ignores distance", 0, R::Logarithmic, 1, 500, 100, 0.8f, 1, false, false, 0.8f},
        {"log inside min", 1, R::Logarithmic, 1, 500, 0.5f, 1, 1, false, false, 1.0f},
        {"log min/d", 1, R::Logarithmic, 1, 500, 4, 1, 1, false, false, 0.25f},
        {"log stops at max", 1, R::Logarithmic, 1, 10, 20, 1, 1, false, false, 0.1f},
        {"linear half way", 1, R::Linear, 2, 12, 7, 1, 1, false, false, 0.5f},
        {"linear past max", 1, R::Linear, 2, 12, 20, 1, 1, false, false, 0.0f},
        {"half blend", 0.5f, R::Logarithmic, 1, 500, 4, 1, 1, false, false, 0.625f},
        {"listener volume", 0, R::Logarithmic, 1, 500, 1, 0.5f, 0.5f, false, false, 0.25f},
        {"muted", 0, R::Logarithmic, 1, 500, 1, 1, 1, true, false, 0.0f},
        {"application mute", 0, R::Logarithmic, 1, 500, 1, 1, 1, false, true, 0.0f},
        {"listener volume ignored", 0, R::Logarithmic, 1, 500, 1, 0.5f, 0.2f, false, false, 0.5f, true},
        {"ignored listener volume still muted", 0, R::Logarithmic, 1, 500, 1, 1, 0.2f, true, false, 0.0f, true},
    };
    // At distance 4 with minimum 1 the logarithmic factor is 1/4; half blend mixes it with the 2D
    // factor 1 to 0.5 + 0.125 = 0.625. Linear from 2 to 12 gives (12 - 7) / 10 = 0.5 at 7. Past a
    // maximum of 10 the logarithmic factor stays at 1/10.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        AudioApp a;
        AudioSource& s = *a.source;
        s.spatialBlend = c.blend;
        s.rolloffMode = c.mode;
        s.minDistance = c.minD;
        s.maxDistance = c.maxD;
        s.volume = c.volume;
        s.mute = c.mute;
        s.ignoreListenerVolume = c.ignoreListenerVolume;
        // With the listener at the origin, z is the distance.
        s.GetTransform().SetPosition({0, 0, c.distance});
        a.listener->GetTransform().SetPosition({0, 0, 0});
        a.System().SetMasterVolume(c.master);
        a.System().SetApplicationMute(c.appMute);
        EXPECT_NEAR(s.EffectiveVolume(), c.expected, 1e-5f);
    }
}

TEST(AudioSource, CustomRolloffFollowsItsPoints) {
    AudioApp a;
    a.source->spatialBlend = 1;
    a.source->rolloffMode = AudioRolloffMode::Custom;
    a.source->maxDistance = 10;
    // The first number of a point is a fraction of maxDistance, the second the volume. Distance
    // 2.5 of 10 is 0.25, halfway between the first two points, so 0.75; past the maximum the last
    // point holds.
    a.source->customRolloff = {{0, 1}, {0.5f, 0.5f}, {1, 0}};
    struct Case { float d, expected; } cases[] = {{0, 1}, {2.5f, 0.75f}, {5, 0.5f}, {7.5f, 0.25f}, {50, 0}};
    for (auto c : cases) {
        SCOPED_TRACE(c.d);
        EXPECT_NEAR(a.source->Attenuation(c.d), c.expected, 1e-5f);
    }
}

TEST(AudioSource, TheActiveListenerIsTheFirstEnabledOneAndNoneMeansSilence) {
    AudioApp a;
    AudioListener& second = a.app.Spawn<AudioListener>("second");
    EXPECT_EQ(a.System().ActiveListener(), a.listener);
    // Disabling the component and hiding its object both take a listener out of the choice.
    a.listener->SetEnabled(false);
    EXPECT_EQ(a.System().ActiveListener(), &second);
    EXPECT_FLOAT_EQ(a.source->EffectiveVolume(), 1.0f);
    second.GetGameObject().SetActive(false);
    EXPECT_EQ(a.System().ActiveListener(), nullptr);
    EXPECT_FLOAT_EQ(a.source->EffectiveVolume(), 0.0f);
}

TEST(AudioSource, MasterVolumeIsClampedAndRejectsNaN) {
    AudioApp a;
    AudioListener::SetVolume(3.0f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
    AudioListener::SetVolume(0.4f);
    // NaN leaves the earlier 0.4 in place and logs the one error; the clamped 3.0 above logs none.
    AudioListener::SetVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.4f);
    EXPECT_EQ(a.app.ErrorCount(), 1);
}

TEST(AudioSource, CopiesCarryTheConfigurationFields) {
    AudioApp a;
    AudioClip* clip = a.Clip("c", 1.0f);
    AudioSource& s = *a.source;
    s.clip = clip;
    s.volume = 0.3f;
    s.pitch = 1.7f;
    s.loop = true;
    // Keeps the copy from starting its clip by itself, which the last check relies on.
    s.playOnAwake = false;
    s.spatialBlend = 0.6f;
    s.minDistance = 3;
    s.maxDistance = 30;
    s.rolloffMode = AudioRolloffMode::Linear;
    s.priority = 7;
    s.ignoreListenerPause = true;
    s.ignoreListenerVolume = true;
    GameObject* copy = a.app.Instantiate(s.GetGameObject());
    ASSERT_NE(copy, nullptr);
    auto* c = copy->GetComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->clip.Get(), clip);
    EXPECT_FLOAT_EQ(c->volume, 0.3f);
    EXPECT_FLOAT_EQ(c->pitch, 1.7f);
    EXPECT_TRUE(c->loop);
    EXPECT_FALSE(c->playOnAwake);
    EXPECT_FLOAT_EQ(c->spatialBlend, 0.6f);
    EXPECT_FLOAT_EQ(c->minDistance, 3);
    EXPECT_FLOAT_EQ(c->maxDistance, 30);
    EXPECT_EQ(c->rolloffMode, AudioRolloffMode::Linear);
    EXPECT_EQ(c->priority, 7);
    EXPECT_TRUE(c->ignoreListenerPause);
    EXPECT_TRUE(c->ignoreListenerVolume);
    EXPECT_FALSE(c->IsPlaying());
}

TEST(AudioSource, AClipIsListedForPreparingOnceUntilTheBackendTakesTheList) {
    AudioApp a;
    AudioClip* one = a.Clip("one", 1.0f);
    AudioClip* two = a.Clip("two", 1.0f);
    a.System().Prepare(*one);
    a.System().Prepare(*two);
    // Still on the list, so it is not added again and the order of first requests stays.
    a.System().Prepare(*one);
    ASSERT_EQ(a.System().PreparedClips().size(), 2u);
    EXPECT_EQ(a.System().PreparedClips()[0].Get(), one);
    EXPECT_EQ(a.System().PreparedClips()[1].Get(), two);
    // Emptying the list is how a backend takes it; after that the same clip may be listed anew.
    a.System().PreparedClips().clear();
    a.System().Prepare(*one);
    EXPECT_EQ(a.System().PreparedClips().size(), 1u);
}

TEST(AudioSource, DestroyedSourcesDropOutAndRegisterIsIdempotent) {
    AudioApp a;
    AudioSystem* sys = &a.System();
    // Registering again must keep the existing system, as a replacement would leave sys pointing
    // at the wrong one.
    RegisterAudio(a.app);
    EXPECT_EQ(a.app.GetSystem<AudioSystem>(), sys);
    a.source->clip = a.Clip("c", 5.0f);
    a.source->Play();
    EXPECT_EQ(sys->PlayingSources().size(), 1u);
    a.app.Destroy(&a.source->GetGameObject());
    // Frames run so that the destruction takes effect; a.source must not be used from here on.
    a.app.RunFrames(3);
    EXPECT_TRUE(sys->PlayingSources().empty());
}

}  // namespace
}  // namespace pw
