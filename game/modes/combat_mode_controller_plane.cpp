/*
 * Start readies the track before any waiting: SetupTrack wakes the objects, fires the spawn points
 * and numbers what it finds. A coroutine then polls the scene hub each frame until the run begins,
 * takes the player's aircraft as the common target and sends it to the turrets. After that the
 * mode only reacts to calls: NextTarget steps actual_target towards targets_count, sending the
 * aircraft again until the last target ends the run. The other calls show HUD messages, write to
 * the log or look up the player's weapons.
 */
#include "game/modes/combat_mode_controller_plane.h"

#include <cstdio>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/combat/i_combat_target.h"
#include "game/combat/spawn_general.h"
#include "game/combat/weapon_controller.h"
#include "game/common/scene_hub.h"
#include "game/hud/main_gui.h"
#include "game/modes/mode_scene.h"

namespace pw {

void CombatModeController_plane::Reflect(TypeBuilder<CombatModeController_plane>& t) {
    PW_FIELD(t, track_root);
    PW_FIELD(t, turret_objects);
    PW_FIELD(t, score);
}

void CombatModeController_plane::Start() {
    if (track_root) SetupTrack(*track_root);
    StartCoroutine(StartRoutine());
}

Routine CombatModeController_plane::StartRoutine() {
    // Waits for the run to begin; a scene without a hub (a test rig) gives the target itself.
    for (int frames = 0;; ++frames) {
        IModeScene* hub = FindSceneHub<IModeScene>(GetApp());
        // Only a missing hub is bounded: the routine gives up once frames reaches 601, and sends
        // nothing. A hub that exists but has not started is waited for without limit.
        if (!hub && frames > 600) co_return;
        if (hub && hub->Start2()) {
            // With no plane loaded the wait still ends, and common_target keeps the value it had.
            if (Component* plane = hub->PlaneScript()) common_target = &plane->GetTransform();
            break;
        }
        co_await NextFrame();
    }
    SendTurretTargets();
}

void CombatModeController_plane::SetupTrack(GameObject& root) {
    root.SetActive(true);
    for (Transform* t : root.GetComponentsInChildren<Transform>(true)) t->GetGameObject().SetActive(true);
    // Spawning comes before the search below, so that spawned targets are found and numbered too.
    for (SpawnGeneral* s : root.GetComponentsInChildren<SpawnGeneral>(true)) s->Spawn();
    targets.clear();
    for (Component* c : root.GetComponentsInChildren<Component>(false)) {
        if (c->GetGameObject().GetComponent<SpawnGeneral>()) continue;   // a fired spawn point, going
        if (auto* tgt = dynamic_cast<ICombatTarget*>(c)) {
            // The size before the insertion is the index the target is about to take: 0 for the
            // first, 1 for the second. Ids and positions in targets must stay equal.
            tgt->SetId(int(targets.size()));
            targets.emplace_back(c);
        }
    }
    // The count is fixed here; a target destroyed later leaves a null entry and does not lower it.
    targets_count = int(targets.size());
    actual_target = 0;
    finished = false;
}

void CombatModeController_plane::SendTurretTargets() {
    for (auto& g : turret_objects)
        if (g) g->SendMessage("SetTarget", common_target.Get());
    // The track's own turret carriers (its airships, spawned ones too) take it as well.
    for (auto& t : targets)
        if (t) t->GetGameObject().SendMessage("SetTarget", common_target.Get());
}

void CombatModeController_plane::NextTarget(float tm, int sc) {
    // The score is added before the end test, so the last target counts as well.
    score += sc;
    ++actual_target;
    // With 3 targets, the third call takes actual_target from 2 to 3 and finishes the run;
    // returning here adds no time and sends no target.
    if (actual_target >= targets_count) {
        finished = true;
        Log::Info("CombatModeController_plane: every target is down");
        return;
    }
    SendTurretTargets();
    if (tm > 0) {
        if (MainGui* gui = MainGui::Instance()) {
            char text[48];
            // %g drops trailing zeros, so 15 shows as "+ 15 SECONDS" and 2.5 as "+ 2.5 SECONDS".
            std::snprintf(text, sizeof text, "+ %g SECONDS", double(tm));
            gui->OnScreenMessageDisplay(text, 0, true);
            gui->CountdownTimerAdd(tm);
        }
    }
}

void CombatModeController_plane::RamainingTargets(int nmb) {
    if (MainGui* gui = MainGui::Instance())
        gui->OnScreenMessageRedDisplay("TARGET DESTROYED \n" + std::to_string(nmb) + " LEFT", 3);
}

void CombatModeController_plane::SetupGeneralInfo(const std::vector<SimpleInfo>& info_set) {
    Log::Info("CombatModeController_plane: SetupGeneralInfo, " + std::to_string(info_set.size()) + " pages");
    info_pages = info_set;
}

void CombatModeController_plane::DisplaySimpleInfo(const std::string& info) {
    if (MainGui* gui = MainGui::Instance()) gui->OnScreenMessageRedDisplay(info, 3);
}

void CombatModeController_plane::ChangeMood(int md, float sp2) {
    Log::Info("CombatModeController_plane: music mood " + std::to_string(md) + " at " + std::to_string(sp2));
}

WeaponController* CombatModeController_plane::PlayerWeaponController() const {
    for (WeaponController* w : GetApp().FindObjectsOfType<WeaponController>())
        if (!w->isRemote) return w;
    return nullptr;
}

}  // namespace pw
