// MusicController: the one music player of the application. It survives scene loads; at each load
// it plays the menu's track (at volume 1) or, in a game scene, fades out and reads the stored music
// volume, then waits for the mode to give it a playlist and start it. A playlist of two or more
// tracks cycles with `next_song_wait` seconds of silence between tracks (checked once a second in
// game time, first 2 s after a start); the pause switches to a pause track and back; moods replace
// the track playing (a triggered change at most once per `mood_time_lock` seconds, later triggers
// delayed); chosen tracks resume where they last faded out.
//
// Fades step the source volume once per frame (so they run while the game is paused). The source
// has one fade at a time: a new fade, or a track played straight away, replaces the running fade,
// and whatever waited for the old fade goes on. A fade with a step of 0 or less changes the volume
// at once. A track whose clip is missing from the music folder, or a pause track outside its list,
// is logged and plays nothing.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "engine/routines/routine.h"

namespace pw {

class MusicController final : public Behaviour {
public:
    struct MusicTrack {
        std::string resource_name;         // the clip's name inside the music folder
        bool advanced_start_time = false;  // resume at the last stored stop position
        bool will_loop = false;

        static void Reflect(TypeBuilder<MusicTrack>& t) {
            PW_FIELD(t, resource_name);
            PW_FIELD(t, advanced_start_time);
            PW_FIELD(t, will_loop);
        }
    };

    // ---- scene data ----
    bool music_general_disable = false;
    bool trackChangeLock = false;  // the automatic change to the next track is suspended
    bool background_music_on = true;
    bool debug = false;
    std::string volume_save_name = "MusicVolume";  // preference key of the music volume (float)
    std::string resources_root_folder = "Music";
    std::vector<MusicTrack> menu_music_tracks;     // the first one plays in the menu
    std::vector<MusicTrack> game_music_tracks;     // every track a game playlist may name
    std::vector<MusicTrack> inGame_menu_music;     // the pause tracks
    std::vector<std::string> default_music_tracks; // the playlist of a mode that names none
    Ref<AudioSource> audio_source;                 // the player's own source when not set

    // ---- run-time ----
    std::vector<MusicTrack> actual_inGame_playlist;
    Ref<AudioClip> actual_track;  // the clip last loaded
    bool musicOn = true;
    bool looping = false;
    Ref<Component> sceneController_menu;  // the menu's controller while the menu is loaded
    Ref<Component> sceneController_game;  // the game scene's controller while a game is loaded
    float music_volume = 1.0f;
    float next_song_wait = 5.0f;    // seconds of silence between two tracks
    double next_mood_change_time = 0;  // game clock
    int actual_mood = 0;            // also the playlist index of the mood's track
    int next_mood = 0;
    float mood_time_lock = 15.0f;   // seconds between two triggered mood changes
    int actual_track_n = 0;         // playlist index of the automatic change
    double next_song_change_time = 0;  // game clock
    std::string actual_track_name;
    std::string actual_track_save_name;  // "Music_track_" + name + "_last_stop"
    float actual_track_last_time = 0;    // stored stop position of the track last loaded
    int in_game_menu_music = 0;          // index of the pause track in inGame_menu_music
    bool isMenu = false;                 // the pause track is playing
    MusicTrack actual_track_adv;         // the track playing now
    MusicTrack last_music_track;         // the game track to go back to after the pause
    float next_track_wait_time = 0;      // seconds from the current track's start to the next change
    bool multiple_tracks_on = false;     // a playlist of two or more tracks has started

    static void Reflect(TypeBuilder<MusicController>& t) {
        PW_FIELD(t, music_general_disable);
        PW_FIELD(t, trackChangeLock);
        PW_FIELD(t, background_music_on);
        PW_FIELD(t, debug);
        PW_FIELD(t, volume_save_name);
        PW_FIELD(t, resources_root_folder);
        PW_FIELD(t, menu_music_tracks);
        PW_FIELD(t, game_music_tracks);
        PW_FIELD(t, inGame_menu_music);
        PW_FIELD(t, default_music_tracks);
        PW_FIELD(t, audio_source);
        PW_FIELD(t, next_song_wait);
        PW_FIELD(t, mood_time_lock);
        PW_MESSAGE(t, DeAssignReferences);
        PW_MESSAGE(t, InGameMenuMusicIn);
        PW_MESSAGE(t, InGameMenuMusicOut);
    }

    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Drops the references to the old scene's controllers (sent before every scene change).
    void DeAssignReferences();
    int DeAssignCount() const { return deAssignCount_; }

    // The playlist from `tracks`' names, or from default_music_tracks when none are given; the
    // second form also sets the silence between tracks.
    void SetupTrackList(const std::vector<std::string>& tracks);
    void SetupTrackList(const std::vector<std::string>& tracks, float nsw);
    // For each name in order, every game track of that name (unknown names add nothing).
    std::vector<MusicTrack> GeneratePlaylist(const std::vector<std::string>& lst) const;
    // Shuffles in place: each position from the last down to the second swaps with a random
    // position from 0 to itself.
    void RandomizeBuiltinArray(std::vector<MusicTrack>& arr);

    // Plays playlist track `trk`; an index outside the playlist is logged and refused.
    void StartMusic(int trk);
    void ChangeTrack();
    void CheckTrackChange();
    void CheckMusic();
    void StartMenuMusic();
    // Loads the track's clip from the music folder and its stored stop position (when it resumes).
    AudioClip* LoadTrack(const MusicTrack& trk);
    void GenerateTrackSaveName();

    // The settings panel's music volume: 0.15 or less is silence; the level is stored at once.
    void SetVolume(float vl);

    void MoodTriggerEnter(int md, float sp);
    void ChangeMood(int md, float sp);
    Routine ChangeMoodCR(int md, float sp);
    Routine DalayedMoodPlay(float wt);

    // Fade routines; each ends when its fade ends or another fade replaces it.
    Routine FadeOutStop(float sp);
    Routine FadeInPlay(float tm, float sp);

    Routine InGameMenuMusicIn();
    Routine InGameMenuMusicOut();
    Routine PlayTrack(int id, bool forcePlay);

    AudioSource* Source() const { return audio_source.Get(); }
    bool FadeRunning() const { return fadeRunning_; }
    bool TrackCheckArmed() const { return trackCheckArmed_; }
    int TrackChecks() const { return trackChecks_; }

    // The scene-loaded handler: remembers the scene's controllers and runs the scene set-up.
    void OnLevelLoaded(const std::string& scene);

private:
    Routine SceneSetup();
    Routine TrackCheckLoop();
    // Begins a fade on the source (replacing a running one) and returns its number.
    uint64_t BeginFade(bool out, float tm, float sp);
    Routine FadeStep(uint64_t id, bool out, float sp);
    Routine WaitFade(uint64_t id);
    void EndFade();  // the running fade, if any, stops where it is
    void ArmTrackCheck();
    void PlayStraight(float volume);
    AudioSource* EnsureSource();
    // The parts joined in text_ (no allocation once it has grown).
    const std::string& Join(std::initializer_list<std::string_view> parts);

    std::string text_, path_;
    int deAssignCount_ = 0;
    int listener_ = 0;
    bool levelSeen_ = false;
    RoutineHandle setup_ = 0;
    RoutineHandle fade_ = 0;
    uint64_t fadeId_ = 0;
    bool fadeRunning_ = false;
    bool trackCheckArmed_ = false;
    int trackChecks_ = 0;
};

}  // namespace pw
