#include "game/shell/music_controller.h"

#include <utility>

#include "engine/core/app.h"

namespace pw {

void MusicController::Awake() { GetApp().DontDestroyOnLoad(GetTransform().Root().GetGameObject()); }

void MusicController::DeAssignReferences() { ++deAssignCount_; }

void MusicController::SetupTrackList(const std::vector<std::string>& names) {
    actual_inGame_playlist = names.empty() ? defaultTrackNames : names;
}

void MusicController::SetupTrackList(const std::vector<std::string>& names, float wait) {
    SetupTrackList(names);
    waitBetweenSongs = wait;
}

void MusicController::RandomizeBuiltinArray(std::vector<std::string>& arr) {
    for (int k = int(arr.size()) - 1; k > 0; --k) std::swap(arr[size_t(k)], arr[size_t(GetApp().GetRandom().Range(0, k + 1))]);
}

void MusicController::StartMusic(int trk) {
    if (!musicEnabled) return;
    if (trk < 0 || trk >= int(actual_inGame_playlist.size())) {
        Log::Error("MusicController: StartMusic(" + std::to_string(trk) + ") is outside the playlist of " +
                   std::to_string(actual_inGame_playlist.size()) + " songs");
        return;
    }
    playingTrack = trk;
    Log::Info("MusicController: playing \"" + actual_inGame_playlist[size_t(trk)] + "\"");
}

void MusicController::SetVolume(float vl) {
    if (vl <= 0.15f) {
        vl = 0;
        Log::Info("Volume touched 0.15, rounded to 0");
    }
    volume = vl;
    GetApp().Prefs().SetFloat(volume_save_name, vl);
}

}  // namespace pw
