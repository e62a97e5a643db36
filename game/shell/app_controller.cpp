/*
 * Awake registers the instance and keeps its root object across scene loads; Start then launches
 * WaitForSetup, which polls once per frame and finally loads the first scene.
 */
#include "game/shell/app_controller.h"

#include "engine/core/app.h"
#include "engine/render/render_system.h"
#include "game/shell/app_setup.h"

namespace pw {

AppController* AppController::Instance() { return InstanceOf<AppController>(); }

void AppController::Awake() {
    GetApp().Instances().Set(this);
    GetApp().DontDestroyOnLoad(GetTransform().Root().GetGameObject());
    if (auto* render = GetApp().GetSystem<RenderSystem>()) render->GetScreen().sleepTimeout = SleepTimeout::NeverSleep;
}

void AppController::Start() { StartCoroutine(WaitForSetup()); }

Routine AppController::WaitForSetup() {
    for (;;) {
        // Looked up again each frame: until AppSetup has registered itself the result is null,
        // which counts as not done.
        AppSetup* setup = GetApp().Instances().Get<AppSetup>().Get();
        if (setup && setup->isDone) break;
        co_await NextFrame();
    }
    LoadFirstLevel();
}

void AppController::LoadFirstLevel() { GetApp().LoadScene("NeutralScene"); }

}  // namespace pw
