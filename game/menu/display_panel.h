// DisplayPanel: where a panel shows its 3D preview, and the copy it shows now.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/reflect/type_registry.h"

namespace pw {

struct DisplayPanel {
    Ref<GameObject> actual_prefab;   // run-time: the preview copy shown
    Ref<Transform> central_holder;   // scene data

    static void Reflect(TypeBuilder<DisplayPanel>& t) { PW_FIELD(t, central_holder); }
    void Dispose() { actual_prefab = nullptr; }
    // Destroys the shown copy at once; then copies `prefab` (when given) at the holder's place,
    // parented to `panel`, with local scale 1 and no local rotation.
    void Show(App& app, const GameObject* prefab, Transform& panel);
};

}  // namespace pw
