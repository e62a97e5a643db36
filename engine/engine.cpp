/*
 * Puts the engine's systems into an App and then joins those that work together. The systems are
 * registered first; picking and the mute hook come last because they connect systems already in
 * place. Input scripts go through the same App, so the input system has to be registered before
 * one is loaded.
 */
#include "engine/engine.h"

#include "engine/anim/anim.h"
#include "engine/audio/audio.h"
#include "engine/content/content_loader.h"
#include "engine/core/app.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/picking.h"
#include "engine/render/render.h"
#include "engine/services/services_system.h"
#include "engine/ui/ui.h"

namespace pw {

void RegisterEngineModules(App& app) {
    // A scene source set beforehand wins over the content directory.
    if (!app.GetSceneSource() && !app.Options().contentDir.empty()) RegisterContent(app, app.Options().contentDir);
    RegisterPhysics(app);
    RegisterRender(app);
    RegisterAudio(app);
    RegisterAnim(app);
    RegisterInput(app);
    RegisterServices(app);
    RegisterUi(app);
    WirePicking(app);
    // While an interstitial ad shows, the game is muted.
    ServicesSystem::Of(app)->SetApplicationMuteHook([&app](bool muted) {
        // Audio is looked up at each call, so an App without it just ignores the mute.
        if (auto* audio = app.GetSystem<AudioSystem>()) audio->SetApplicationMute(muted);
    });
}

bool LoadInputScript(App& app, const std::string& path) {
    auto* input = app.GetSystem<InputSystem>();
    if (!input) {
        Log::Error("propwash: input scripts need the input system: " + path);
        return false;
    }
    return input->LoadScriptFile(path);
}

}  // namespace pw
