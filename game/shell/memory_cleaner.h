// MemoryCleaner: the loader's clean-up before a scene change (drops combined meshes), and the
// membership tests of its name, layer and tag lists.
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

}  // namespace pw
