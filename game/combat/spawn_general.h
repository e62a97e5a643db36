// SpawnGeneral: a spawn point that the plane combat mode fires (Spawn) to make a target: a copy
// of `prefab` at its position and rotation, under its parent, with its local scale; then SubSpawn
// on the copy, and the spawn point goes. SpawnBalloon hands a made airship the direct children of
// pathRoot, in order, as its path.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class Transform;

class SpawnGeneral : public Behaviour {
public:
    Ref<GameObject> prefab;

    static void Reflect(TypeBuilder<SpawnGeneral>& t) { PW_FIELD(t, prefab); }
    // The copy made (null without a prefab).
    GameObject* Spawn();
    virtual void SubSpawn(GameObject& spawn) {}
};

class SpawnBalloon : public SpawnGeneral {
public:
    Ref<Transform> pathRoot;

    static void Reflect(TypeBuilder<SpawnBalloon>& t);
    void SubSpawn(GameObject& spawn) override;
};

}  // namespace pw
