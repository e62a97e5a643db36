/*
 * Slides the interface windows in and out and switches the game between running and paused. Awake
 * publishes the instance; Start then looks up the hub, the touch dispatcher and the game's
 * listener, which pausing and resuming use. GuiAction is the entry for the numbered actions, and
 * action 0 picks PauseGame or UnPauseGame by gamePaused. A window move runs as a coroutine:
 * MoveWindow checks the index, MoveWindowCR latches the window's check flag and chooses between
 * opening and closing, and Slide moves it frame by frame and releases the flag.
 */
#include "game/hud/gui_controller.h"

#include <algorithm>

#include "engine/audio/audio_listener.h"
#include "engine/core/app.h"
#include "engine/render/camera.h"
#include "game/common/my_set_active_recursively.h"
#include "game/common/scene_hub.h"
#include "game/common/vr_helper.h"
#include "game/hud/hud_scene.h"
#include "game/hud/main_gui.h"
#include "game/hud/settings_controller.h"
#include "game/shell/music_controller.h"

namespace pw {

void GuiController::MyWindow::Reflect(TypeBuilder<MyWindow>& t) {
    PW_FIELD(t, id);
    PW_FIELD(t, obj);
    PW_FIELD(t, isSide);
    PW_FIELD(t, start_pos);
    PW_FIELD(t, end_pos);
    PW_FIELD(t, isActive);
    PW_FIELD(t, fadeSpeed);
}

void GuiController::GuiObj::Reflect(TypeBuilder<GuiObj>& t) {
    PW_FIELD(t, obj);
    PW_FIELD(t, positions);
    PW_FIELD(t, sizes);
}

void GuiController::Reflect(TypeBuilder<GuiController>& t) {
    PW_FIELD(t, windows);
    PW_FIELD(t, cameraController);
    PW_FIELD(t, gui_audio_list);
    PW_FIELD(t, game_audio_list);
    PW_FIELD(t, gui_objects);
    PW_FIELD(t, controls_cam);
    PW_FIELD(t, gui_cam);
    PW_FIELD(t, hasMap);
    PW_FIELD(t, mapController);
    PW_FIELD(t, black_screen);
    PW_FIELD(t, settings_gui);
    PW_MESSAGE(t, GuiAction);
    PW_MESSAGE(t, PauseGame);
    PW_MESSAGE(t, UnPauseGame);
}

GuiController* GuiController::Instance() {
    App* app = App::Current();
    return app ? app->Instances().Get<GuiController>().Get() : nullptr;
}

void GuiController::Awake() { GetApp().Instances().Set(this); }

void GuiController::Start() {
    App& app = GetApp();
    hub_.Set(FindSceneHubComponent<IHudScene>(app));
    if (!cameraController) cameraController = app.Find("Main Camera");
    finger_manager_obj = app.Find("FingerManager");
    // The listener comes from the object named "Main Camera" even when cameraController points
    // elsewhere, and it replaces the one set in the scene data.
    if (GameObject* cam = app.Find("Main Camera")) game_audio_list = cam->GetComponent<AudioListener>();
    if (windows.size() > 2 && windows[2].obj && !windows[2].obj->ActiveInHierarchy())
        MySetActiveRecursively(windows[2].obj.Get(), true);
    if (windows.size() > 1 && windows[1].obj) {
        windows[1].obj->SendMessage("Setup");
        MySetActiveRecursively(windows[1].obj.Get(), false);
    }
    if (VRHelper::IsVR()) {
        if (controls_cam) controls_cam->SetEnabled(false);
        if (gui_cam) gui_cam->SetEnabled(false);
    }
}

IHudScene* GuiController::Hub() const {
    return hub_.Get(GetApp());
}

// Slides need this clock because pausing sets timeScale to 0: measured on scaled time, a slide
// begun in the pause menu would never finish.
double GuiController::RealNow() const { return GetApp().GetTime().realtimeSinceStartup; }

void GuiController::Music(const char* message) {
    // The player is looked up again at each call, and without one the message is dropped.
    if (auto* music = GetApp().FindObjectOfType<MusicController>()) music->GetGameObject().SendMessage(message);
}

void GuiController::SetupRes(int device) {
    for (auto& g : gui_objects) {
        // Each list is tested against device on its own, so a short or empty list keeps that
        // property as it stands. With three positions and two sizes, device 2 moves the object but
        // leaves its scale.
        if (!g.obj || device < 0) continue;
        if (!g.positions.empty() && device < int(g.positions.size()))
            g.obj->GetTransform().SetLocalPosition(g.positions[size_t(device)]);
        if (!g.sizes.empty() && device < int(g.sizes.size())) g.obj->GetTransform().SetLocalScale(g.sizes[size_t(device)]);
    }
}

// ---- pause ----

void GuiController::PauseGame() {
    if (VRHelper::IsVR()) return;
    Log::Info("PauseGame  GUIController");
    // The swap needs both listeners. With one missing neither is touched, so the remaining one is
    // not switched off with nothing to replace it.
    if (game_audio_list && gui_audio_list) {
        game_audio_list->SetEnabled(false);
        gui_audio_list->SetEnabled(true);
    }
    IHudScene* hub = Hub();
    if (hub) hub->PauseGame();
    Music("InGameMenuMusicIn");
    if (finger_manager_obj) finger_manager_obj->SendMessage("MyChangeCamera", gui_cam.Get());
    MySetActiveRecursively(black_screen.Get(), true);
    gamePaused = true;
    // A missing hub counts as no match, so time stops in that case too.
    if (!hub || !hub->MultiplayerOn()) GetApp().GetTime().timeScale = 0.0f;
}

void GuiController::UnPauseGame() {
    Log::Info("UnPauseGame  GUIController");
    if (game_audio_list && gui_audio_list) {
        gui_audio_list->SetEnabled(false);
        game_audio_list->SetEnabled(true);
    }
    if (IHudScene* hub = Hub()) hub->UnPauseGame();
    Music("InGameMenuMusicOut");
    if (finger_manager_obj) finger_manager_obj->SendMessage("MyChangeCamera", controls_cam.Get());
    // No earlier scale is remembered: whatever was in force before the pause, the game resumes at
    // 1.
    GetApp().GetTime().timeScale = 1.0f;
    gamePaused = false;
    MySetActiveRecursively(black_screen.Get(), false);
}

void GuiController::ActivateMap() {
    if (!hasMap || !mapController) return;
    // The map object is active around both of its messages: it is switched on before "ShowMap"
    // here and switched off after "HideMap" in DeactivateMap.
    MySetActiveRecursively(mapController.Get(), true);
    mapController->SendMessage("ShowMap");
}

void GuiController::DeactivateMap() {
    if (!hasMap || !mapController) return;
    mapController->SendMessage("HideMap");
    MySetActiveRecursively(mapController.Get(), false);
}

// ---- GUI actions ----

void GuiController::GuiAction(int id) {
    Log::Debug("[GUI CONTROLLER] GuiAction()    id : " + std::to_string(id));
    switch (id) {
        case 0:
            // gamePaused is set inside PauseGame and UnPauseGame, so this action also ends a pause
            // that was started by a direct call or a message.
            if (gamePaused) {
                pauseMenu = false;
                UnPauseGame();
                DeactivateMap();
            } else {
                PauseGame();
                ActivateMap();
                pauseMenu = true;
            }
            break;
        case 1:
            if (MainGui* hud = MainGui::Instance()) hud->Retry();
            break;
        case 2:
            if (cameraController) cameraController->SendMessage("ChangeCamera");
            break;
        case 3:
            if (IHudScene* hub = Hub()) hub->ReleaseStartHold();
            break;
        case 4:
            if (IHudScene* hub = Hub(); hub && hub->GameModeRoot()) {
                hub->GameModeRoot()->SendMessage("Next", MessageRequire::Required);
            } else {
                Log::Error("[GUI CONTROLLER] GuiAction(4): no game mode root to receive \"Next\"");
            }
            break;
        case 5:
            if (MainGui* hud = MainGui::Instance()) hud->LoadMenu();
            break;
        default:
            break;
    }
}

// ---- windows ----

void GuiController::MoveWindow(int id, bool close_window, int close_window_id) {
    // MoveWindowCR indexes windows with id unchecked, so the range test has to happen here.
    // close_window_id is tested there instead, and an invalid one only skips the closing step.
    if (id < 0 || id >= int(windows.size())) return;
    StartCoroutine(MoveWindowCR(id, close_window, close_window_id));
}

Routine GuiController::MoveWindowCR(int id, bool close_window, int close_window_id) {
    Log::Debug("[Gui Controller] MoveWindow(" + std::to_string(id) + ")" + (windows[size_t(id)].check ? "True" : "False"));
    if (windows[size_t(id)].check) co_return;
    // Taken here and released by the last step of Slide. Each path below ends in a Slide of this
    // window; a new early exit would have to clear the flag itself, or later toggles of the window
    // would be ignored.
    windows[size_t(id)].check = true;
    windows[size_t(id)].fadeTime = 0;
    if (close_window && close_window_id >= 0 && close_window_id < int(windows.size())) {
        // The other window slides out completely and is hidden before this one starts, so the two
        // moves follow each other.
        co_await Slide(close_window_id, false);
        MySetActiveRecursively(windows[size_t(close_window_id)].obj.Get(), false);
    }
    co_await NextFrame();
    MyWindow& w = windows[size_t(id)];
    // Both conditions are needed to close. A window still marked isActive whose object was hidden
    // by other means is opened again instead.
    if (w.isActive && w.obj && w.obj->ActiveInHierarchy()) {
        co_await Slide(id, false);
        MySetActiveRecursively(windows[size_t(id)].obj.Get(), false);
        co_return;
    }
    if (w.obj) {
        MySetActiveRecursively(w.obj.Get(), true);
        // An opening window stands at its shown height before its first step.
        Vector3 p = w.obj->GetTransform().LocalPosition();
        p.y = w.end_pos;
        w.obj->GetTransform().SetLocalPosition(p);
    }
    co_await Slide(id, true);
}

Routine GuiController::Slide(int index, bool in) {
    {
        MyWindow& w = windows[size_t(index)];
        w.fadeTime = 0;
        w.fadeStartTime = float(RealNow());
        w.moving = true;
    }
    while (true) {
        // The entry is fetched anew on each pass, and no reference is used across a co_await:
        // windows is a public vector, and a resize during the wait would leave an old reference
        // dangling.
        MyWindow& w = windows[size_t(index)];
        // The lower bound keeps a fadeSpeed of 0 or less from dividing by zero or running
        // backwards. With fadeSpeed 2 the span is 1 s, so 0.25 s after the start fadeTime is 0.25.
        float span = std::max(w.fadeSpeed * 0.5f, 1e-6f);
        w.fadeTime = std::clamp(float(RealNow() - w.fadeStartTime) / span, 0.0f, 1.0f);
        float coord;
        if (in) {
            coord = w.start_pos + (w.end_pos - w.start_pos) * w.fadeTime;
        } else {
            // Sliding out eases at both ends, while sliding in is linear. With start_pos -10,
            // end_pos 0 and fadeTime 0.25, f is 0.1875 - 0.03125 = 0.15625, so the window going
            // out stands at -1.5625; one coming in would stand at -7.5.
            float f = 3 * w.fadeTime * w.fadeTime - 2 * w.fadeTime * w.fadeTime * w.fadeTime;
            coord = w.start_pos * f + w.end_pos * (1 - f);
        }
        // The last step uses the stored coordinate itself, so no rounding from the interpolation
        // remains in the resting position.
        if (w.fadeTime >= 1) coord = in ? w.end_pos : w.start_pos;
        if (w.obj) {
            Vector3 p = w.obj->GetTransform().LocalPosition();
            (w.isSide ? p.x : p.y) = coord;
            w.obj->GetTransform().SetLocalPosition(p);
        }
        if (w.fadeTime >= 1) {
            // isActive changes only when the slide is complete, and the next toggle reads it to
            // choose its direction. Hiding the object after a slide out is left to MoveWindowCR.
            w.isActive = in;
            w.moving = false;
            w.check = false;
            if (!w.isSide)
                Log::Debug("[Gui Controller] DoMoveWindow(" + std::to_string(index) + (in ? ")  ENDED !!!! 3" : ")  ENDED !!!! 4"));
            co_return;
        }
        co_await NextFrame();
    }
}

}  // namespace pw
