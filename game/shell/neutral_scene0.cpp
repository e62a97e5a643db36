/*
 * Carries the game from one scene to the next as a chain of coroutines. Start launches
 * StartRoutine, which fills musicController_obj and persis and then launches SceneLoadProcedure,
 * which cleans up and ends in LoadScene. Both references must be looked up before the second
 * routine runs, since it works from them; either may be null, and each use tests for that.
 * LoadVRMenu is a separate path outside this chain.
 */
#include "game/shell/neutral_scene0.h"

#include "engine/core/app.h"
#include "game/common/vr_helper.h"
#include "game/services/analytics_controller.h"
#include "game/shell/app_setup.h"
#include "game/shell/memory_cleaner.h"
#include "game/shell/music_controller.h"
#include "game/shell/persistance_controller.h"

namespace pw {

void NeutralScene0::Reflect(TypeBuilder<NeutralScene0>& t) {
    PW_FIELD(t, splash_change);
    PW_FIELD(t, musicController_prefab);
    PW_FIELD(t, resController);
    PW_FIELD(t, waitTime);
    PW_FIELD(t, memoryCleaner);
    PW_FIELD(t, clearMemory);
    PW_MESSAGE(t, SetupResolution);
}

void NeutralScene0::Start() { StartCoroutine(StartRoutine()); }

Routine NeutralScene0::StartRoutine() {
    App& app = GetApp();
    app.GetTime().timeScale = 1.0f;
    // An existing player is looked for first, so the prefab is instantiated only when there is
    // none and the music is not doubled.
    if (auto* music = app.FindObjectOfType<MusicController>()) {
        musicController_obj = &music->GetGameObject();
    } else if (musicController_prefab) {
        musicController_obj = app.Instantiate(*musicController_prefab);
    } else {
        Log::Error("NeutralScene0: no music player and no musicController_prefab in scene '" + app.ActiveSceneName() + "'");
    }
    persis = app.Instances().Get<PersistanceController>();
    // CheckRes also writes the device preferences, so with a carrier present the values stored
    // earlier stay as they are.
    if (!persis) {
        if (resController) actual_device = resController->CheckRes();
        else Log::Error("NeutralScene0: no resController; the device profile is not chosen");
    }
    co_await Wait(1.0);
    StartCoroutine(SceneLoadProcedure());
}

Routine NeutralScene0::SceneLoadProcedure() {
    App& app = GetApp();
    if (memoryCleaner && clearMemory) co_await memoryCleaner->ClearMemory();
    // Sent before the release below, because a resource that is still referenced does not count as
    // unused.
    if (musicController_obj) musicController_obj->SendMessage("DeAssignReferences");
    app.GetResources().UnloadUnusedAssets();
    co_await Wait(double(waitTime));
    std::string next = kMenuSceneName;
    if (persis) {
        if (persis->nextScene.empty()) {
            Log::Error("NeutralScene0: the carrier names no next scene; loading \"MainMenu\"");
        } else {
            next = persis->nextScene;
        }
        // Tested after the fallback: an empty nextScene leaves `next` at "MainMenu", so no event
        // is sent for it.
        if (next != kMenuSceneName) {
            AnalyticsController::SendEvent(app, "missionStarted",
                                           {{"scene", next},
                                            {"mode", persis->gameMode_resource},
                                            {"track", persis->actual_trackName},
                                            {"plane", persis->vehicle_resource}},
                                           false);
        }
    }
    LoadScene(next);
}

void NeutralScene0::LoadScene(const std::string& nextScene) {
    App& app = GetApp();
    Log::Info("NeutralScene0: loading scene '" + nextScene + "'");
    app.LoadScene(nextScene);
    if (auto* setup = app.Instances().Get<AppSetup>().Get())
        if (setup->loadingTextCanvas) app.Destroy(setup->loadingTextCanvas.Get());
}

Routine NeutralScene0::LoadVRMenu() {
    // Polls once a second without a time limit; each pass without VR logs one more error line.
    while (!VRHelper::IsVR(GetApp())) {
        co_await Wait(1.0);
        Log::Error("Couldn't find a valid VR device!");
    }
    vrNextLevel = "MainMenu(VR)";
    co_await NextFrame();
    GetApp().LoadScene(vrNextLevel);
}

}  // namespace pw
