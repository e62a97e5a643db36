/*
 * Prepares and moves the options panel. Each enabling starts SetupCR, which finds the scene
 * controller, picks the vehicle kind, hides the buttons that do not apply and places the panel.
 * After that ShowHide switches between two tables of positions indexed by the device class that
 * SetupCR stored. Update hides the panel once the game is no longer paused and handles the escape
 * key.
 */
#include "game/hud/options_menu.h"

#include "engine/core/app.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "game/common/my_set_active_recursively.h"
#include "game/common/scene_hub.h"
#include "game/flight/heli_controller2.h"
#include "game/flight/plane_controller.h"
#include "game/hud/gui_controller.h"
#include "game/hud/hud_scene.h"

namespace pw {

void OptionsMenu::Reflect(TypeBuilder<OptionsMenu>& t) {
    PW_FIELD(t, advanced_setup_button);
    PW_FIELD(t, vehicle_opts_button);
    PW_FIELD(t, v_type);
    PW_FIELD(t, device_hidden_pos);
    PW_FIELD(t, device_revealed_pos);
    PW_FIELD(t, hidden);
    PW_FIELD(t, hs_time);
    PW_MESSAGE(t, ShowHide);
    PW_MESSAGE(t, SetupVehicle);
}

// Cast afresh at each call from the stored component; the result is null when there is none, which
// callers must check.
IHudScene* OptionsMenu::Hub() const { return dynamic_cast<IHudScene*>(sceneController.Get()); }

void OptionsMenu::OnEnable() {
    setupDone_ = false;
    StartCoroutine(SetupCR());
}

Routine OptionsMenu::SetupCR() {
    App& app = GetApp();
    sceneController = FindSceneHubComponent<IHudScene>(app);
    // The menu is enabled with the scene, before the vehicle is made: it looks at the vehicle once
    // the scene has started it.
    while (Hub() && !Hub()->Start0()) co_await NextFrame();
    co_await NextFrame();
    IHudScene* hub = Hub();
    if (hub) actual_device = hub->DeviceClass();
    // A nonzero v_type, from scene data or SetupVehicle, wins over the controller's kind; with
    // neither, the kind is 1, a plane. It is read once here, so a SetupVehicle call made later has
    // no effect until the next enabling.
    int kind = v_type != 0 ? v_type : (hub ? hub->VehicleType() : 1);
    if (kind == 1) {
        planeController = app.FindObjectOfType<PlaneController>();
        if (hub && hub->VehicleOptsDisabled()) MySetActiveRecursively(vehicle_opts_button.Get(), false);
        MySetActiveRecursively(advanced_setup_button.Get(), false);
    } else if (kind == 2) {
        heliController = app.FindObjectOfType<HeliController2>();
        // Hidden also when no helicopter is found, since there would be nothing to set up.
        if (!heliController || !heliController->canSetup) MySetActiveRecursively(advanced_setup_button.Get(), false);
        MySetActiveRecursively(vehicle_opts_button.Get(), false);
    }
    Transform& tr = GetGameObject().GetTransform();
    Vector3 world = tr.Position();
    world.x = GetShowXPos();
    tr.SetPosition(world);
    // Read again after the world move, because that move changes the local position; an earlier
    // copy would undo it when written back.
    Vector3 local = tr.LocalPosition();
    local.z = 1;
    tr.SetLocalPosition(local);
    setupDone_ = true;
}

float OptionsMenu::GetShowXPos() const {
    App& app = GetApp();
    GameObject* camObj = app.Find("Camera_gui");
    Camera* cam = camObj ? camObj->GetComponent<Camera>() : nullptr;
    // Without a camera the panel's present x is returned, so SetupCR leaves it where it stands.
    if (!cam) return GetGameObject().GetTransform().Position().x;
    float width = 0;
    if (auto* render = app.GetSystem<RenderSystem>()) width = float(render->GetScreen().width);
    // Screen x equal to the width is the right edge; adding the camera's forward vector moves the
    // point one unit into the view.
    Vector3 edge = cam->ScreenToWorldPoint(Vector3(width, 0, 0)) + camObj->GetTransform().Forward();
    return edge.x;
}

void OptionsMenu::SetLocalX(const std::vector<float>& table) {
    // With a table of three entries, classes 0 to 2 are accepted. For others the panel stays put,
    // yet ShowHide still flips its hidden flag.
    if (actual_device < 0 || actual_device >= int(table.size())) return;
    Transform& tr = GetGameObject().GetTransform();
    Vector3 p = tr.LocalPosition();
    p.x = table[size_t(actual_device)];
    tr.SetLocalPosition(p);
}

void OptionsMenu::ShowHide() {
    if (sh_lock) return;
    sh_lock = true;
    if (!hidden) {
        SetLocalX(device_hidden_pos);
        hidden = true;
    } else {
        SetLocalX(device_revealed_pos);
        hidden = false;
    }
    sh_lock = false;
}

void OptionsMenu::Update() {
    GuiController* gui = GuiController::Instance();
    if (!gui) return;
    // The menu belongs to the pause view: it goes out of view when play resumes.
    if (!hidden && !gui->gamePaused) ShowHide();
    // Escape counts on release, and only while the pause menu is up.
    if (!gui->pauseMenu || !Input::GetKeyUp("escape")) return;
    gui->MoveWindow(0, false, 0);
    gui->GuiAction(0);
}

}  // namespace pw
