// LevelUnlock: the level-unlock rule of the modes. The level-unlock key (named by the carrier:
// scenario title + "_" + mode title + "_unlock") holds one more than the furthest track
// completed; completing a track raises it to track + 1 and never lowers it, so replaying an
// earlier track locks nothing again. An empty key name is one error line and nothing stored.
#pragma once

#include <string>

namespace pw {

class PreferenceStore;

class LevelUnlock {
public:
    // Completing `track` unlocks something: the track is at or beyond the stored value.
    static bool Due(const PreferenceStore& prefs, const std::string& key, int track);
    // Stores track + 1 under the key (the mode's SaveLevel).
    static void Save(PreferenceStore& prefs, const std::string& key, int track);
};

}  // namespace pw
