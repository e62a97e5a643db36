#include "game/menu/scene_controller_menu.h"

#include "engine/core/app.h"
#include "game/multiplayer/multiplayer_network_controller.h"
#include "game/services/analytics_controller.h"
#include "game/shell/main_game_setup.h"
#include "game/shell/music_controller.h"
#include "game/shell/persistance_controller.h"

namespace pw {

void SceneController_menu::Reflect(TypeBuilder<SceneController_menu>& t) {
    PW_FIELD(t, persis_prefab);
    PW_FIELD(t, multiplayer_prefab);
    PW_FIELD(t, gameSetup);
    PW_FIELD(t, scenario_key);
    PW_FIELD(t, gameMode_key);
    PW_FIELD(t, track_key);
    PW_FIELD(t, vehicle_key);
    PW_MESSAGE(t, CallStart);
}

void SceneController_menu::Start() {
    DataSetup();
    SetupPanels();
}

void SceneController_menu::DataSetup() {
    App& app = GetApp();
    AnalyticsController::SendEvent(app, "mainMenu", {}, false);
    for (auto* old : app.FindObjectsOfType<PersistanceController>(true)) app.DestroyImmediate(&old->GetTransform().Root().GetGameObject());
    GameObject* copy = persis_prefab ? app.Instantiate(*persis_prefab) : nullptr;
    if (!copy) {
        Log::Error("SceneController_menu: no persis_prefab; making an empty carrier");
        copy = &app.CreateObject("PersistanceController");
        copy->AddComponent<PersistanceController>();
    }
    persis = copy->GetComponent<PersistanceController>();
    if (!app.Instances().Get<MultiplayerNetworkController>() && multiplayer_prefab) app.Instantiate(*multiplayer_prefab);
}

void SceneController_menu::SetupPanels() {
    if (!persis) return;
    if (gameSetup) persis->boards = gameSetup->boards;
    persis->main_menu_sceneName = GetApp().ActiveSceneName();
}

bool SceneController_menu::WriteCarrierForGame(PersistanceController& p, const MainGameSetup& setup, const GameChoice& c,
                                               const std::string& scenarioKey, const std::string& modeKey,
                                               const std::string& trackKey, const std::string& vehicleKey) {
    auto bad = [](const std::string& what) {
        Log::Error("SceneController_menu: " + what + " is outside the catalogue; no game started");
        return false;
    };
    if (c.scenario < 0 || c.scenario >= int(setup.advanced_scenarios.size())) return bad("scenario " + std::to_string(c.scenario));
    const AdvancedScenarioInfo& sc = setup.advanced_scenarios[size_t(c.scenario)];
    if (c.mode < 0 || c.mode >= int(sc.gameModes.size())) return bad("mode " + std::to_string(c.mode));
    const AdvancedGameModeInfo& mode = sc.gameModes[size_t(c.mode)];
    if (c.vehicle < 0 || c.vehicle >= int(setup.helis.size())) return bad("vehicle " + std::to_string(c.vehicle));
    const SelectionContent& vehicle = setup.helis[size_t(c.vehicle)];
    const std::string scenarioResource =
        c.scenario < int(setup.scenarios.size()) ? setup.scenarios[size_t(c.scenario)].resource_name : sc.title;
    PreferenceStore& prefs = p.GetApp().Prefs();

    p.scenario_resource = scenarioResource;
    p.gameMode_resource = c.multiplayer ? mode.multiplayer_resource_name : mode.resource_name;
    p.scenario_saveName = scenarioKey;
    p.vehicle_resource = vehicle.resource_name;
    p.track_saveName = trackKey;
    p.gameMode_saveName = modeKey + "_fix";
    p.vehicle_saveName = vehicleKey;
    p.tracks_vehicles.clear();
    for (const auto& tr : mode.tracks) {
        VehicleTrackInfo info;
        const std::vector<int>* ids = nullptr;
        if (mode.track_handles_helis) ids = c.multiplayer ? &tr.multiplayer_vehicles : &tr.vehicles;
        else if (mode.main_game_mode_id >= 0 && mode.main_game_mode_id < int(setup.gameModes.size()))
            ids = &setup.gameModes[size_t(mode.main_game_mode_id)].vehicles;
        if (ids)
            for (int id : *ids) {
                if (id < 0 || id >= int(setup.helis.size())) continue;
                const SelectionContent& v = setup.helis[size_t(id)];
                (v.isPro ? info.pro_vehicles : info.easy_vehicles).push_back(v.resource_name);
            }
        p.tracks_vehicles.push_back(std::move(info));
    }
    p.gc_match_id = 0;
    p.pro_vehicle_chosen = vehicle.isPro;
    p.actual_levelUnlock_saveName = MainGameSetup::UnlockKey(sc.title, mode.title);
    p.game_sceneName = scenarioResource;
    p.actual_trackName =
        c.track >= 0 && c.track < int(mode.tracks.size()) ? mode.tracks[size_t(c.track)].GetTitle(vehicle.isDrone) : "";
    p.chosen_gameMode = mode.main_game_mode_id;
    p.nextScene = scenarioResource;

    prefs.SetInt(scenarioKey, c.scenario);
    prefs.SetInt(modeKey, c.mode);
    prefs.SetInt(p.gameMode_saveName, mode.main_game_mode_id);
    prefs.SetInt(trackKey, c.track);
    prefs.SetInt(vehicleKey, c.vehicle);
    return true;
}

bool SceneController_menu::StartGame(const GameChoice& choice) {
    App& app = GetApp();
    if (!persis || !gameSetup) {
        Log::Error("SceneController_menu: StartGame without a carrier or a catalogue");
        return false;
    }
    if (!WriteCarrierForGame(*persis, *gameSetup, choice, scenario_key, gameMode_key, track_key, vehicle_key)) return false;
    if (auto* music = app.FindObjectOfType<MusicController>()) music->GetGameObject().SendMessage("DeAssignReferences");
    if (auto* mp = app.Instances().Get<MultiplayerNetworkController>().Get()) mp->GetGameObject().SendMessage("DeAssignReferences");
    app.LoadScene("NeutralScene1");
    return true;
}

void SceneController_menu::CallStart() {
    PreferenceStore& prefs = GetApp().Prefs();
    const GameChoice choice{prefs.GetInt(scenario_key), prefs.GetInt(gameMode_key), prefs.GetInt(track_key),
                            prefs.GetInt(vehicle_key), false};
    Log::Info("SceneController_menu: start of the stored choice: scenario " + std::to_string(choice.scenario) + ", mode " +
              std::to_string(choice.mode) + ", track " + std::to_string(choice.track) + ", vehicle " +
              std::to_string(choice.vehicle));
    StartGame(choice);
}

}  // namespace pw
