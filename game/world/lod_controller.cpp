/*
 * Shows the part of the area grid around the player and hides what falls behind. FindCloseLodAreas
 * works out the ids of the square, compares them with the previous square, then hides the areas
 * that left and shows the current ones. Setup prepares the scene for a device class and, where the
 * class does without LOD, turns the whole grid on and this object off. DisableAll and EnableAll
 * work on the whole grid without changing the square's lists.
 */
#include "game/world/lod_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/common/my_set_active_recursively.h"
#include "game/world/lod_obj.h"

namespace pw {

void LodController::Reflect(TypeBuilder<LodController>& t) {
    PW_FIELD(t, sampleArea);
    PW_FIELD(t, loadAreasRoot);
    PW_FIELD(t, area_size);
    PW_FIELD(t, adv_layer_mask);
    PW_FIELD(t, lodAreas_obj);
    PW_FIELD(t, lodInfos);
    PW_FIELD(t, gameObject_operations);
    PW_FIELD(t, fixed_camera_holder_obj);
    PW_FIELD(t, handle_fixed_camera_pos);
    PW_FIELD(t, fixed_camera_op_mask);
    PW_FIELD(t, fixed_camera_standard_offset);
    PW_FIELD(t, req_mes);
    PW_FIELD(t, actual_view_distance);
    PW_FIELD(t, lod_obj_tags);
    PW_FIELD(t, lod_obj_names);
    PW_FIELD(t, lod_obj_layers);
    PW_FIELD(t, colliders_to_control_mask);
    PW_FIELD(t, debug_test_area);
    PW_FIELD(t, debug_start_area);
    PW_FIELD(t, debug_device);
    PW_FIELD(t, debug);
    PW_FIELD(t, allDisabled);
    PW_FIELD(t, rounded_obj_num);
    PW_FIELD(t, start_pos);
    PW_FIELD(t, lx);
    PW_FIELD(t, fixed_x);
    PW_FIELD(t, fixed_z);
    PW_MESSAGE(t, Setup);
    PW_MESSAGE(t, FindCloseLodAreas);
    PW_MESSAGE(t, PlayerEnteredArea);
    PW_MESSAGE(t, DebugLodTest);
    PW_MESSAGE(t, SetStartArea);
    PW_MESSAGE(t, DisableAll);
    PW_MESSAGE(t, EnableAll);
    PW_MESSAGE(t, UpdateViewDistance);
}

void LodController::Start() {
    if (debug && !allDisabled) DisableAll();
}

const LodController::DeviceLodInfo* LodController::DeviceInfo(int dv) const {
    if (lodInfos.empty()) return nullptr;
    if (dv >= 0 && dv < int(lodInfos.size())) return &lodInfos[size_t(dv)];
    Log::Error("LodController: device class " + std::to_string(dv) + " has no entry in lodInfos (" +
               std::to_string(lodInfos.size()) + " entries); the last entry is used");
    return &lodInfos.back();
}

// Gives null for an id outside the grid, an empty slot or a box without a LodObj, so callers can
// loop over ids and skip what is not there.
LodObj* LodController::Area(int id) const {
    if (id < 0 || id >= int(lodAreas_obj.size())) return nullptr;
    GameObject* g = lodAreas_obj[size_t(id)].Get();
    return g ? g->GetComponent<LodObj>() : nullptr;
}

// Reads the list that FindCloseLodAreas replaces before it starts a hide, so an area that has come
// back is already found here.
bool LodController::InSquare(int id) const {
    return std::find(actual_lod_areas.begin(), actual_lod_areas.end(), id) != actual_lod_areas.end();
}

// ---- set-up ----

void LodController::Setup(int dv) { StartCoroutine(SetupCR(dv)); }

Routine LodController::SetupCR(int dv) {
    // In debug mode the class set in the scene wins over the caller's.
    actual_device = debug ? debug_device : dv;
    Log::Info(">>>>> LodController <<<<<     >>>> Setup( " + std::to_string(actual_device) +
              " )  ActivateSpecialObjects");
    ActivateSpecialObjects(actual_device);
    co_await NextFrame();
    const DeviceLodInfo* info = DeviceInfo(actual_device);
    if (info && !info->usesLod) {
        EnableAll();
        // Comes last, after EnableAll has shown the grid, since it switches off the controller's
        // own object.
        GetGameObject().SetActive(false);
    }
}

void LodController::ActivateSpecialObjects(int dv) {
    const DeviceLodInfo* info = DeviceInfo(dv);
    if (!info) return;
    for (auto& o : info->special_objects)
        if (o) o->SetActive(true);
}

void LodController::UpdateViewDistance(int vd) {
    float width = sampleArea ? sampleArea->GetTransform().LocalScale().x : 0.0f;
    if (!(std::fabs(width) > 0.0f)) {
        Log::Error("LodController: UpdateViewDistance(" + std::to_string(vd) +
                   ") without a sample box width; the view distance stays " + std::to_string(actual_view_distance));
        return;
    }
    // Turns metres into whole areas, dropping the fraction: 2500 m over boxes 1000 wide gives 2.
    // The shown square changes at the next FindCloseLodAreas.
    actual_view_distance = int(float(vd) / width);
}

// ---- the square ----

std::vector<int> LodController::CleanResults(const std::vector<int>& r_a) const {
    std::vector<int> out;
    out.reserve(r_a.size());
    int n = AreaCount();
    for (int v : r_a)
        if (v >= 0 && v < n) out.push_back(v);
    return out;
}

// Keeps the ids of pla that ala lacks: {4, 5, 6} against {5, 6, 7} gives {4}.
std::vector<int> LodController::AreasToClear(const std::vector<int>& pla, const std::vector<int>& ala) {
    std::vector<int> out;
    for (int v : pla)
        if (std::find(ala.begin(), ala.end(), v) == ala.end()) out.push_back(v);
    return out;
}

void LodController::FindCloseLodAreas(int id) {
    if (id < 0 || id >= AreaCount()) {
        Log::Error("LodController: FindCloseLodAreas(" + std::to_string(id) + ") names no area of the " +
                   std::to_string(AreaCount()) + "; ignored");
        return;
    }
    // A negative distance counts as 0, which leaves a square of one area. The side is always odd,
    // so id sits in the middle.
    int vd = std::max(0, actual_view_distance);
    square_side = 2 * vd + 1;
    square_area = square_side * square_side;
    lx = 1;
    float nx = rounded_obj_num.x;
    tmp_next_areas.assign(size_t(square_area), 0);
    int k = 0;
    for (f_x = -vd; f_x <= vd; ++f_x)
        for (side_counter = -vd; side_counter <= vd; ++side_counter) {
            // f_x steps over rows and side_counter along x. With 10 areas in a row, distance 1 and
            // id 25, the candidates are 14 to 16, 24 to 26 and 34 to 36. For id 0 they start at
            // -11, and CleanResults leaves 0, 1, 9, 10 and 11.
            tmp_n = id + side_counter + int(std::trunc(nx * float(f_x)));
            tmp_next_areas[size_t(k++)] = tmp_n;
        }
    Log::Info("LodController     FindCloseLodAreas()   id =  " + std::to_string(id) + "    started  = " +
              (started ? "True" : "False"));
    next_lod_areas = CleanResults(tmp_next_areas);
    // The old square must be saved before it is overwritten, and both lists must be in place
    // before the hides start, because InSquare reads the new one. The list to clear shares no id
    // with the new square, so an area that stays gets no hide.
    prev_lod_areas = actual_lod_areas;
    actual_lod_areas = next_lod_areas;
    toClear_lod_areas = AreasToClear(prev_lod_areas, actual_lod_areas);
    DeactivateAreas();
    ActivateAreas();
}

void LodController::DeactivateAreas() {
    for (int a : toClear_lod_areas) {
        LodObj* area = Area(a);
        if (!area || !area->GetGameObject().ActiveInHierarchy()) continue;
        tm_d = 0;
        area->Deactivate(tm_d);
    }
}

void LodController::ActivateAreas() {
    // Goes through the whole square and not just the newcomers, so areas that stayed in it are
    // activated again too.
    for (int a : actual_lod_areas) {
        LodObj* area = Area(a);
        if (!area) continue;
        MySetActiveRecursively(&area->GetGameObject(), true);
        area->ActivateFast();
    }
}

// ---- all at once ----

void LodController::SetStartArea(int) {
    // The argument is not used: this just makes sure the grid is dark. The areas around the start
    // appear with a later FindCloseLodAreas.
    if (!allDisabled) DisableAll();
}

void LodController::DisableAll() {
    Log::Info(" LOD CONTROLLER     >>>>>>> Disable All   started <<<<<<<< ");
    for (int i = 0; i < AreaCount(); ++i)
        if (LodObj* area = Area(i)) {
            // The area switches its objects off while its own box is still active; the box
            // follows.
            area->DeactivateFast();
            area->GetGameObject().SetActive(false);
        }
    allDisabled = true;
    Log::Info(" LOD CONTROLLER     >>>>>>> Disable All   completed <<<<<<<< ");
}

Routine LodController::DisableAllSlow() {
    for (int i = 0; i < AreaCount(); ++i) {
        LodObj* area = Area(i);
        if (!area) continue;
        // The area may be destroyed during the wait, so after it only this reference is used. An
        // emptied reference also ends the wait, and the loop goes on to the next area.
        Ref<LodObj> keep(area);
        area->activated = true;
        area->Deactivate(0);
        // One area at a time: the next hide starts when this one has ended.
        co_await Until([keep] { return !keep || !keep->Hiding(); });
        if (keep) keep->GetGameObject().SetActive(false);
    }
    allDisabled = true;
    Log::Info(" LOD CONTROLLER     >>>>>>> Disable All   completed <<<<<<<< ");
}

void LodController::EnableAll() {
    for (int i = 0; i < AreaCount(); ++i)
        if (LodObj* area = Area(i)) {
            area->GetGameObject().SetActive(true);
            area->ActivateFast();
        }
    // Lets a later SetStartArea run DisableAll again.
    allDisabled = false;
    Log::Info(" LOD CONTROLLER     >>>>>>> Enable All completed <<<<<<<< ");
}

}  // namespace pw
