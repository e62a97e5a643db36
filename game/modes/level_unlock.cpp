#include "game/modes/level_unlock.h"

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"

namespace pw {

bool LevelUnlock::Due(const PreferenceStore& prefs, const std::string& key, int track) {
    // A key never stored reads 0, so track 0 is due; with 3 stored, track 2 is not due but track 3
    // is.
    return !key.empty() && track >= prefs.GetInt(key, 0);
}

void LevelUnlock::Save(PreferenceStore& prefs, const std::string& key, int track) {
    if (key.empty()) {
        Log::Error("LevelUnlock: the carrier names no level-unlock key; nothing stored");
        return;
    }
    // Writes without comparing, so ask Due first.
    prefs.SetInt(key, track + 1);
}

}  // namespace pw
