/*
 * Plays short made-up clips through the Airfield scene's sound pool and watches its sources, play
 * count and drop count. The clip lengths set the order of events: the 2 s crash still holds its
 * source when the 0.5 s coins have released theirs.
 */
#include "game/shell/main_audio_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/app.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/game_test_app.h"

namespace pw {
namespace {

AudioClip* MakeClip(App& app, const char* name, float seconds) {
    // With one channel at 1000 samples a second, 0.5 s becomes 500 samples; lround keeps float
    // error from cutting one off.
    auto c = AudioClip::Create(name, int(std::lround(seconds * 1000)), 1, 1000);
    // Ownership moves to the app's resources, and the caller gets a plain pointer that it must not
    // delete.
    return static_cast<AudioClip*>(app.GetResources().Adopt(std::move(c)));
}

int Busy(const MainAudioController& pool) {
    int n = 0;
    for (auto& s : pool.audioSources) n += s && s->IsPlaying();
    return n;
}

// The Airfield's pool: overlapping sounds each take a free source; with every source busy a sound
// is dropped; a source that finished its sound takes the next one.
TEST(MainAudioController, OverlappingSoundsTakeFreeSourcesAndABusyPoolDropsTheSound) {
    auto app = MakeGameApp();
    ASSERT_TRUE(app->LoadSceneNow("Airfield"));
    app->RunFrames(1);
    auto* sc = app->FindObjectOfType<SceneController_game>();
    ASSERT_NE(sc, nullptr);
    MainAudioController* pool = sc->mainAudio.Get();
    ASSERT_NE(pool, nullptr);
    AudioClip* coin = MakeClip(*app, "coin", 0.5f);
    AudioClip* crash = MakeClip(*app, "crash", 2.0f);
    // The scene may already have played sounds, so later counts are compared with this one.
    const int64_t played = pool->PlayCount();

    // The crash goes first and takes source 0; three coins then fill sources 1 to 3.
    pool->PlayAudio(crash);
    ASSERT_EQ(pool->audioSources.size(), 4u) << "the object's own sources";
    for (int i = 0; i < 3; ++i) pool->PlayAudio(coin);
    EXPECT_EQ(Busy(*pool), 4);
    EXPECT_EQ(pool->PlayCount(), played + 4);
    pool->PlayAudio(coin);
    EXPECT_EQ(pool->DroppedCount(), 1) << "every source busy";
    EXPECT_EQ(pool->PlayCount(), played + 4);

    ASSERT_TRUE(app->RunUntilOrFail([&] { return Busy(*pool) == 1; }, 60, "the coins to end"));
    EXPECT_TRUE(pool->audioSources[0]->IsPlaying()) << "the crash goes on";
    pool->PlayAudio(coin);
    EXPECT_EQ(Busy(*pool), 2);
    EXPECT_EQ(pool->audioSources[1]->clip.Get(), coin);
    EXPECT_FALSE(pool->audioSources[1]->loop);
    EXPECT_EQ(pool->LastClip(), coin);

    pool->PlayAudio(Ref<AudioClip>());
    EXPECT_EQ(pool->DroppedCount(), 1) << "no clip: nothing to play or drop";
}

}  // namespace
}  // namespace pw
