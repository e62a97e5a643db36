// PersistanceController: the carrier of one run's choices from the menu into a game scene and back
// (resource names, preference keys, next scene, track name, per-track vehicle lists, score boards).
// One instance, kept across scene loads; the menu replaces it at each menu start. After every scene
// load it hands its score boards to the game scene's local score table.
//
// All fields are scene data (a template fills them; the menu overwrites them), so copies carry
// them. A carrier with an empty menu scene name still leads back to "MainMenu".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/services/submit_local_score.h"

namespace pw {

inline constexpr const char* kMenuSceneName = "MainMenu";

// The vehicles allowed on one track, by resource name.
struct VehicleTrackInfo {
    int chosen_v = 0;
    std::vector<std::string> easy_vehicles;  // for a vehicle that is not pro
    std::vector<std::string> pro_vehicles;   // for a pro vehicle

    static void Reflect(TypeBuilder<VehicleTrackInfo>& t) {
        PW_FIELD(t, chosen_v);
        PW_FIELD(t, easy_vehicles);
        PW_FIELD(t, pro_vehicles);
    }
};

class PersistanceController final : public Behaviour {
public:
    int chosen_scenario = 0;
    int chosen_gameMode = 0;
    int chosen_track = 0;
    int chosen_vehicle = 0;
    std::string nextScene;
    std::string scenario_saveName;
    std::string gameMode_saveName;
    std::string track_saveName;
    std::string actual_trackName;
    std::string vehicle_saveName;
    int actual_boardId = 0;
    std::string game_sceneName;
    bool pro_vehicle_chosen = false;
    std::vector<VehicleTrackInfo> tracks_vehicles;
    uint32_t gc_match_id = 0;
    std::string actual_levelUnlock_saveName;
    std::vector<int> actual_tracks_boards;
    std::vector<scoreBoard> boards;
    std::string main_menu_sceneName;
    std::string scenario_resource;
    std::string gameMode_resource;
    std::string vehicle_resource;
    Ref<SubmitLocalScore> actual_submitScore;  // found after the game scene loads (run-time)

    static void Reflect(TypeBuilder<PersistanceController>& t);

    // The single carrier of the current App, or null.
    static PersistanceController* Instance();

    void Awake() override;
    void OnDestroy() override;

    // After every scene load: in the run's game scene, hands the boards to its score table.
    void Setup();
    void OnLevelLoaded(const std::string& scene);

    // The menu scene to return to: main_menu_sceneName, or "MainMenu" when it is empty (a game
    // scene started directly with its debug carrier records none).
    std::string MenuSceneName() const;
    // Points the carrier at the menu scene and loads the loader scene "NeutralScene1".
    void ReturnToMenu();

private:
    int listener_ = 0;
};

}  // namespace pw
