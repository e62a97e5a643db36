/*
 * Registers the service components' types with the App as the module "services". A component type
 * added to this folder needs its own PW_TYPE line here.
 */
#include "game/services/services.h"

#include "engine/reflect/module.h"
#include "game/services/ad_controller.h"
#include "game/services/enjoying_vandrel.h"
#include "game/services/score_board_controller.h"
#include "game/services/submit_local_score.h"

namespace pw {

void RegisterGameServices(App& app) {
    RegisterModule(app, "services", [](TypeRegistry& t) {
        PW_TYPE(t, SubmitLocalScore);
        PW_TYPE(t, AdController);
        PW_TYPE(t, EnjoyingVandrel);
        PW_TYPE(t, ScoreBoardController);
    });
}

}  // namespace pw
