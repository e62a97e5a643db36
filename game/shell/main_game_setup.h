// MainGameSetup: the game catalogue of the menu scene: scenarios, the modes offered on each, their
// numbered tracks with vehicles, score boards and unlock levels, the vehicle list and per-device
// rules. At start it derives the score boards, the locked state of every track (the stored
// level-unlock key "<scenario>_<mode>_unlock" against each track's unlock_level) and the `off`
// flags of the device class's rules.
// A negative stored unlock level reads as 0 (error line): tracks with unlock_level 0 stay open.
//
// Bad stored data never indexes out of range: a device class without a rule list applies no rules
// (error line), and a rule whose id points outside its list is skipped (error line).
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/shell/selection_content.h"
#include "game/services/submit_local_score.h"

namespace pw {

struct AdvancedTrack {
    std::string title;
    std::string droneTitle;
    std::string description;
    int unlock_level = 0;
    int board_id = 0;
    std::string gameCenter_id;
    Ref<GameObject> display_prefab;
    int id = 0;
    bool isTime = false;
    std::vector<int> vehicles;
    std::vector<int> multiplayer_vehicles;
    bool locked = false;

    static void Reflect(TypeBuilder<AdvancedTrack>& t);
    std::string GetTitle(bool isDrone) const { return isDrone && !droneTitle.empty() ? droneTitle : title; }
    bool IsLocked() const { return locked; }
    void SetLocked(bool isLocked) { locked = isLocked; }
    void DeAssign() { display_prefab = nullptr; }
};

struct AdvancedGameModeInfo {
    std::string title;
    std::string resource_name;
    std::string multiplayer_resource_name;
    bool off = false;
    Ref<GameObject> display_prefab;
    int real_id = 0;
    bool has_multiplayer = false;
    bool is_multiplayerOnly = false;
    int main_game_mode_id = 0;
    bool track_handles_helis = false;
    int actual_unlock_level = 0;
    std::string unlock_level_save_name;
    std::vector<AdvancedTrack> tracks;

    static void Reflect(TypeBuilder<AdvancedGameModeInfo>& t);
    void DeAssign() {
        display_prefab = nullptr;
        for (auto& tr : tracks) tr.DeAssign();
    }
};

struct TutorialLesson {
    std::string title;
    static void Reflect(TypeBuilder<TutorialLesson>& t) { PW_FIELD(t, title); }
};

struct TutorialInfo {
    std::vector<TutorialLesson> lessons;
    static void Reflect(TypeBuilder<TutorialInfo>& t) { PW_FIELD(t, lessons); }
};

struct AdvancedScenarioInfo {
    std::string title;
    std::vector<AdvancedGameModeInfo> gameModes;
    TutorialInfo tutorial;

    static void Reflect(TypeBuilder<AdvancedScenarioInfo>& t) {
        PW_FIELD(t, title);
        PW_FIELD(t, gameModes);
        PW_FIELD(t, tutorial);
    }
    void DeAssign() {
        for (auto& m : gameModes) m.DeAssign();
    }
};

struct DeviceDependentInfo {
    bool scenario = false;
    int scenario_id = 0;
    bool game_mode = false;
    int game_mode_id = 0;
    bool vehicle = false;
    int vehicle_id = 0;

    static void Reflect(TypeBuilder<DeviceDependentInfo>& t);
};

struct DeviceDependentStuff {
    std::vector<DeviceDependentInfo> stuff_to_switch_off;
    static void Reflect(TypeBuilder<DeviceDependentStuff>& t) {
        PW_FIELD(t, stuff_to_switch_off);
    }
};

class MainGameSetup final : public Behaviour {
public:
    float actual_version = 0;
    bool hasImportantNews = false;
    std::string importantNews;
    std::vector<SelectionContent> scenarios;
    std::vector<SelectionContent> gameModes;
    std::vector<SelectionContent> helis;
    std::vector<DeviceDependentStuff> device_dep_onOff;
    std::vector<AdvancedScenarioInfo> advanced_scenarios;
    std::string gameMode_pref_1;
    std::string gameMode_pref_2;
    std::string device_save_name = "device_settings";
    bool debug_device = false;
    int debug_dev_id = 0;

    // Derived at start (not scene data).
    int actual_device = 0;
    std::vector<scoreBoard> boards;

    static void Reflect(TypeBuilder<MainGameSetup>& t);

    void Awake() override { Derive(); }
    void OnDestroy() override;

    // Runs the three derivations (boards, unlocks, device rules); the menu start calls it once.
    void Derive();
    void BuildBoards();
    void LoadUnlocks();
    void ApplyDeviceRules();
    static std::string UnlockKey(const std::string& scenarioTitle, const std::string& modeTitle) {
        return scenarioTitle + "_" + modeTitle + "_unlock";
    }

private:
    bool derived_ = false;
};

}  // namespace pw
