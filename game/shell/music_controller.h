// MusicController: the persistent music player, as far as the scene flow and the game modes need
// it: it survives scene loads and answers "DeAssignReferences"; a mode builds its in-game
// playlist (SetupTrackList, from the default names when the mode names none), shuffles it
// (RandomizeBuiltinArray, with the App's random source) and starts it (StartMusic). The songs
// themselves, fades and moods grow here later: StartMusic records and logs the song it starts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class MusicController final : public Behaviour {
public:
    float volume = 1.0f;
    std::string volume_save_name = "MusicVolume";  // preference key of the music volume (float)
    bool musicEnabled = true;
    std::vector<std::string> defaultTrackNames;  // the in-game playlist of a mode that names none

    // ---- run-time ----
    std::vector<std::string> actual_inGame_playlist;
    int in_game_menu_music = 0;
    float waitBetweenSongs = 0;  // seconds
    int playingTrack = -1;       // playlist index of the song playing; -1 none

    static void Reflect(TypeBuilder<MusicController>& t) {
        PW_FIELD(t, volume);
        PW_FIELD(t, musicEnabled);
        PW_FIELD(t, defaultTrackNames);
        PW_FIELD(t, volume_save_name);
        PW_MESSAGE(t, DeAssignReferences);
    }

    void Awake() override;
    // Drops references to the old scene's controllers (called before every scene change).
    void DeAssignReferences();
    int DeAssignCount() const { return deAssignCount_; }

    void SetupTrackList(const std::vector<std::string>& names);
    void SetupTrackList(const std::vector<std::string>& names, float wait);
    // Shuffles in place: each position from the last down to the second swaps with a random
    // position from 0 to itself.
    void RandomizeBuiltinArray(std::vector<std::string>& arr);
    // Plays playlist entry `trk`; an index outside the playlist is logged and ignored.
    void StartMusic(int trk);
    // The settings panel's music volume: 0.15 or less is silence; the level is stored at once.
    void SetVolume(float vl);

private:
    int deAssignCount_ = 0;
};

}  // namespace pw
