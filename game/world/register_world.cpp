/*
 * Enters the world's component types into the type registry as one module, "world".
 */
#include "game/world/world.h"

#include "engine/core/app.h"
#include "engine/reflect/module.h"

namespace pw {

void RegisterWorld(App& app) {
    // The list is written by hand: a new world component needs its own PW_TYPE line here.
    // IWorldScene has none, being a plain interface with no fields to reflect.
    RegisterModule(app, "world", [&](TypeRegistry& t) {
        PW_TYPE(t, GameMapController);
        PW_TYPE(t, LodController);
        PW_TYPE(t, LodObj);
        PW_TYPE(t, AutoLOD);
        PW_TYPE(t, GameAreaController);
        PW_TYPE(t, GameAreaCollider);
        PW_TYPE(t, GameMapReferences);
        PW_TYPE(t, AiTargetController);
        PW_TYPE(t, AiPatrolArea);
        PW_TYPE(t, BirdAi);
        PW_TYPE(t, BirdManager);
        PW_TYPE(t, BirdRenderer);
        PW_TYPE(t, FanController);
        PW_TYPE(t, FanWindTrigger);
        PW_TYPE(t, FansHandler);
        PW_TYPE(t, WindmillGroup);
        PW_TYPE(t, SkyFollower);
        PW_TYPE(t, WaterFilterController);
        PW_TYPE(t, AnimationController);
        PW_TYPE(t, RigidbodyDestroyer);
        PW_TYPE(t, SmokeResetter);
        PW_TYPE(t, UpdateProjectors);
    });
}

}  // namespace pw
