#include "game/services/services.h"

#include "engine/reflect/module.h"
#include "game/services/ad_controller.h"
#include "game/services/submit_local_score.h"

namespace pw {

void RegisterGameServices(App& app) {
    RegisterModule(app, "services", [](TypeRegistry& t) {
        t.Register<SubmitLocalScore>("SubmitLocalScore");
        t.Register<AdController>("AdController");
    });
}

}  // namespace pw
