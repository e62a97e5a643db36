/*
 * Tests a name, layer or tag against the cleaner's lists by exact, linear search, logging each hit
 * and answering false without a log line otherwise; the clean-up routine holds no work beyond its
 * one-frame wait.
 */
#include "game/shell/memory_cleaner.h"

#include <algorithm>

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

}  // namespace pw
