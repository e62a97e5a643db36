/*
 * Wipes the preferences once, writing the marker after DeleteAll, which would erase it too.
 */
#include "game/shell/player_prefs_wiper.h"

#include "engine/core/app.h"

namespace pw {

void PlayerPrefsWiper::Awake() {
    PreferenceStore& prefs = GetApp().Prefs();
    if (!clearPrefs || prefs.GetInt(saveName) != 0) return;
    prefs.DeleteAll();
    prefs.SetInt(saveName, 1);
}

}  // namespace pw
