// LandingStrip: one runway or water runway of a map, listed in the scene's AirstripManager (its
// index there is the strip's `id`). It owns the strip's take-off spots (`start_pos`: position and
// rotation of each) and its landing counters (`runway`). The plane calls Landed() when it has come
// to rest on the strip (a "LandingZone_plane" surface on this object, or a float in this
// "Landing_zone_water" volume) and TakeOff() when it has flown off it.
//
// A landing is counted once until the next take-off: `landing_counter` counts this run, and
// `total_landing_counter` all runs, stored per scenario and strip under
// LandingStrip::TotalKey(scenario, strip_name) = scenario + "_/" + strip_name + "_/_total_landings"
// (an int; `save_suffix` + "_total_landings").
// Each counted landing goes on to the manager, which reports it to the game mode.
//
// Guarantees: a strip without a manager still counts and stores; one whose scene has no scenario
// name stores under an empty scenario ("_/" + name + "_/_total_landings"). The stored total is read
// at the scene's start0 (before it, `total_landing_counter` is 0).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class AirstripManager;
class GameObject;
class Transform;

// The counters of one strip.
struct RunwayInfo {
    int brake_force = 0;
    int score = 0;
    int landing_counter = 0;        // landings on the strip in this run
    int total_landing_counter = 0;  // landings on the strip over all runs (stored)

    static void Reflect(TypeBuilder<RunwayInfo>& t) {
        PW_FIELD(t, brake_force);
        PW_FIELD(t, score);
        PW_FIELD(t, landing_counter);
        PW_FIELD(t, total_landing_counter);
    }
};

class LandingStrip : public Behaviour {
public:
    Ref<GameObject> root_obj;            // the strip's own object when not set
    int id = 0;                          // index in the manager's airstrips (set by the manager)
    std::string strip_name;
    std::string save_suffix;             // scenario + "_/" + strip_name + "_/", built at start0
    RunwayInfo runway;
    bool landed = false;                 // a landing is counted and no take-off has followed
    int score = 0;
    Ref<Behaviour> sceneController;      // the scene hub, found at scene start
    std::vector<Ref<Transform>> start_pos;  // the take-off spots
    float landing_time_check = 0;
    Ref<Transform> fixedCameraPos;
    int lod_area = 0;                    // the level-of-detail area the strip lies in
    Ref<AirstripManager> airstripManager;   // found by type when needed
    Ref<GameObject> map_runway_arrows;   // the strip's marker on the full-screen map
    float next_landing_time = 0;

    static void Reflect(TypeBuilder<LandingStrip>& t);

    // The preference key of a strip's stored total.
    static std::string TotalKey(const std::string& scenario, const std::string& stripName);

    void Start() override;

    void Landed();
    void TakeOff();
    void AddLandingCounter();
    void SetupLodArea(int ar) { lod_area = ar; }
    void SetupMapRunwayArrows();
    // The set-up done at start0: the key prefix and the stored total.
    void StripSetup();
    bool IsSetUp() const { return setUp_; }

private:
    Routine StripStart();
    AirstripManager* Manager();
    bool setUp_ = false;
};

}  // namespace pw
