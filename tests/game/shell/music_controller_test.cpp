/*
 * Checks the music player's playlists, fades, pause switch, moods and stored volume, first on a
 * lone player made by MusicRig and then in the shipped scenes. SetupTrackList() builds a playlist,
 * StartMusic() plays an entry of it, and with two or more entries a repeating check moves on to
 * the next. Fades are coroutines that step per frame, and a new one replaces the one that is
 * running. Stop positions and volume pass through the preferences, so tests write them before the
 * start or read them after a switch. Waits have a limit, so a fade that hangs fails its test.
 */
#include "game/shell/music_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/app.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/game_test_app.h"
#include "game/hud/gui_controller.h"
#include "game/hud/hud_rig.h"
#include "game/menu/scene_controller_menu.h"

namespace pw {
namespace {

// A limit for the waits below: 10 s at 60 frames a second.
constexpr int kFrames10s = 600;

// The shipped music player made in an empty App (neither menu nor game scene): it plays at volume
// 1 until told otherwise. Its clips are the shipped ones in Music/ (3 s each).
struct MusicRig {
    std::unique_ptr<TestApp> app = MakeGameApp();
    MusicController* music = nullptr;

    MusicRig() {
        auto* tpl = app->GetResources().Load<GameObject>("Shell/MusicPlayer");
        EXPECT_NE(tpl, nullptr);
        // A constructor can't use the ASSERT macros, since they return from the function. It
        // leaves music null instead, which is why the tests start by checking that pointer.
        if (!tpl) return;
        GameObject* obj = app->Instantiate(*tpl);
        music = obj ? obj->GetComponent<MusicController>() : nullptr;
        EXPECT_NE(music, nullptr);
        // One frame passes so that the player's own start-up is over before a test changes its
        // state.
        app->RunFrames(1);
    }
    AudioSource& Source() { return *music->Source(); }
    double Now() const { return const_cast<TestApp&>(*app).GetTime().time; }
    AudioClip* Clip(const std::string& name) { return app->GetResources().Load<AudioClip>("Music/" + name); }
    // The name of the track the source plays, "" when silent.
    std::string Playing() {
        // Clips are compared by pointer, which relies on Load() returning the same object for the
        // same name. A playing clip found in none of the three lists gives "?", so it can't be
        // mistaken for silence.
        AudioSource& s = Source();
        if (!s.IsPlaying() || !s.clip) return "";
        for (auto* list : {&music->game_music_tracks, &music->inGame_menu_music, &music->menu_music_tracks})
            for (auto& t : *list)
                if (Clip(t.resource_name) == s.clip.Get()) return t.resource_name;
        return "?";
    }
    // Starts a playlist whose tracks never change by themselves (as the plane combat mode does).
    void StartLocked(const std::vector<std::string>& names) {
        // The lock is set before the music starts, so the player sees it from the first track on.
        music->trackChangeLock = true;
        music->SetupTrackList(names);
        music->StartMusic(0);
    }
    MusicController::MusicTrack& GameTrack(const std::string& name) {
        for (auto& t : music->game_music_tracks)
            if (t.resource_name == name) return t;
        // A reference has to be returned, so an unknown name marks the test as failed and carries
        // on with the first track. The list must not be empty.
        ADD_FAILURE() << "no game track " << name;
        return music->game_music_tracks.front();
    }
};

TEST(MusicController, SetVolumeRoundsQuietLevelsToSilenceAndStoresAtOnce) {
    // The limit itself belongs to the silent side: 0.15 becomes 0 while 0.16 is kept. A level of 0
    // takes the same path and logs the same line.
    struct Case { float in, stored; bool rounded; } cases[] = {
        {0.15f, 0.0f, true}, {0.16f, 0.16f, false}, {0.0f, 0.0f, true}, {1.0f, 1.0f, false}, {0.6f, 0.6f, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.in);
        // A new rig per case starts with an empty log and a fresh volume, so the count of rounding
        // lines belongs to this case alone.
        MusicRig r;
        ASSERT_NE(r.music, nullptr);
        r.music->SetVolume(c.in);
        // No frame runs between the call and these checks: the preference, the player's field and
        // the source must already agree.
        EXPECT_FLOAT_EQ(r.app->Prefs().GetFloat("MusicVolume", -1), c.stored);
        EXPECT_FLOAT_EQ(r.music->music_volume, c.stored);
        EXPECT_FLOAT_EQ(r.Source().volume, c.stored);
        EXPECT_EQ(r.app->LogCount("Volume touched 0.15, rounded to 0"), c.rounded ? 1 : 0);
    }
}

TEST(MusicController, PlaylistsAreBuiltByNameFromTheGameTracksOrTheDefaults) {
    MusicRig r;
    ASSERT_NE(r.music, nullptr);
    auto names = [&] {
        std::vector<std::string> out;
        for (auto& t : r.music->actual_inGame_playlist) out.push_back(t.resource_name);
        return out;
    };
    r.music->SetupTrackList({"Tailwind", "No such track", "Open skies"});
    EXPECT_EQ(names(), (std::vector<std::string>{"Tailwind", "Open skies"})) << "unknown names add nothing";
    // A call without a gap uses 5 s between tracks.
    EXPECT_FLOAT_EQ(r.music->next_song_wait, 5.0f);
    r.music->SetupTrackList({}, 2.5f);
    EXPECT_EQ(names(), r.music->default_music_tracks);
    EXPECT_FLOAT_EQ(r.music->next_song_wait, 2.5f);
    // Names that match nothing leave the playlist empty. The default tracks come in when the list
    // of names is itself empty, as above, and not when its names are unknown.
    r.music->SetupTrackList({"No such track"});
    EXPECT_TRUE(names().empty());

    std::vector<std::string> before = r.music->default_music_tracks;
    r.music->SetupTrackList({});
    // The shuffled order is random, so both lists are sorted before they are compared; a lost or
    // doubled track would still show.
    r.music->RandomizeBuiltinArray(r.music->actual_inGame_playlist);
    std::vector<std::string> shuffled = names();
    std::sort(shuffled.begin(), shuffled.end());
    std::sort(before.begin(), before.end());
    EXPECT_EQ(shuffled, before) << "a shuffle keeps every track";
}

TEST(MusicController, ATwoTrackPlaylistChangesAfterTheTrackAndTheGapCheckedOnceASecond) {
    MusicRig r;
    ASSERT_NE(r.music, nullptr);
    r.music->SetupTrackList({"Open skies", "Tailwind"}, 5);
    double start = r.Now();
    r.music->StartMusic(0);
    EXPECT_EQ(r.Playing(), "Open skies");
    // The 8 s are the 3 s clip plus the 5 s gap.
    EXPECT_TRUE(r.app->HasLog("MusicController >>> StartMusic() <<<< Will invoke ChangeTrack in  : 8 sec? "));
    EXPECT_TRUE(r.music->multiple_tracks_on);
    EXPECT_FALSE(r.Source().loop);
    r.app->RunFor(1.9);
    EXPECT_EQ(r.music->TrackChecks(), 0) << "the first check comes 2 s after the start";
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.music->actual_track_name == "Tailwind"; }, kFrames10s * 2, "the next track"));
    // The change is due at 8 s, but the check looks once a second, so it may come up to a second
    // later. The 0.05 s on both sides allows for frame steps.
    EXPECT_GE(r.Now() - start, 8.0 - 0.05);
    EXPECT_LE(r.Now() - start, 9.0 + 0.05);
    EXPECT_EQ(r.Playing(), "Tailwind");
}

// Every start of a playlist used to arm one more repeating check; there is one, however often the
// music starts and the tracks change.
TEST(MusicController, TheRepeatingCheckIsArmedOnce) {
    MusicRig r;
    ASSERT_NE(r.music, nullptr);
    r.music->SetupTrackList({"Open skies", "Tailwind"}, 1);
    // Five starts in a row without a frame between them, alternating between the two entries, so
    // that extra checks would pile up if a start armed another one.
    for (int i = 0; i < 5; ++i) r.music->StartMusic(i % 2);
    r.app->RunFor(2.0 + 0.05);
    // The first check comes 2 s after the start. Five armed checks would have counted 5 by now.
    EXPECT_EQ(r.music->TrackChecks(), 1);
    r.app->RunFor(30.0);
    // Thirty more seconds bring the total to about 31, with one either way for frame timing.
    // Tracks of 3 s with a gap of 1 s change several times in that span, so those changes are
    // covered too.
    EXPECT_GE(r.music->TrackChecks(), 30);
    EXPECT_LE(r.music->TrackChecks(), 32) << "one check a second, with the track changes and moods of 30 s";
}

TEST(MusicController, ASingleTrackNeverArmsTheCheckNorChanges) {
    MusicRig r;
    ASSERT_NE(r.music, nullptr);
    r.music->SetupTrackList({"Open skies"});
    r.music->StartMusic(0);
    EXPECT_FALSE(r.music->TrackCheckArmed());
    EXPECT_EQ(r.Playing(), "Open skies");
    // By 12 s the 3 s clip and the 5 s gap are both over, a point at which a playlist of two would
    // have moved on.
    r.app->RunFor(12.0);
    EXPECT_EQ(r.music->TrackChecks(), 0);
    EXPECT_EQ(r.music->actual_track_name, "Open skies");
    EXPECT_EQ(r.Playing(), "") << "it ends as its record says (no loop)";
}

TEST(MusicController, ARequestBeyondThePlaylistIsRefused) {
    MusicRig r;
    ASSERT_NE(r.music, nullptr);
    const std::string refused = ">>>>>>> MusicController <<<<<<<  StartMusic(2), request NOT VALID ";
    r.music->SetupTrackList({"Open skies", "Tailwind"});
    // Index 2 is one past the end of a playlist of two. The request is logged and nothing starts.
    r.music->StartMusic(2);
    EXPECT_EQ(r.app->LogCount(refused), 1);
    EXPECT_EQ(r.Playing(), "");
    r.music->SetupTrackList({"No such track"});
    // Even index 0 is out of range when the playlist came out empty.
    r.music->StartMusic(0);
    EXPECT_TRUE(r.app->HasLog(">>>>>>> MusicController <<<<<<<  StartMusic(0), request NOT VALID "));
    EXPECT_EQ(r.Playing(), "");
}

TEST(MusicController, AStoredStopPositionResumesUntilAPlaylistOfTwoHasStarted) {
    MusicRig r;
    ASSERT_NE(r.music, nullptr);
    // The game track's record is changed before SetupTrackList() builds the playlist from it, and
    // the stop position is stored before StartMusic() looks for it.
    r.GameTrack("Open skies").advanced_start_time = true;
    r.app->Prefs().SetFloat("Music_track_Open skies_last_stop", 2.5f);
    r.music->SetupTrackList({"Open skies"});
    r.music->StartMusic(0);
    EXPECT_NEAR(r.Source().GetTime(), 2.5f, 1e-3f);
    EXPECT_LT(r.Source().volume, 0.05f) << "a fade-in from silence";
    EXPECT_TRUE(r.music->FadeRunning());
    // The wait counts what is left of the clip and not its full length: 0.5 s to play plus the 5 s
    // gap gives 5.5 s.
    EXPECT_NEAR(r.music->next_track_wait_time, 3.0f - 2.5f + 5.0f, 1e-3f);
    r.app->RunFrames(5);
    EXPECT_GT(r.Source().volume, 0.0f);

    // Starting a playlist of two is enough to end the resuming; no track change has to happen. The
    // next start of the track begins at 0 and at full volume, although its record is still marked
    // as resuming.
    r.music->SetupTrackList({"Tailwind", "Cloud base"});
    r.music->StartMusic(0);
    r.music->SetupTrackList({"Open skies"});
    r.music->StartMusic(0);
    EXPECT_NEAR(r.Source().GetTime(), 0.0f, 1e-3f) << "from the start once two tracks have cycled";
    EXPECT_FLOAT_EQ(r.Source().volume, 1.0f);
    EXPECT_FALSE(r.music->FadeRunning());
}

// Fades step per frame; one with a step of 0 or less used to run for ever.
TEST(MusicController, FadesStepPerFrameAndAStepOfZeroOrLessChangesAtOnce) {
    // The ranges fit a step of one tenth of sp per frame, starting from volume 1: 0.03 a frame
    // takes about 34 frames, 0.2 a frame takes 5. For 0 and -1 the source must have stopped before
    // a frame runs.
    struct Case { float sp; int minFrames, maxFrames; } cases[] = {
        {0.3f, 33, 36}, {2.0f, 4, 7}, {0.0f, 0, 0}, {-1.0f, 0, 0},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.sp);
        MusicRig r;
        ASSERT_NE(r.music, nullptr);
        r.music->SetupTrackList({"Open skies"});
        r.music->StartMusic(0);
        // StartCoroutine() runs the routine up to its first wait at once, which is how an
        // immediate fade can finish with zero frames counted.
        r.music->StartCoroutine(r.music->FadeOutStop(c.sp));
        int frames = 0;
        // The limit of 200 frames turns an endless fade into a failed maximum below instead of a
        // test that hangs.
        while (r.Source().IsPlaying() && frames < 200) {
            r.app->RunFrames(1);
            ++frames;
        }
        EXPECT_GE(frames, c.minFrames);
        EXPECT_LE(frames, c.maxFrames);
        EXPECT_FLOAT_EQ(r.Source().volume, 0.0f);
        EXPECT_TRUE(r.app->HasLog("MusicController >>>>>>>>>>> FadeOutStop()     ----- END ----- "));

        r.music->StartCoroutine(r.music->FadeInPlay(0, c.sp));
        // The source plays from the start of the fade-in, before the volume has risen.
        EXPECT_TRUE(r.Source().IsPlaying());
        ASSERT_TRUE(r.app->RunUntilOrFail([&] { return !r.music->FadeRunning(); }, 200, "the fade-in"));
        EXPECT_GE(r.Source().volume, r.music->music_volume);
    }
}

// A fade-in and a fade-out of equal step on the source used to cancel out and loop for ever,
// hanging the mood change that waited for its fade-out.
TEST(MusicController, ANewFadeReplacesTheRunningOneAndReleasesItsWaiter) {
    MusicRig r;
    ASSERT_NE(r.music, nullptr);
    // Moods pick playlist entries by index, so mood 1 stands for the second name here and mood 0
    // for the first.
    r.StartLocked({"Open skies", "Combat alert"});
    r.music->ChangeMood(1, 2);
    EXPECT_TRUE(r.music->FadeRunning());
    // This starts while the mood change still waits for its own fade-out. The fade that gets
    // replaced has to count as finished, or the mood change would wait on it without end.
    r.music->StartCoroutine(r.music->FadeInPlay(0, 2));
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.music->actual_mood == 1 && !r.music->FadeRunning(); }, 120,
                                      "the mood change and the fades to end"));
    EXPECT_EQ(r.Playing(), "Combat alert");
}

TEST(MusicController, AClipMissingFromTheMusicFolderIsSkippedWithALogLine) {
    MusicRig r;
    ASSERT_NE(r.music, nullptr);
    // The record is added to the game tracks so that SetupTrackList() accepts the name. The
    // failure then comes later, when StartMusic() tries to load the clip.
    r.music->game_music_tracks.push_back({"Lost track", false, true});
    r.music->SetupTrackList({"Lost track"});
    r.music->StartMusic(0);
    EXPECT_TRUE(r.app->HasLog("MusicController: no clip \"Music/Lost track\" in the music folder; the track is skipped"));
    EXPECT_EQ(r.Playing(), "");
    // Two more frames show that nothing starts late, for example from a fade.
    r.app->RunFrames(2);
    EXPECT_FALSE(r.Source().IsPlaying());
}

// The pause track read from an empty list or past its end: the pause is silent, with a log line,
// and the game track comes back afterwards.
TEST(MusicController, APauseTrackOutsideItsListPlaysNothing) {
    // Index 1 is past the end of the shipped pause list, -1 lies before its start, and 0 is out of
    // range once the list has been emptied.
    struct Case { int index; bool emptyList; } cases[] = {{1, false}, {-1, false}, {0, true}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.index);
        MusicRig r;
        ASSERT_NE(r.music, nullptr);
        if (c.emptyList) r.music->inGame_menu_music.clear();
        r.music->in_game_menu_music = c.index;
        r.music->SetupTrackList({"Open skies"});
        r.music->StartMusic(0);
        // The pause methods are called by name through the object, so renaming one of them also
        // means changing the strings that call it.
        r.music->GetGameObject().SendMessage("InGameMenuMusicIn");
        // isMenu turns true when the switch to the pause has been made and false again on the way
        // back, even if no pause track could be played.
        ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.music->isMenu; }, 60, "the pause"));
        EXPECT_TRUE(r.app->HasLog("MusicController: no pause track " + std::to_string(c.index)));
        EXPECT_EQ(r.Playing(), "");
        r.music->GetGameObject().SendMessage("InGameMenuMusicOut");
        ASSERT_TRUE(r.app->RunUntilOrFail([&] { return !r.music->isMenu; }, 60, "the resume"));
        EXPECT_EQ(r.Playing(), "Open skies");
    }
}

// The pause switch runs on frames, so it works at time scale 0; the pause track resumes where it
// stopped, the game track (not a resuming one) starts over.
TEST(MusicController, ThePauseSwitchFadesPerFrameWhilePausedAndResumesThePauseTrack) {
    MusicRig r;
    ASSERT_NE(r.music, nullptr);
    r.music->SetupTrackList({"Open skies", "Tailwind"});
    r.music->StartMusic(0);
    r.app->RunFor(1.0);
    r.app->SetTimeScale(0);
    // The pause begins 1 s after the start, before the first check is due. The count must still be
    // the same after the pause, since the repeating check stands still at time scale 0.
    int checks = r.music->TrackChecks();
    r.music->GetGameObject().SendMessage("InGameMenuMusicIn");
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.Playing() == "Pause lounge"; }, 60, "the pause track"));
    EXPECT_TRUE(r.music->isMenu);
    EXPECT_EQ(r.music->last_music_track.resource_name, "Open skies");
    // The game track had played for 1 s when the pause came, and that position is stored under its
    // name.
    EXPECT_NEAR(r.app->Prefs().GetFloat("Music_track_Open skies_last_stop"), 1.0f, 0.05f);
    // The source plays on at time scale 0, so about 1.5 s of the pause track go by here. Its
    // stored stop position must therefore be above 1.4 s.
    r.app->RunFor(1.5);
    r.music->GetGameObject().SendMessage("InGameMenuMusicOut");
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.Playing() == "Open skies"; }, 60, "the game track"));
    EXPECT_FALSE(r.music->isMenu);
    float stop = r.app->Prefs().GetFloat("Music_track_Pause lounge_last_stop");
    EXPECT_GT(stop, 1.4f);
    EXPECT_TRUE(r.app->HasLog("MusicController   InGameMenuMusicOut       last_music_track.resource_name = Open skies"));
    EXPECT_TRUE(r.app->HasLog("MusicController   InGameMenuMusicOut       actual_track_last_time < 1 = 0"));
    EXPECT_LT(r.Source().GetTime(), 0.2f) << "the game track starts over";
    EXPECT_EQ(r.music->TrackChecks(), checks) << "no track check while paused";

    r.music->GetGameObject().SendMessage("InGameMenuMusicIn");
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.Playing() == "Pause lounge"; }, 60, "the pause track again"));
    // The second pause starts close to the stored position instead of at 0. The tolerance of 0.05
    // s is three frames of playing.
    EXPECT_NEAR(r.Source().GetTime(), stop, 0.05f) << "the pause track resumes where it stopped";
    EXPECT_TRUE(r.music->FadeRunning()) << "with a fade-in";
}

// A resume asked for before the pause's fade-out ended used to leave both fades running for ever.
TEST(MusicController, AResumeDuringThePauseFadeEndsOnTheGameTrack) {
    MusicRig r;
    ASSERT_NE(r.music, nullptr);
    r.music->SetupTrackList({"Open skies", "Tailwind"});
    r.music->StartMusic(0);
    r.app->SetTimeScale(0);
    r.music->GetGameObject().SendMessage("InGameMenuMusicIn");
    // Three frames leave the pause's fade-out unfinished, so the resume arrives in the middle of
    // the switch.
    r.app->RunFrames(3);
    r.music->GetGameObject().SendMessage("InGameMenuMusicOut");
    // The three conditions are asked for together, because one of them can hold for a moment while
    // the other half of the switch is still going on.
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return !r.music->FadeRunning() && r.Playing() == "Open skies" && !r.music->isMenu; },
                                      200, "the game track back"));
    // Another second of frames shows that the abandoned pause doesn't come back and take over the
    // source.
    r.app->RunFrames(60);
    EXPECT_EQ(r.Playing(), "Open skies");
    EXPECT_FALSE(r.music->isMenu);
}

TEST(MusicController, APauseBeforeAnyTrackRemembersPlaylistEntryZero) {
    MusicRig r;
    ASSERT_NE(r.music, nullptr);
    r.music->SetupTrackList({"Tailwind", "Open skies"});
    // StartMusic() hasn't run, so there is no current track to remember and playlist entry 0 takes
    // its place. That is what the resume would later return to.
    r.music->GetGameObject().SendMessage("InGameMenuMusicIn");
    EXPECT_EQ(r.music->last_music_track.resource_name, "Tailwind");
    // The short limit fits a pause with no playing track to fade out first.
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.Playing() == "Pause lounge"; }, 10, "the pause track"));
}

TEST(MusicController, MoodTriggersChangeAtOnceThenWaitForTheLock) {
    MusicRig r;
    ASSERT_NE(r.music, nullptr);
    r.StartLocked({"Open skies", "Combat alert"});
    r.app->RunFor(1.0);
    // The lock is measured from this first trigger. It lasts 15 s, and the times below are
    // computed from here so that the frames spent waiting don't add up.
    double first = r.Now();
    r.music->MoodTriggerEnter(1, 2);
    EXPECT_TRUE(r.app->HasLog("MusicController     ChangeMood(md = 1 , sp = 2 ) "));
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.music->actual_mood == 1; }, 30, "the first mood"));
    EXPECT_EQ(r.Playing(), "Combat alert");
    // Runs on to 3 s after the first trigger, well within the lock.
    r.app->RunFor(3.0 - (r.Now() - first));
    const int changes = r.app->LogCount("ChangeMood(md =");
    r.music->MoodTriggerEnter(1, 2);
    EXPECT_EQ(r.app->LogCount("ChangeMood(md ="), changes) << "the current mood does nothing, even within the lock";
    r.music->MoodTriggerEnter(0, 2);
    // Runs on to 14.8 s after the first trigger, just before the lock ends, when the old mood must
    // still be in place.
    r.app->RunFor(15.0 - (r.Now() - first) - 0.2);
    EXPECT_EQ(r.music->actual_mood, 1) << "delayed to the end of the lock";
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.music->actual_mood == 0; }, 60, "the delayed mood"));
    // The delayed mood is due at the end of the lock, not 15 s after the second trigger, which
    // would be about 18 s.
    EXPECT_NEAR(r.Now() - first, 15.0, 0.2);
    EXPECT_EQ(r.Playing(), "Open skies");
}

TEST(MusicController, PlayTrackLeavesPlayingMusicAloneUnlessForced) {
    MusicRig r;
    ASSERT_NE(r.music, nullptr);
    r.StartLocked({"Open skies", "Tailwind"});
    // Without force, a request made while music plays is dropped and not queued: ten frames later
    // the first track is still on.
    r.music->StartCoroutine(r.music->PlayTrack(1, false));
    r.app->RunFrames(10);
    EXPECT_EQ(r.Playing(), "Open skies");
    r.music->StartCoroutine(r.music->PlayTrack(1, true));
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return r.Playing() == "Tailwind"; }, 30, "the forced track"));
}

// ---- on the shipped scenes ----

TEST(MusicController, TheMenuPlaysItsTrackAtFullVolumeIgnoringTheListenerVolume) {
    auto app = MakeGameApp();
    // A stored level other than 1 shows that the menu leaves it unused; the same value must appear
    // once a game scene loads.
    app->Prefs().SetFloat("MusicVolume", 0.4f);
    app->Prefs().SetFloat("slider_3", 0.4f);  // the settings panel's music slider, which sets it after start0
    ASSERT_TRUE(app->LoadSceneNow("NeutralScene"));
    ASSERT_TRUE(app->RunUntilOrFail([&] { return app->ActiveSceneName() == "MainMenu"; }, kFrames10s, "the menu"));
    app->RunFrames(2);
    auto* music = app->FindObjectOfType<MusicController>();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(app->HasLog("MusicController >>>>>>>>>>> menu scene detected !!!!! "));
    EXPECT_TRUE(music->sceneController_menu);
    EXPECT_FALSE(music->sceneController_game);
    EXPECT_FLOAT_EQ(music->music_volume, 1.0f);
    ASSERT_NE(music->Source(), nullptr);
    EXPECT_TRUE(music->Source()->IsPlaying());
    EXPECT_EQ(music->Source()->clip.Get(), app->GetResources().Load<AudioClip>("Music/Menu theme"));
    EXPECT_FLOAT_EQ(music->Source()->volume, 1.0f);
    EXPECT_TRUE(music->Source()->loop);
    app->GetSystem<AudioSystem>()->SetMasterVolume(0.25f);
    EXPECT_TRUE(music->Source()->ignoreListenerVolume);
    // The effective volume is checked only if the scene has a listener. With the master volume at
    // 0.25 it must still be 1.0, because the source ignores the listener.
    if (app->FindObjectOfType<AudioListener>()) {
        EXPECT_FLOAT_EQ(music->Source()->EffectiveVolume(), 1.0f);
    }
    EXPECT_EQ(app->ErrorCount(), 0);
    music->GetGameObject().SendMessage("DeAssignReferences");
    EXPECT_FALSE(music->sceneController_menu) << "the loader and the menu drop the references before a change";

    // Into a game: the menu track fades out and the stored volume is read.
    auto* menu = app->FindObjectOfType<SceneController_menu>();
    ASSERT_NE(menu, nullptr);
    // Starting a game from the menu is what triggers the music's change of scene; the choice leads
    // to the Airfield.
    ASSERT_TRUE(menu->StartGame(GameChoice{0, 0, 1, 0, false}));
    ASSERT_TRUE(app->RunUntilOrFail([&] { return app->ActiveSceneName() == "Airfield"; }, kFrames10s, "the game scene"));
    // The same pointer is used after the scene change, which relies on the player being kept from
    // one scene to the next.
    ASSERT_TRUE(app->RunUntilOrFail([&] { return !music->Source()->IsPlaying(); }, 60, "the menu track's fade-out"));
    EXPECT_TRUE(app->HasLog("MusicController >>>>>>>>>>> game scene detected !!!!! "));
    EXPECT_FLOAT_EQ(music->music_volume, 0.4f);
    EXPECT_TRUE(music->sceneController_game);
    EXPECT_EQ(app->FindObjectsOfType<MusicController>().size(), 1u) << "one player across the scenes";
}

TEST(MusicController, TheFreeFlightModeStartsItsPlaylistAtTheStoredVolume) {
    auto app = MakeGameApp();
    app->Prefs().SetFloat("MusicVolume", 0.5f);
    ASSERT_TRUE(app->LoadSceneNow("Airfield"));
    app->RunFrames(1);
    auto* sc = app->FindObjectOfType<SceneController_game>();
    ASSERT_NE(sc, nullptr);
    auto* music = app->FindObjectOfType<MusicController>();
    ASSERT_NE(music, nullptr);
    // start0 comes before the run itself: the volume has been read and the playlist built by then,
    // but the music waits for the start hold to be released.
    ASSERT_TRUE(app->RunUntilOrFail([&] { return sc->start0; }, kFrames10s, "start0"));
    app->RunFrames(2);
    EXPECT_FLOAT_EQ(music->music_volume, 0.5f);
    EXPECT_EQ(music->actual_inGame_playlist.size(), 3u) << "the mode's playlist";
    EXPECT_FALSE(music->Source()->IsPlaying()) << "silent until the run starts";
    sc->ReleaseStartHold();
    ASSERT_TRUE(app->RunUntilOrFail([&] { return music->Source()->IsPlaying(); }, kFrames10s, "the music"));
    // Compared with playlist entry 0 and not with a fixed name, since the order of the playlist
    // can change.
    EXPECT_EQ(music->actual_track_name, music->actual_inGame_playlist[0].resource_name);
    EXPECT_FLOAT_EQ(music->Source()->volume, 0.5f);
    EXPECT_TRUE(music->TrackCheckArmed());

    // A fast restart shuffles the playlist and starts it again 0.3 s later.
    ASSERT_TRUE(app->RunUntilOrFail([&] { return sc->start2; }, kFrames10s, "start2"));
    // The text stops before the number of seconds, so it matches a start whatever the wait is.
    const std::string started = "MusicController >>> StartMusic() <<<< Will invoke ChangeTrack in";
    const int starts = app->LogCount(started);
    sc->FastRestart();
    // 0.25 s is still short of the 0.3 s delay, so the count of starts must not have moved.
    app->RunFor(0.25);
    EXPECT_EQ(app->LogCount(started), starts);
    // Waiting for exactly one more start also catches a restart that starts the music twice, if
    // both come in the same frame.
    ASSERT_TRUE(app->RunUntilOrFail([&] { return app->LogCount(started) == starts + 1; }, 30, "the music again"));
    EXPECT_TRUE(music->Source()->IsPlaying());
    EXPECT_EQ(music->actual_track_name, music->actual_inGame_playlist[0].resource_name);
    EXPECT_EQ(app->ErrorCount(), 0);
}

// The pause window's pause and resume switch the music per frame while the game stands still.
TEST(MusicController, ThePauseWindowSwitchesToThePauseTrackAndBack) {
    HudRig r;
    // Both values are stored before Started() brings the game up, because the player reads its
    // volume on the way.
    r.app->Prefs().SetFloat("MusicVolume", 0.8f);
    r.app->Prefs().SetFloat("slider_3", 0.8f);  // the settings panel's music slider, which sets it after start0
    ASSERT_TRUE(r.Started());
    auto* music = r.app->FindObjectOfType<MusicController>();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return music->Source()->IsPlaying(); }, kFrames10s, "the mode's music"));
    // A copy, because the player's own field can change with the switch to the pause track.
    const std::string gameTrack = music->actual_track_name;
    AudioClip* pauseClip = r.app->GetResources().Load<AudioClip>("Music/Pause lounge");
    // Action 0 works as a toggle: this call pauses the game and the same call further down resumes
    // it.
    r.windows->GuiAction(0);
    ASSERT_EQ(r.app->GetTime().timeScale, 0.0f);
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return music->Source()->clip.Get() == pauseClip && music->Source()->IsPlaying(); },
                                      60, "the pause track"));
    EXPECT_TRUE(music->isMenu);
    // The pause track is at full volume as soon as it plays, unlike one that resumes from a stored
    // position and fades in.
    EXPECT_FLOAT_EQ(music->Source()->volume, 0.8f);
    r.app->RunFor(1.0);
    r.windows->GuiAction(0);
    ASSERT_TRUE(r.app->RunUntilOrFail([&] { return !music->isMenu && music->Source()->IsPlaying(); }, 120, "the game track"));
    EXPECT_EQ(music->actual_track_name, gameTrack);
    // The pause track had about 1 s to play before the resume stored its position.
    EXPECT_GT(r.app->Prefs().GetFloat("Music_track_Pause lounge_last_stop"), 0.9f);
    EXPECT_EQ(r.app->ErrorCount(), 0);
}

}  // namespace
}  // namespace pw
