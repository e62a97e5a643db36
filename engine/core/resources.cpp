/*
 * Finds resources by path through the cache first, then the registered loaders, and keeps adopted
 * assets alive. LoadAll turns a folder's file names into paths and sends each through Load, so
 * both share the cache.
 */
#include "engine/core/resources.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/app.h"

namespace pw {

Object* Resources::Load(const std::string& path) {
    if (auto it = cache_.find(path); it != cache_.end()) {
        // The cache holds weak Refs: once the object is destroyed, the entry is dropped and the
        // loaders run again.
        if (it->second) return it->second.Get();
        cache_.erase(it);
    }
    // Tried in the order added; the first non-null result wins. Misses aren't cached.
    for (auto& loader : loaders_) {
        if (Object* o = loader(app_, path)) {
            cache_[path] = Ref<Object>(o);
            return o;
        }
    }
    Log::Warning("Resources.Load: nothing at \"" + path + "\"");
    return nullptr;
}

std::vector<Object*> Resources::LoadAll(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    fs::path dir = fs::path(ResourceDir()) / folder;
    // With the error code, a missing folder yields an empty list instead of throwing.
    for (auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file()) continue;
        // "Grass.material.json" and "beep.wav" are named "Grass" and "beep".
        std::string file = e.path().filename().string();
        names.push_back(file.substr(0, file.find('.')));
    }
    std::sort(names.begin(), names.end());
    // Files differing only after the first dot share one name; unique needs them sorted side by
    // side.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    std::vector<Object*> out;
    for (auto& n : names)
        if (Object* o = Load(folder + "/" + n)) out.push_back(o);
    return out;
}

Asset* Resources::Adopt(std::unique_ptr<Asset> asset) {
    static_cast<Object&>(*asset).TakeSlotFrom(app_.Slots());  // made while another App, or none, was current
    owned_.push_back(std::move(asset));
    return owned_.back().get();
}

}  // namespace pw
