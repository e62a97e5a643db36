#include "game/shell/memory_cleaner.h"

#include <algorithm>
#include <memory>

#include "engine/core/app.h"

namespace pw {

Routine MemoryCleaner::ClearMemory() { co_await NextFrame(); }

bool MemoryCleaner::CheckName(const std::string& nm) const {
    if (std::find(names.begin(), names.end(), nm) == names.end()) return false;
    Log::Info("found name on list : " + nm);
    return true;
}

bool MemoryCleaner::CheckLayer(int ly) const {
    if (std::find(layers.begin(), layers.end(), ly) == layers.end()) return false;
    Log::Info("found layer on list : " + std::to_string(ly));
    return true;
}

bool MemoryCleaner::CheckTag(const std::string& tg) const {
    if (std::find(tags.begin(), tags.end(), tg) == tags.end()) return false;
    Log::Info("found tag on list : " + tg);
    return true;
}

void PreAllocator::Start() {
    const int mb = std::clamp(wanted_mb, 0, 256);  // a typo in the scene data must not exhaust memory
    std::vector<std::unique_ptr<char[]>> blocks;
    blocks.reserve(size_t(mb) * 1024);
    for (int i = 0; i < mb * 1024; ++i) blocks.emplace_back(new char[1024]);
}

void PlayerPrefsWiper::Awake() {
    PreferenceStore& prefs = GetApp().Prefs();
    if (!clearPrefs || saveName.empty() || prefs.GetInt(saveName) != 0) return;
    prefs.DeleteAll();
    prefs.SetInt(saveName, 1);
}

}  // namespace pw
