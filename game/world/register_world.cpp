#include "game/world/world.h"

#include "engine/core/app.h"
#include "engine/reflect/module.h"

namespace pw {

void RegisterWorld(App& app) {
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
    });
}

}  // namespace pw
