/*
 * Either moves the run to the following track through the carrier and the stored index, or leaves
 * for the menu.
 */
#include "game/modes/next_track.h"

#include "engine/core/app.h"
#include "game/hud/main_gui.h"
#include "game/modes/end_window_call.h"
#include "game/shell/persistance_controller.h"

namespace pw {

void NextTrack::Step(PersistanceController* carrier, int track, int trackCount, const std::string& nextTrackName,
                     EndWindowCall& window) {
    MainGui* gui = MainGui::Instance();
    // With 3 tracks, track 1 stores index 2 and retries, while track 2 goes to the menu.
    if (track + 1 < trackCount) {
        if (carrier) {
            // Name and index must be set before Retry, because the reloaded scene reads them.
            carrier->actual_trackName = nextTrackName;
            if (carrier->track_saveName.empty()) Log::Error("NextTrack: the carrier names no track key; the track is not stored");
            else carrier->GetApp().Prefs().SetInt(carrier->track_saveName, track + 1);
        }
        window.Hide();
        if (gui) gui->Retry();
        return;
    }
    window.Hide();
    if (gui) gui->LoadMenu();
}

}  // namespace pw
