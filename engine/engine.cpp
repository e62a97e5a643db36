#include "engine/engine.h"

#include "engine/content/content_loader.h"
#include "engine/core/app.h"
#include "engine/services/services_system.h"

namespace pw {

void RegisterEngineModules(App& app) {
    if (!app.GetSceneSource() && !app.Options().contentDir.empty()) RegisterContent(app, app.Options().contentDir);
    RegisterServices(app);
}

bool LoadInputScript(App& app, const std::string& path) {
    (void)app;
    Log::Error("propwash: input scripts need the input system: " + path);
    return false;
}

}  // namespace pw
