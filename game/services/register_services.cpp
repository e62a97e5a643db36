#include "game/services/register_services.h"

#include "engine/core/app.h"
#include "game/services/ad_controller.h"
#include "game/services/submit_local_score.h"

namespace pw {

void RegisterGameServices(App& app) {
    app.Types().Register<SubmitLocalScore>("SubmitLocalScore");
    app.Types().Register<AdController>("AdController");
}

}  // namespace pw
