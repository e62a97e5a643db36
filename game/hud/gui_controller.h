// GuiController: the in-game window manager: the sliding windows (window 0 the pause menu,
// window 1 told "Setup" and hidden at set-up, window 2 shown at set-up), the per-device placement
// of interface objects, the numbered GUI actions that buttons run, pause and resume, and the map.
//
// Guarantees: slides run on real time (fadeSpeed x 0.5 s), so they work while paused; a toggle of
// a window whose toggle is under way is ignored. Pausing sets the time scale to 0 except in a
// match, shows the backdrop, swaps the audio listeners, broadcasts "PauseGame" to the vehicle and
// turns the touch camera to the interface camera; resuming undoes it and sets the time scale to 1.
// Pausing with the VR switch on does nothing. Missing listeners, touch dispatcher, map or camera
// rig are skipped.
//
// The map (mapController, the map's object) is told "ShowMap" and "HideMap", the camera rig
// "ChangeCamera", and the music player "InGameMenuMusicIn" and "InGameMenuMusicOut", by name.
// The settings window's controller (settings_gui) is scene data that the scene controller reads.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/reflect/type_registry.h"
#include "game/common/scene_hub.h"

namespace pw {

class AudioListener;
class Camera;
class IHudScene;
class SettingsController;

class GuiController final : public Behaviour {
public:
    struct MyWindow {
        int id = 0;
        Ref<GameObject> obj;
        bool isSide = false;     // slides along local x, else local y
        float start_pos = 0;     // the hidden (out) coordinate
        float end_pos = 0;       // the shown (in) coordinate
        bool isActive = false;   // stands at its shown position
        float fadeSpeed = 1;     // a slide lasts fadeSpeed x 0.5 s of real time
        float fadeStartTime = 0; // real time
        float fadeTime = 0;      // 0..1
        bool moving = false;
        bool check = false;      // a toggle request is being carried out
        static void Reflect(TypeBuilder<MyWindow>& t);
    };
    struct GuiObj {
        Ref<GameObject> obj;
        std::vector<Vector3> positions;  // local position per device class
        std::vector<Vector3> sizes;      // local scale per device class
        static void Reflect(TypeBuilder<GuiObj>& t);
    };

    // ---- scene data ----
    std::vector<MyWindow> windows;
    Ref<GameObject> cameraController;   // the camera rig; the object "Main Camera" when not set
    Ref<AudioListener> gui_audio_list, game_audio_list;
    std::vector<GuiObj> gui_objects;
    Ref<Camera> controls_cam, gui_cam;
    bool hasMap = false;
    Ref<GameObject> mapController;
    Ref<GameObject> finger_manager_obj;
    Ref<GameObject> black_screen;
    Ref<SettingsController> settings_gui;

    // ---- run-time ----
    bool gamePaused = false;
    bool pauseMenu = false;

    static void Reflect(TypeBuilder<GuiController>& t);
    static GuiController* Instance();

    void Awake() override;
    void Start() override;

    void SetupRes(int device);
    void MoveWindow(int id, bool close_window, int close_window_id);
    void GuiAction(int id);
    void PauseGame();
    void UnPauseGame();
    void ActivateMap();
    void DeactivateMap();

private:
    Routine MoveWindowCR(int id, bool close_window, int close_window_id);
    Routine Slide(int index, bool in);
    IHudScene* Hub() const;
    double RealNow() const;
    void Music(const char* message);

    mutable SceneHubRef<IHudScene> hub_;
};

}  // namespace pw
