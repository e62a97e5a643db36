// The shipped "Airfield" with its HUD, started directly (its debug carrier), for the HUD and
// window-manager tests.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/app.h"
#include "game/game_scene/scene_controller_game.h"
#include "game/game_test_app.h"
#include "game/hud/hud.h"

namespace pw {

struct HudRig {
    std::unique_ptr<TestApp> app = MakeGameApp();
    SceneController_game* sc = nullptr;
    MainGui* gui = nullptr;
    GuiController* windows = nullptr;

    // Loads the scene and runs until start0 (the briefing is up, the start hold set).
    bool Load() {
        if (!app->LoadSceneNow("Airfield")) return false;
        app->RunFrames(1);
        GameObject* go = app->Find("SceneController");
        sc = go ? go->GetComponent<SceneController_game>() : nullptr;
        gui = app->Instances().Get<MainGui>().Get();
        windows = app->Instances().Get<GuiController>().Get();
        if (!sc || !gui || !windows) return false;
        return app->RunUntilOrFail([&] { return sc->start0; }, 60, "start0");
    }
    // Loads and releases the start hold: the HUD runs its per-frame work from here.
    bool Started() {
        if (!Load()) return false;
        sc->ReleaseStartHold();
        return app->RunUntilOrFail([&] { return gui->started; }, 60, "the HUD started");
    }
    float Clock() const { return float(app->GetTime().time); }
};

// Counts the by-name messages a game mode root receives from the HUD and the window manager.
struct ModeProbe : Behaviour {
    int timeEnds = 0, nexts = 0, cameras = 0;
    void TimeEnd() { ++timeEnds; }
    void Next() { ++nexts; }
    void ChangeCamera() { ++cameras; }
    static void Reflect(TypeBuilder<ModeProbe>& t) {
        PW_MESSAGE(t, TimeEnd);
        PW_MESSAGE(t, Next);
        PW_MESSAGE(t, ChangeCamera);
    }
};

}  // namespace pw
