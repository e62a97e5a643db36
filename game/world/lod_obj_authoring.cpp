// LodObj's authoring operations (see LodController's): what stands in the area, per device class,
// its fixed-camera holder, its landing strips and its colliders. An object stands in the area when
// its position lies inside the world box of the area's box collider.
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_api.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/render/renderer.h"
#include "game/flight/landing_strip.h"
#include "game/world/lod_controller.h"
#include "game/world/lod_obj.h"

namespace pw {

Bounds LodObj::AreaBounds() const {
    auto* box = GetComponent<BoxCollider>();
    if (!box) return Bounds{GetTransform().Position(), Vector3()};
    const Transform& t = GetTransform();
    Vector3 scale = t.LossyScale();
    Vector3 size(std::fabs(box->size.Get().x * scale.x), std::fabs(box->size.Get().y * scale.y), std::fabs(box->size.Get().z * scale.z));
    return Bounds::FromCenterSize(t.TransformPoint(box->center), size);
}

// Rebuilds controlled_objs from scratch by name or layer, then derives the device lists from it.
// Without a controller there are no names or layers to match, so the list stays empty.
void LodObj::FindObjects() {
    Log::Info("LodObj  FindObjects");
    controlled_objs.clear();
    Bounds b = AreaBounds();
    const std::vector<std::string> noNames;
    const std::vector<int> noLayers;
    const auto& names = lodController ? lodController->lod_obj_names : noNames;
    const auto& layers = lodController ? lodController->lod_obj_layers : noLayers;
    for (GameObject* g : GetApp().AllSceneObjects(false)) {
        if (!b.Contains(g->GetTransform().Position())) continue;
        Log::Info("LodObj  FindObjects  found obj in bounds  tmp_object.name = " + g->name +
                  " tmp_object.layer = " + std::to_string(g->Layer()));
        bool named = false;
        for (auto& n : names)
            if (n == g->name) {
                controlled_objs.emplace_back(g);
                named = true;
            }
        // A name match skips the layer test; an object that fits both would otherwise be listed
        // twice.
        if (named) continue;
        for (int l : layers)
            if (l == g->Layer()) controlled_objs.emplace_back(g);
    }
    if (auto* r = GetComponent<Renderer>()) r->SetEnabled(false);
    // As a trigger, the area's own box is also passed over by FindCollidersToControl.
    if (auto* c = GetComponent<Collider>()) c->isTrigger = true;
    SetupDeviceObjs();
}

// Builds one list per entry of the controller's lodInfos, in the same order, because DeviceObjs
// uses the device class as the index. With two classes and "Tree" excluded in class 1, list 0
// holds the tree and list 1 does not.
void LodObj::SetupDeviceObjs() {
    lodDeviceInfo.clear();
    if (!lodController) return;
    lodDeviceInfo.resize(lodController->lodInfos.size());
    for (size_t i = 0; i < lodController->lodInfos.size(); ++i) {
        const auto& excluded = lodController->lodInfos[i].excludedObjects_names;
        for (auto& o : controlled_objs) {
            if (!o) continue;
            bool out = false;
            for (auto& n : excluded) out = out || n == o->name;
            if (out) {
                // One class's exclusion makes the object inactive in the scene itself, though
                // other classes' lists may still hold it. The journal entry is what lets
                // LodGridAuthoring::Run store the inactive flag.
                o->SetActive(false);
                lodController->journal.setInactive.push_back(o);
                continue;
            }
            lodDeviceInfo[i].controlled_objs.push_back(o);
        }
    }
}

void LodObj::SetupFixedCameraPos(GameObject* hd_obj) {
    App& app = GetApp();
    if (fixed_camera_holder) {
        // The path must be recorded before the object is destroyed; Run uses it to remove the old
        // node from the document.
        if (lodController) lodController->journal.destroyedPaths.push_back(fixed_camera_holder->Path());
        app.DestroyImmediate(fixed_camera_holder.Get());
        fixed_camera_holder = nullptr;
    }
    // Trigger volumes (areas, water) are no ground to stand on.
    RaycastHit hit;
    // The ray starts 1000 units above the area and goes straight down: an area at y = 20 casts
    // from y = 1020. The first hit in fixed_pos_mask is taken as the ground.
    Vector3 from = GetTransform().Position() + Vector3(0, 1000, 0);
    if (hd_obj && Physics::Raycast(from, Vector3(0, -1, 0), hit, 1000000.0f, QueryFilter{fixed_pos_mask, QueryTriggerInteraction::Ignore})) {
        // The holder becomes a child of the area, which is why AreaNode stores it with a local
        // position.
        GameObject* holder = app.Instantiate(*hd_obj, hit.point + fixed_camera_offset, Quaternion::Identity(),
                                             &GetTransform());
        if (holder) {
            holder->name = "FixedCamHolder_" + std::to_string(id);
            holder->SetActive(true);
        }
        fixed_camera_holder = holder;
        return;
    }
    // After a miss the area has no holder, because the earlier one is already gone.
    Log::Info("LodObj   >>>>>> SetupFixedCameraPos()    id : " + std::to_string(id) + "   no raycast hit !!!! ");
}

// The renderer is only switched off, but the collider is destroyed, so ShowFixedCameraObj brings
// back the look and not the collider.
void LodObj::HideFixedCameraObj() {
    if (!fixed_camera_holder) return;
    if (auto* r = fixed_camera_holder->GetComponent<Renderer>()) r->SetEnabled(false);
    if (auto* c = fixed_camera_holder->GetComponent<Collider>()) GetApp().DestroyImmediate(c);
}

void LodObj::ShowFixedCameraObj() {
    if (!fixed_camera_holder) return;
    if (auto* r = fixed_camera_holder->GetComponent<Renderer>()) r->SetEnabled(true);
}

// The holder must already exist, or only lod_area is set. With several strips in one area, the
// last one that has a fixedCameraPos decides where the holder ends up.
void LodObj::FindAirstrip() {
    Bounds b = AreaBounds();
    for (LandingStrip* strip : GetApp().FindObjectsOfType<LandingStrip>()) {
        if (!b.Contains(strip->GetTransform().Position())) continue;
        if (strip->fixedCameraPos && fixed_camera_holder)
            fixed_camera_holder->GetTransform().SetPosition(strip->fixedCameraPos->Position());
        strip->lod_area = id;
    }
}

// The mask lists layers to leave out: with {8, 9}, layer 8 gives false and layer 0 gives true. An
// empty list accepts each layer.
bool LodObj::CheckCollInclusion(int coll_layer, const std::vector<int>& mask) {
    for (int l : mask)
        if (l == coll_layer) return false;
    return true;
}

// `lm` holds the excluded layers. A collider counts by its object's position, so one that merely
// reaches into the box from outside is not taken.
void LodObj::FindCollidersToControl(const std::vector<int>& lm) {
    controlled_colliders.clear();
    Bounds b = AreaBounds();
    for (Collider* c : GetApp().FindObjectsOfType<Collider>()) {
        if (c->isTrigger || !CheckCollInclusion(c->GetGameObject().Layer(), lm)) continue;
        if (b.Contains(c->GetTransform().Position())) controlled_colliders.emplace_back(c);
    }
}

}  // namespace pw
