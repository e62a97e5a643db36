/*
 * Swaps a placeholder object for a copy of its prefab, with the same pose, parent and local scale.
 * SubSpawn lets a subclass set up the copy before Spawn returns it; SpawnBalloon uses it to hand
 * over a path.
 */
#include "game/combat/spawn_general.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/combat/zeppelin_controller.h"

namespace pw {

GameObject* SpawnGeneral::Spawn() {
    GameObject* copy = nullptr;
    if (prefab) {
        Transform& self = GetTransform();
        copy = GetApp().Instantiate(*prefab, self.Position(), self.Rotation(), self.Parent());
        if (copy) {
            copy->GetTransform().SetLocalScale(self.LocalScale());
            SubSpawn(*copy);
        }
    }
    // The placeholder goes even when no copy was made, and the caller then gets null.
    GetApp().Destroy(&GetGameObject());
    return copy;
}

void SpawnBalloon::Reflect(TypeBuilder<SpawnBalloon>& t) {
    t.template Base<SpawnGeneral>();
    PW_FIELD(t, pathRoot);
}

void SpawnBalloon::SubSpawn(GameObject& spawn) {
    if (!pathRoot) return;
    auto* z = spawn.GetComponent<ZeppelinController>();
    if (!z) return;
    // Cleared so that nodes copied from the prefab do not mix with those of pathRoot, which are
    // added in child order.
    z->path_tr.clear();
    for (Transform* c : pathRoot->Children()) z->path_tr.emplace_back(c);
}

}  // namespace pw
