// OptionsMenu: the in-game options menu: a side panel of the pause view that its key
// (OptionsMenuShowHide) moves in and out of view, offering the settings window, the vehicle
// options (a plane's, unless the scene controller disables them) and the helicopter advanced
// setup (only for a helicopter that can be set up); each kind's button is hidden for the other
// kind. It also closes the pause menu on the back key.
//
// Guarantees: one frame after it is enabled (and the scene's start0 is up) the menu stands at
// the world x of the screen's right edge as the interface camera "Camera_gui" sees it, local z 1,
// still counted hidden or shown as the scene data says. ShowHide moves it within the call: hiding to device_hidden_pos and
// revealing to device_revealed_pos of the device class (so a reveal always completes and leaves it
// shown); a class outside a table leaves the position as it is. While a move runs a second
// ShowHide is ignored. A shown menu hides itself when play resumes. Without a scene controller
// the device class is 0 and no button is hidden.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class HeliController2;
class IHudScene;
class PlaneController;

class OptionsMenu final : public Behaviour {
public:
    // ---- scene data ----
    Ref<GameObject> advanced_setup_button, vehicle_opts_button;
    int v_type = 0;  // 1 plane, 2 helicopter; 0: the scene controller's vehicle kind at set-up
    std::vector<float> device_hidden_pos, device_revealed_pos;  // local x per device class
    bool hidden = true;
    float hs_time = 1;

    // ---- run-time ----
    Ref<Component> sceneController;
    Ref<HeliController2> heliController;
    Ref<PlaneController> planeController;
    int actual_device = 0;
    bool sh_lock = false;

    static void Reflect(TypeBuilder<OptionsMenu>& t);

    void OnEnable() override;
    void Update() override;

    void ShowHide();
    float GetShowXPos() const;
    void SetupVehicle(int v) { v_type = v; }
    bool SetupDone() const { return setupDone_; }

private:
    Routine SetupCR();
    IHudScene* Hub() const;
    void SetLocalX(const std::vector<float>& table);

    bool setupDone_ = false;
};

}  // namespace pw
