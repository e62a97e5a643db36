// NextTrack: the next-track step of a mode ("Next", from the end window's NEXT button or the GUI
// action). When a further track exists it becomes the carrier's track name, its index is stored
// under the track key, the end window is hidden and the HUD retries (the reloaded scene reads the
// new index); after the last track it hides the window and returns to the menu.
#pragma once

#include <string>
#include <vector>

namespace pw {

class EndWindowCall;
class PersistanceController;

class NextTrack {
public:
    // `nextTrackName` is read only when track + 1 < trackCount.
    static void Step(PersistanceController* carrier, int track, int trackCount, const std::string& nextTrackName,
                     EndWindowCall& window);

    template <class Track>
    static void Step(PersistanceController* carrier, int track, const std::vector<Track>& tracks, EndWindowCall& window) {
        const bool more = track >= 0 && track + 1 < int(tracks.size());
        Step(carrier, track, int(tracks.size()), more ? tracks[size_t(track + 1)].track_name : std::string(), window);
    }
};

}  // namespace pw
