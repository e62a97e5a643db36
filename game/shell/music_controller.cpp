/*
 * Drives one AudioSource from scene loads, mood triggers, the pause and a once-a-second check of
 * the playlist. SetupTrackList has to run before StartMusic, whose index points into the playlist
 * it builds. LoadTrack also sets the key under which the next fade-out stores its stop position,
 * so the old track must be faded out before a new one is loaded. Each fade has a number in
 * fadeId_; a routine waiting on a fade goes on when that fade ends or the number moves on.
 */
#include "game/shell/music_controller.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/audio/audio_system.h"
#include "engine/core/app.h"

namespace pw {

namespace {

std::string Num(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

Component* FindByTypeName(App& app, std::string_view type) {
    for (GameObject* o : app.AllSceneObjects(false))
        if (Component* c = o->GetComponentByName(type)) return c;
    return nullptr;
}

}  // namespace

// ---- lifetime ----

void MusicController::Awake() {
    // A track change builds its names and log line in these, so that it allocates nothing once
    // they have grown (a change may come in the middle of steady flight).
    text_.reserve(256);
    path_.reserve(128);
    actual_track_name.reserve(64);
    actual_track_save_name.reserve(96);
    actual_track_adv.resource_name.reserve(64);
    GetApp().DontDestroyOnLoad(GetTransform().Root().GetGameObject());
    listener_ = GetApp().AddSceneLoadedListener([this](const std::string& scene) { OnLevelLoaded(scene); });
}

void MusicController::Start() {
    // Made inside a scene that had already loaded: set up for that scene.
    if (!levelSeen_) OnLevelLoaded(GetApp().ActiveSceneName());
}

void MusicController::OnDisable() {
    // Hiding the object stopped every routine: nothing waits and nothing is armed any more.
    ++fadeId_;
    fadeRunning_ = false;
    fade_ = setup_ = 0;
    // Left true, this would make ArmTrackCheck return early for good; cleared, the next StartMusic
    // on a playlist of two or more starts a new loop.
    trackCheckArmed_ = false;
}

void MusicController::OnDestroy() {
    // The listener's lambda holds `this`, so it must not outlive the object.
    if (listener_) GetApp().RemoveSceneLoadedListener(listener_);
    listener_ = 0;
}

void MusicController::DeAssignReferences() {
    ++deAssignCount_;
    sceneController_menu = nullptr;
    sceneController_game = nullptr;
}

void MusicController::OnLevelLoaded(const std::string& scene) {
    levelSeen_ = true;
    App& app = GetApp();
    actual_mood = 0;
    sceneController_menu = FindByTypeName(app, "SceneController_menu");
    sceneController_game = FindByTypeName(app, "SceneController_game");
    Log::Info("MusicController >>>>> OnLevelLoaded(level = " + scene + ")");
    // A disabled player still remembers the scene's controllers but starts no set-up routine.
    if (!IsActiveAndEnabled()) return;
    if (setup_) StopCoroutine(setup_);  // the previous scene's set-up, if it still waits
    setup_ = StartCoroutine(SceneSetup());
}

// Tries the scene's reference, then a component on this object, then adds one, so callers use the
// result without a null test.
AudioSource* MusicController::EnsureSource() {
    if (!audio_source) audio_source = GetComponent<AudioSource>();
    if (!audio_source) {
        Log::Error("MusicController: no AudioSource on \"" + GetGameObject().name + "\"; adding one");
        AudioSource& s = GetGameObject().AddComponent<AudioSource>();
        s.playOnAwake = false;
        audio_source = &s;
    }
    return audio_source.Get();
}

Routine MusicController::SceneSetup() {
    AudioSource* source = EnsureSource();
    source->ignoreListenerVolume = true;
    if (sceneController_menu) {
        music_volume = 1;
        Log::Info("MusicController >>>>>>>>>>> menu scene detected !!!!! ");
        // The wait matters: StartMenuMusic puts another clip on the same source and changes the
        // key the old position is stored under.
        if (source->IsPlaying()) co_await FadeOutStop(0.3f);
        StartMenuMusic();
    } else if (sceneController_game) {
        music_volume = GetApp().Prefs().GetFloat(volume_save_name);
        Log::Info("MusicController >>>>>>>>>>> game scene detected !!!!! ");
        if (source->IsPlaying()) co_await FadeOutStop(0.5f);
    }
    setup_ = 0;
}

// ---- playlists ----

std::vector<MusicController::MusicTrack> MusicController::GeneratePlaylist(const std::vector<std::string>& lst) const {
    std::vector<MusicTrack> out;
    for (auto& name : lst)
        for (auto& t : game_music_tracks)
            if (t.resource_name == name) out.push_back(t);
    return out;
}

void MusicController::SetupTrackList(const std::vector<std::string>& tracks) {
    // The defaults replace only an empty list. Names that match no game track leave the playlist
    // empty, and StartMusic then refuses every index.
    actual_inGame_playlist = GeneratePlaylist(tracks.empty() ? default_music_tracks : tracks);
    // The clips are read now, at the mode's set-up, not when a track change comes in flight.
    for (auto& t : actual_inGame_playlist) {
        path_.assign(resources_root_folder).append("/").append(t.resource_name);
        if (auto* clip = GetApp().GetResources().Load<AudioClip>(path_))
            if (auto* audio = GetApp().GetSystem<AudioSystem>()) audio->Prepare(*clip);
    }
}

void MusicController::SetupTrackList(const std::vector<std::string>& tracks, float nsw) {
    SetupTrackList(tracks);
    next_song_wait = nsw;
}

void MusicController::RandomizeBuiltinArray(std::vector<MusicTrack>& arr) {
    // With three entries, i = 2 picks from 0 to 2 and i = 1 from 0 to 1. The cast to int makes an
    // empty list start at -1 and skip the loop, where an unsigned size would wrap.
    for (int i = int(arr.size()) - 1; i > 0; --i) std::swap(arr[size_t(i)], arr[size_t(GetApp().GetRandom().Range(0, i + 1))]);
}

void MusicController::GenerateTrackSaveName() {
    actual_track_save_name.assign("Music_track_").append(actual_track_name).append("_last_stop");
}

// The result refers to text_, so the next Join overwrites it, and no part may point into text_,
// which is cleared first.
const std::string& MusicController::Join(std::initializer_list<std::string_view> parts) {
    text_.clear();
    for (std::string_view p : parts) text_.append(p);
    return text_;
}

AudioClip* MusicController::LoadTrack(const MusicTrack& trk) {
    actual_track_name = trk.resource_name;
    GenerateTrackSaveName();
    path_.assign(resources_root_folder).append("/").append(trk.resource_name);
    actual_track = trk.resource_name.empty() ? nullptr : GetApp().GetResources().Load<AudioClip>(path_);
    if (!actual_track) Log::Error(Join({"MusicController: no clip \"", path_, "\" in the music folder; the track is skipped"}));
    // The key was built from this track's name just above. Fade-outs store a position for tracks
    // without advanced_start_time too, but those get 0 here.
    actual_track_last_time = trk.advanced_start_time ? GetApp().Prefs().GetFloat(actual_track_save_name) : 0.0f;
    return actual_track.Get();
}

// Plays the source's clip from its start at `volume`; the running fade, if any, gives way.
void MusicController::PlayStraight(float volume) {
    EndFade();
    AudioSource* source = EnsureSource();
    source->volume = volume;
    if (source->clip) source->Play();
    else source->Stop();
}

void MusicController::StartMenuMusic() {
    if (music_general_disable) return;
    if (menu_music_tracks.empty()) {
        Log::Error("MusicController: no menu track; the menu is silent");
        return;
    }
    actual_track_adv = menu_music_tracks[0];
    AudioSource* source = EnsureSource();
    // The stop position LoadTrack reads goes unused here: the menu track starts from its
    // beginning.
    source->clip = LoadTrack(actual_track_adv);
    source->loop = actual_track_adv.will_loop;
    PlayStraight(music_volume);
}

void MusicController::StartMusic(int trk) {
    if (music_general_disable) return;
    AudioSource* source = EnsureSource();
    source->volume = music_volume;
    if (trk < 0 || trk >= int(actual_inGame_playlist.size())) {
        Log::Info(Join({">>>>>>> MusicController <<<<<<<  StartMusic(", std::to_string(trk), "), request NOT VALID "}));
        return;
    }
    actual_track_adv = actual_inGame_playlist[size_t(trk)];
    source->clip = LoadTrack(actual_track_adv);
    source->loop = actual_track_adv.will_loop;
    // A missing clip counts as 0 seconds long, so in a playlist of two or more the next track is
    // due after next_song_wait alone.
    float length = actual_track ? actual_track->Length() : 0.0f;
    // Resuming needs a stored position above 1 s and a playlist that has not begun to cycle;
    // multiple_tracks_on is set further down, so the first start can still resume.
    if (actual_track && actual_track_last_time > 1 && !multiple_tracks_on) {
        // A 180 s track resumed at 60 s with 5 s of silence gives 180 - 60 + 5 = 125 s until the
        // change.
        next_track_wait_time = length - actual_track_last_time + next_song_wait;
        BeginFade(false, actual_track_last_time, 0.1f);
    } else {
        next_track_wait_time = length + next_song_wait;
        PlayStraight(music_volume);
    }
    if (actual_inGame_playlist.size() < 2) return;
    Log::Info(Join({"MusicController >>> StartMusic() <<<< Will invoke ChangeTrack in  : ", Num(next_track_wait_time), " sec? "}));
    next_song_change_time = GetApp().GetTime().time + next_track_wait_time;
    // A looping clip would start over and fill the silence before the next track.
    source->loop = false;
    multiple_tracks_on = true;
    ArmTrackCheck();
}

void MusicController::ArmTrackCheck() {
    // Each automatic change comes back through StartMusic; without this test each would add
    // another loop.
    if (trackCheckArmed_ || !IsActiveAndEnabled()) return;
    trackCheckArmed_ = true;
    StartCoroutine(TrackCheckLoop());
}

Routine MusicController::TrackCheckLoop() {
    co_await Wait(2.0);
    for (;;) {
        CheckTrackChange();
        co_await Wait(1.0);
    }
}

void MusicController::CheckTrackChange() {
    ++trackChecks_;
    // The due time stands while either flag is set, so an overdue change happens at the first
    // check after both are clear.
    if (isMenu || trackChangeLock) return;
    if (GetApp().GetTime().time > next_song_change_time) ChangeTrack();
}

void MusicController::ChangeTrack() {
    // StartMusic does not set this counter: after StartMusic(2) with the counter at 0, the next
    // change plays track 1.
    ++actual_track_n;
    if (actual_track_n >= int(actual_inGame_playlist.size())) actual_track_n = 0;
    StartMusic(actual_track_n);
}

void MusicController::CheckMusic() {
    if (!musicOn || looping) {
        EndFade();
        EnsureSource()->Stop();
    } else {
        ChangeTrack();
    }
}

void MusicController::SetVolume(float vl) {
    if (vl <= 0.15f) {
        vl = 0;
        Log::Info("Volume touched 0.15, rounded to 0");
    }
    music_volume = vl;
    // A fade-in under way has now reached its target and ends at its next step; a fade-out goes on
    // down from the new level.
    EnsureSource()->volume = vl;
    GetApp().Prefs().SetFloat(volume_save_name, vl);
}

// ---- fades ----

void MusicController::EndFade() {
    if (fade_) StopCoroutine(fade_);
    fade_ = 0;
    // A stopped fade cannot report its own end; the new number is what releases the routines in
    // WaitFade.
    ++fadeId_;
    fadeRunning_ = false;
}

uint64_t MusicController::BeginFade(bool out, float tm, float sp) {
    EndFade();
    AudioSource* source = EnsureSource();
    if (out) {
        Log::Info("MusicController >>>>>>>>>>> FadeOutStop()     ----- START ----- ");
        // The position is taken as the fade begins, so a resumed track repeats the part that was
        // fading. The key is empty until a first track has been loaded.
        if (!actual_track_save_name.empty()) GetApp().Prefs().SetFloat(actual_track_save_name, source->GetTime());
    } else {
        Log::Info("MusicController >>>>>>>>>>> FadeInPlay()     ----- START ----- ");
        source->volume = 0;
        if (source->clip) {
            source->Play();
            source->SetTime(tm);
        } else {
            source->Stop();
        }
    }
    const uint64_t id = fadeId_;
    fadeRunning_ = true;
    Routine step = FadeStep(id, out, sp);
    // If FadeStep already ended within its call, fadeRunning_ is false and there is nothing left
    // to start.
    if (fadeRunning_ && fadeId_ == id) fade_ = StartCoroutine(std::move(step));
    return id;
}

Routine MusicController::FadeStep(uint64_t id, bool out, float sp) {
    // `sp` is a speed, not seconds: 0.3 gives 0.03 per frame, so a fade-out from volume 1 takes 34
    // frames, and 10 takes a single one.
    const float step = sp / 10.0f;
    if (out) {
        // With a step of 0 or less the loop below would never reach silence, so the volume is set
        // directly.
        if (step <= 0 && audio_source) audio_source->volume = 0;
        // The source is tested again after each frame, since it may be gone by then.
        while (audio_source && audio_source->volume > 0) {
            audio_source->volume = std::max(0.0f, audio_source->volume - step);
            co_await NextFrame();
        }
        if (audio_source) audio_source->Stop();
        Log::Info("MusicController >>>>>>>>>>> FadeOutStop()     ----- END ----- ");
    } else {
        if (step <= 0 && audio_source) audio_source->volume = music_volume;
        while (audio_source && audio_source->volume < music_volume) {
            audio_source->volume += step;
            co_await NextFrame();
        }
        Log::Info("MusicController >>>>>>>>>>> FadeInPlay()     ----- END ----- ");
    }
    // Only the current fade may clear this state; a replaced one would otherwise mark its
    // successor as finished.
    if (fadeId_ == id) {
        fadeRunning_ = false;
        fade_ = 0;
    }
}

Routine MusicController::WaitFade(uint64_t id) {
    if (fadeRunning_ && fadeId_ == id) co_await Until([this, id] { return !fadeRunning_ || fadeId_ != id; });
}

Routine MusicController::FadeOutStop(float sp) { co_await WaitFade(BeginFade(true, 0, sp)); }

Routine MusicController::FadeInPlay(float tm, float sp) { co_await WaitFade(BeginFade(false, tm, sp)); }

// ---- moods ----

void MusicController::MoodTriggerEnter(int md, float sp) {
    if (md == actual_mood) return;
    double now = GetApp().GetTime().time;
    if (now > next_mood_change_time) {
        // With a lock of 15 s, a change at 100 s sets this to 115; a trigger at 104 s then waits
        // 11 s.
        next_mood_change_time = now + mood_time_lock;
        StartCoroutine(ChangeMoodCR(md, sp));
    } else {
        // The delayed routine reads next_mood only when it wakes, so the last mood asked for wins.
        next_mood = md;
        StartCoroutine(DalayedMoodPlay(float(next_mood_change_time - now)));
    }
}

Routine MusicController::DalayedMoodPlay(float wt) {
    co_await Wait(wt);
    next_mood_change_time = GetApp().GetTime().time + mood_time_lock;
    // The trigger's own speed is not carried over; 10 means a step of 1 per frame, practically a
    // cut.
    StartCoroutine(ChangeMoodCR(next_mood, 10));
}

// Neither reads nor sets the mood lock, so a direct change is never delayed.
void MusicController::ChangeMood(int md, float sp) { StartCoroutine(ChangeMoodCR(md, sp)); }

Routine MusicController::ChangeMoodCR(int md, float sp) {
    Log::Info("MusicController     ChangeMood(md = " + std::to_string(md) + " , sp = " + Num(sp) + " ) ");
    co_await FadeOutStop(sp);
    actual_mood = md;
    StartMusic(md);
}

// ---- pause music ----

Routine MusicController::InGameMenuMusicIn() {
    if (music_general_disable) co_return;
    // Must be remembered before the pause track overwrites actual_track_adv; the playlist's first
    // track stands in when nothing has been loaded yet.
    if (!actual_track_adv.resource_name.empty()) last_music_track = actual_track_adv;
    else if (!actual_inGame_playlist.empty()) last_music_track = actual_inGame_playlist[0];
    if (EnsureSource()->IsPlaying()) co_await FadeOutStop(0.6f);
    // Set before the index test, so automatic changes are held back during a silent pause as well.
    isMenu = true;
    if (in_game_menu_music < 0 || in_game_menu_music >= int(inGame_menu_music.size())) {
        Log::Error("MusicController: no pause track " + std::to_string(in_game_menu_music) + " among " +
                   std::to_string(inGame_menu_music.size()) + "; the pause is silent");
        co_return;
    }
    actual_track_adv = inGame_menu_music[size_t(in_game_menu_music)];
    AudioSource* source = EnsureSource();
    source->loop = actual_track_adv.will_loop;
    source->clip = LoadTrack(actual_track_adv);
    if (!actual_track) co_return;
    if (actual_track_last_time > 1) BeginFade(false, actual_track_last_time, 0.3f);
    else PlayStraight(music_volume);
}

Routine MusicController::InGameMenuMusicOut() {
    if (music_general_disable) co_return;
    // This fade stores the pause track's position under its own key, before LoadTrack below
    // switches to the game track's.
    if (EnsureSource()->IsPlaying()) co_await FadeOutStop(0.6f);
    Log::Info("MusicController   InGameMenuMusicOut       last_music_track.resource_name = " + last_music_track.resource_name);
    actual_track_adv = last_music_track;
    isMenu = false;
    AudioSource* source = EnsureSource();
    source->loop = actual_track_adv.will_loop;
    source->clip = LoadTrack(actual_track_adv);
    if (!actual_track) co_return;
    if (actual_track_last_time > 1) {
        Log::Info("MusicController   InGameMenuMusicOut       actual_track_last_time = " + Num(actual_track_last_time));
        BeginFade(false, actual_track_last_time, 0.1f);
    } else {
        Log::Info("MusicController   InGameMenuMusicOut       actual_track_last_time < 1 = " + Num(actual_track_last_time));
        PlayStraight(music_volume);
    }
}

Routine MusicController::PlayTrack(int id, bool forcePlay) {
    if (EnsureSource()->IsPlaying()) {
        // Without forcePlay a playing source keeps its track; a silent one goes straight to
        // StartMusic.
        if (!forcePlay) co_return;
        co_await FadeOutStop(2);
    }
    StartMusic(id);
}

}  // namespace pw
