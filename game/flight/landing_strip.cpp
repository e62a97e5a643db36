/*
 * Counts the landings on one strip and reports them to the strip manager. Start waits for the
 * flight scene's Start0, then StripSetup builds the strip's preference key and loads its lifetime
 * total. Landed raises the run and lifetime counters, saves the lifetime one and hands the runway
 * data on; TakeOff re-arms the strip for the next landing. SetupMapRunwayArrows works apart from
 * this and places the strip's marker on the map.
 */
#include "game/flight/landing_strip.h"

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "game/flight/airstrip_manager.h"
#include "game/flight/flight_scene.h"

namespace pw {

void LandingStrip::Reflect(TypeBuilder<LandingStrip>& t) {
    PW_FIELD(t, root_obj);
    PW_FIELD(t, strip_name);
    PW_FIELD(t, runway);
    PW_FIELD(t, score);
    PW_FIELD(t, start_pos);
    PW_FIELD(t, landing_time_check);
    PW_FIELD(t, fixedCameraPos);
    PW_FIELD(t, lod_area);
    PW_FIELD(t, airstripManager);
    PW_FIELD(t, map_runway_arrows);
    PW_MESSAGE(t, Landed);
    PW_MESSAGE(t, TakeOff);
    PW_MESSAGE(t, SetupLodArea);
    PW_MESSAGE(t, SetupMapRunwayArrows);
}

// Must spell the same key as save_suffix + "_total_landings" in StripSetup and AddLandingCounter.
// Scenario "a" and strip "b" give "a_/b_/_total_landings".
std::string LandingStrip::TotalKey(const std::string& scenario, const std::string& stripName) {
    return scenario + "_/" + stripName + "_/_total_landings";
}

void LandingStrip::Start() {
    sceneController = dynamic_cast<Behaviour*>(FindFlightScene(GetApp()));
    if (!root_obj) root_obj = &GetGameObject();
    StartCoroutine(StripStart());
}

Routine LandingStrip::StripStart() {
    co_await Until([this] {
        auto* scene = dynamic_cast<IFlightScene*>(sceneController.Get());
        if (!scene) {
            // A hub that arrives later (or none at all: a strip in a bare scene sets up at once).
            scene = FindFlightScene(GetApp());
            sceneController = dynamic_cast<Behaviour*>(scene);
        }
        return !scene || scene->Start0();
    });
    StripSetup();
}

void LandingStrip::StripSetup() {
    auto* scene = dynamic_cast<IFlightScene*>(sceneController.Get());
    std::string scenario = scene ? scene->ScenarioResource() : std::string();
    save_suffix = scenario + "_/" + strip_name + "_/";
    // Running this a second time loses nothing: AddLandingCounter stores each new total at once,
    // so the value read back includes landings counted before the scene was ready.
    runway.total_landing_counter = GetApp().Prefs().GetInt(save_suffix + "_total_landings");
    setUp_ = true;
}

AirstripManager* LandingStrip::Manager() {
    if (!airstripManager) airstripManager = GetApp().FindObjectOfType<AirstripManager>();
    return airstripManager.Get();
}

void LandingStrip::Landed() {
    // A repeated message for the same landing is dropped here; the flag stays set until TakeOff
    // clears it.
    if (landed) return;
    landed = true;
    AddLandingCounter();
    Log::Info("Airstrip : " + strip_name + " >>>>> PLANE LANDED <<<<<<  landing counter : " +
              std::to_string(runway.landing_counter));
    if (AirstripManager* m = Manager()) m->Landed(runway, start_pos, id);
}

void LandingStrip::AddLandingCounter() {
    if (!setUp_) StripSetup();  // a landing before start0 still counts under the right key
    runway.landing_counter += 1;
    runway.total_landing_counter += 1;
    GetApp().Prefs().SetInt(save_suffix + "_total_landings", runway.total_landing_counter);
}

void LandingStrip::TakeOff() {
    landed = false;
    if (AirstripManager* m = Manager()) m->TakeOff();
    Log::Info("Airstrip : " + strip_name + " >>>>> PLANE TOOK OFF <<<<<<  landing counter : " +
              std::to_string(runway.landing_counter));
}

void LandingStrip::SetupMapRunwayArrows() {
    App& app = GetApp();
    if (map_runway_arrows) app.Destroy(map_runway_arrows.Get());
    // Cleared before the early returns below, so that no reference to the destroyed marker stays
    // behind.
    map_runway_arrows = nullptr;
    AirstripManager* m = Manager();
    if (!m || !m->airstripMapSetup.runway_signs_preMade) return;
    const AirstripMapSetup& setup = m->airstripMapSetup;
    Transform& tr = GetTransform();
    Vector3 pos = tr.Position() + tr.TransformDirection(setup.runway_signs_offset);
    GameObject* marker = app.Instantiate(*setup.runway_signs_preMade, pos, tr.Rotation());
    if (!marker) return;
    map_runway_arrows = marker;
    Transform& mt = marker->GetTransform();
    if (GameObject* map = app.Find("map_gui")) mt.SetParent(&map->GetTransform(), true);
    mt.SetLocalScale({0.45f, 0.45f, 0.45f});
    Vector3 e = mt.EulerAngles();
    // Pitched by -90 degrees and turned a quarter from the heading it had: a marker at yaw 30 ends
    // at 120. The angles are read first because a pitch of -90 changes how y and z read back.
    mt.SetEulerAngles({-90, e.y + 90, e.z});
}

}  // namespace pw
