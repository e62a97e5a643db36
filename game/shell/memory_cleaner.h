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
        PW_FIELD(t, ignore);
        PW_FIELD(t, layers);
        PW_FIELD(t, names);
        PW_FIELD(t, tags);
        PW_FIELD(t, objs);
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
    static void Reflect(TypeBuilder<PreAllocator>& t) { PW_FIELD(t, wanted_mb); }
    void Start() override;
};

class PlayerPrefsWiper final : public Behaviour {
public:
    std::string saveName;
    bool clearPrefs = false;
    static void Reflect(TypeBuilder<PlayerPrefsWiper>& t) {
        PW_FIELD(t, saveName);
        PW_FIELD(t, clearPrefs);
    }
    void Awake() override;
};

}  // namespace pw
