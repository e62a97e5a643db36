/*
 * Shows and hides the objects of one grid area while the game runs, either at once or one object
 * at a time in routines. When the player's trigger enters the box, the controller recomputes the
 * close areas and the camera holder may be sent on. Objects are switched through Switch, on the
 * list that DeviceObjs picks for the device class, while the colliders are handled as a group by
 * HandleColliders. The paths share `activated`, the two routine handles and the two hide flags, so
 * a change to one path has to keep these consistent for the others.
 */
#include "game/world/lod_obj.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/geometry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_api.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "game/cameras/main_camera_controller.h"
#include "game/common/scene_hub.h"
#include "game/world/lod_controller.h"
#include "game/world/world_scene.h"

namespace pw {

// actual_device, tmp_cnt and adv_en_d are not listed: they are runtime values, and OnEnable takes
// the device class from the controller.
void LodObj::Reflect(TypeBuilder<LodObj>& t) {
    PW_FIELD(t, id);
    PW_FIELD(t, controlled_objs);
    PW_FIELD(t, lodController);
    PW_FIELD(t, sceneController);
    PW_FIELD(t, lodDeviceInfo);
    PW_FIELD(t, main_cam);
    PW_FIELD(t, fixed_camera_holder);
    PW_FIELD(t, fixed_camera_offset);
    PW_FIELD(t, use_other_fixed_camera_pos);
    PW_FIELD(t, other_fixed_camera_id);
    PW_FIELD(t, activated);
    PW_FIELD(t, go_ops);
    PW_FIELD(t, renderer_ops);
    PW_FIELD(t, adv_layer_mask);
    PW_FIELD(t, controlled_colliders);
    PW_FIELD(t, fixed_pos_mask);
    PW_MESSAGE(t, ActivateFast);
    PW_MESSAGE(t, DeactivateFast);
    PW_MESSAGE(t, MyUpdate);
}

void LodObj::OnEnable() {
    // A hub that is already set is kept; the lookup only fills an empty reference.
    if (!sceneController) sceneController = FindSceneHubComponent<IWorldScene>(GetApp());
    if (lodController) actual_device = lodController->actual_device;
}

void LodObj::OnTriggerEnter(Collider& other) {
    auto* scene = dynamic_cast<IWorldScene*>(sceneController.Get());
    // Compared by address, so another collider that enters the box has no effect.
    if (!scene || scene->PlayerTrigger() != &other) return;
    if (!lodController || !lodController->started) return;
    lodController->FindCloseLodAreas(id);
    if (lodController && lodController->handle_fixed_camera_pos) SendCamPos();
}

// With three lists, class 1 gives the second, while -1 or 5 logs an error and gives the third. The
// pointer leads into lodDeviceInfo, so the routines ask for it again after each wait.
std::vector<Ref<GameObject>>* LodObj::DeviceObjs() {
    if (lodDeviceInfo.empty()) return nullptr;
    if (actual_device >= 0 && actual_device < int(lodDeviceInfo.size()))
        return &lodDeviceInfo[size_t(actual_device)].controlled_objs;
    Log::Error("LodObj " + std::to_string(id) + ": device class " + std::to_string(actual_device) +
               " has no device list; the last one is used");
    return &lodDeviceInfo.back().controlled_objs;
}

void LodObj::Switch(GameObject* obj, bool on) {
    if (!obj) return;
    if (go_ops) {
        obj->SetActive(on);
        return;
    }
    if (auto* r = obj->GetComponent<Renderer>()) r->SetEnabled(on);
}

void LodObj::HandleColliders(bool status) {
    for (auto& c : controlled_colliders)
        if (c) c->SetEnabled(status);
}

// Without a controller this is false, so a hide then runs to its end.
bool LodObj::BackInSquare() const { return lodController && lodController->InSquare(id); }

// Stops both stages of a hide: the wait (hide_) and the object-by-object pass (disable_). The
// flags are cleared here because a stopped routine no longer reaches the lines that would clear
// them.
void LodObj::CancelHide() {
    if (hide_) StopCoroutine(hide_);
    if (disable_) StopCoroutine(disable_);
    hide_ = disable_ = 0;
    hidePending_ = hideRunning_ = false;
}

// ---- showing and hiding ----

void LodObj::ActivateFast() {
    // A hide still waiting or running would take the objects of a shown area away again.
    bool wasHiding = Hiding();
    // Hiding() has to be read before this call, which clears its flags.
    CancelHide();
    // An area that is shown and has no hide under way has nothing to switch. With a hide under way
    // the whole list is switched on again, since part of it may already be off.
    if (activated && !wasHiding) return;
    if (auto* objs = DeviceObjs())
        for (auto& o : *objs) Switch(o.Get(), true);
    HandleColliders(true);
    activated = true;
}

// There is no test of `activated`, so the list and the colliders are switched off whatever state
// the area was in.
void LodObj::DeactivateFast() {
    CancelHide();
    HandleColliders(false);
    if (auto* objs = DeviceObjs())
        for (auto& o : *objs) Switch(o.Get(), false);
    activated = false;
}

void LodObj::Deactivate(float tm) { hide_ = StartCoroutine(DeactivateCR(tm)); }

void LodObj::OnDisable() {
    // Deactivating the area stops its routines.
    hide_ = disable_ = 0;
    hidePending_ = hideRunning_ = false;
}

Routine LodObj::DeactivateCR(float tm) {
    // An area that is already hidden returns before it touches a handle or flag.
    if (!activated) co_return;
    if (hide_) StopCoroutine(hide_);
    hide_ = 0;
    hidePending_ = true;
    co_await Wait(tm);
    hidePending_ = false;
    // The area may have come back into the square during the wait. Nothing has been switched yet,
    // so leaving here keeps it fully shown.
    if (BackInSquare()) co_return;
    disable_ = StartCoroutine(DisableRenderers());
    // The colliders go off together while the objects follow one by one. `activated` turns false
    // at the start of that pass, not at its end.
    HandleColliders(false);
    activated = false;
}

// After the wait the colliders come on together, while EnableRenderers brings the objects back one
// at a time.
Routine LodObj::Activate(float tm) {
    if (activated || !lodController || !lodController->started) co_return;
    co_await Wait(tm);
    StartCoroutine(EnableRenderers());
    HandleColliders(true);
    activated = true;
}

// Ten objects take about 0.8 s. The square is tested before each object, so a return stops the
// pass within one step.
Routine LodObj::DisableRenderers() {
    tmp_cnt = 0;
    auto* objs = DeviceObjs();
    if (!objs) co_return;
    hideRunning_ = true;
    for (size_t i = 0; i < objs->size(); ++i) {
        if (BackInSquare()) break;  // shown again: what is left stays on
        Switch((*objs)[i].Get(), false);
        ++tmp_cnt;
        co_await Wait(0.08);
        // The list may have changed during the wait, so it is fetched again and the loop tests its
        // current size.
        objs = DeviceObjs();
        if (!objs) break;
    }
    hideRunning_ = false;
    disable_ = 0;
}

// The first object comes on at once and the tenth about 0.9 s later. Unlike the hide, this pass
// does not test the square.
Routine LodObj::EnableRenderers() {
    tmp_cnt = 0;
    auto* objs = DeviceObjs();
    if (!objs) co_return;
    for (size_t i = 0; i < objs->size(); ++i) {
        Switch((*objs)[i].Get(), true);
        ++tmp_cnt;
        co_await Wait(0.1);
        objs = DeviceObjs();
        if (!objs) break;
    }
}

// Touches the objects only; the colliders and `activated` stay as they are, unlike in
// ActivateFast.
void LodObj::EnableRenderersFast() {
    if (auto* objs = DeviceObjs())
        for (auto& o : *objs) Switch(o.Get(), true);
}

void LodObj::DisableRenderersFast() {
    if (auto* objs = DeviceObjs())
        for (auto& o : *objs) Switch(o.Get(), false);
}

// ---- the fixed camera ----

void LodObj::SendCamPos() {
    GameObject* holder = fixed_camera_holder.Get();
    // The other area's holder replaces this one's entirely: if that area or its holder is missing,
    // nothing is sent, and the own holder is not a fallback.
    if (use_other_fixed_camera_pos) {
        LodObj* other = lodController ? lodController->Area(other_fixed_camera_id) : nullptr;
        holder = other ? other->fixed_camera_holder.Get() : nullptr;
    }
    if (!holder) return;
    auto* scene = dynamic_cast<IWorldScene*>(sceneController.Get());
    MainCameraController* cam = scene ? scene->CameraController() : nullptr;
    if (!cam) cam = MainCameraController::Instance();
    if (cam) cam->ChangeFixedHolder(&holder->GetTransform());
}

// ---- line-of-sight enabling ----

void LodObj::MyUpdate() { StartCoroutine(AdvancedEnable()); }

Routine LodObj::AdvancedEnable() {
    // Lets one sweep run at a time. The sweep can wait between objects, so a repeated MyUpdate
    // would otherwise start overlapping ones.
    if (adv_en_d) co_return;
    adv_en_d = true;
    Log::Info("LodObj : " + std::to_string(id) + " ADVANCED ENABLE ");
    auto* objs = DeviceObjs();
    for (size_t j = 0; objs && j < objs->size(); ++j) {
        GameObject* o = (*objs)[j].Get();
        if (!o || !main_cam) continue;
        RaycastHit hit;
        bool crosses = Physics::Linecast(o->GetTransform().Position(), main_cam->GetTransform().Position(), hit,
                                         QueryFilter{adv_layer_mask});
        // An inactive object is switched on when the line from it to the camera hits something in
        // adv_layer_mask. The wait comes only after a switch, so objects that need no change cost
        // no delay.
        if (crosses && !o->ActiveInHierarchy()) {
            Switch(o, true);
            co_await Wait(0.05);
            objs = DeviceObjs();
        }
    }
    adv_en_d = false;
}

}  // namespace pw
