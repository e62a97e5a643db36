// Scene housekeeping: MemoryCleaner (drops combined meshes before a scene change), PreAllocator
// (grows the heap once at scene start), PlayerPrefsWiper (wipes the preference store once per
// installation of a build that carries it).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class MemoryCleaner final : public Behaviour {
public:
    bool ignore = false;
    std::vector<int> layers;
    std::vector<std::string> names;
    std::vector<std::string> tags;
    std::vector<Ref<GameObject>> objs;

    static void Reflect(TypeBuilder<MemoryCleaner>& t) {
        t.Field("ignore", &MemoryCleaner::ignore);
        t.Field("layers", &MemoryCleaner::layers);
        t.Field("names", &MemoryCleaner::names);
        t.Field("tags", &MemoryCleaner::tags);
        t.Field("objs", &MemoryCleaner::objs);
    }

    // Meshes are cached for the App's life in this engine, so there is nothing to destroy; the
    // routine keeps its one-frame wait so the loader's timing stays the same.
    Routine ClearMemory();
    bool CheckName(const std::string& nm) const;
    bool CheckLayer(int ly) const;
    bool CheckTag(const std::string& tg) const;
};

class PreAllocator final : public Behaviour {
public:
    int wanted_mb = 1;
    static void Reflect(TypeBuilder<PreAllocator>& t) { t.Field("wanted_mb", &PreAllocator::wanted_mb); }
    void Start() override;
};

class PlayerPrefsWiper final : public Behaviour {
public:
    std::string saveName;
    bool clearPrefs = false;
    static void Reflect(TypeBuilder<PlayerPrefsWiper>& t) {
        t.Field("saveName", &PlayerPrefsWiper::saveName);
        t.Field("clearPrefs", &PlayerPrefsWiper::clearPrefs);
    }
    void Awake() override;
};

}  // namespace pw
