#include "game/shell/main_game_setup.h"

#include "engine/core/app.h"

namespace pw {

void AdvancedTrack::Reflect(TypeBuilder<AdvancedTrack>& t) {
    using T = AdvancedTrack;
    t.Field("title", &T::title);
    t.Field("droneTitle", &T::droneTitle);
    t.Field("description", &T::description);
    t.Field("unlock_level", &T::unlock_level);
    t.Field("board_id", &T::board_id);
    t.Field("gameCenter_id", &T::gameCenter_id);
    t.Field("display_prefab", &T::display_prefab);
    t.Field("id", &T::id);
    t.Field("isTime", &T::isTime);
    t.Field("vehicles", &T::vehicles);
    t.Field("multiplayer_vehicles", &T::multiplayer_vehicles);
    t.Field("locked", &T::locked);
}

void AdvancedGameModeInfo::Reflect(TypeBuilder<AdvancedGameModeInfo>& t) {
    using M = AdvancedGameModeInfo;
    t.Field("title", &M::title);
    t.Field("resource_name", &M::resource_name);
    t.Field("multiplayer_resource_name", &M::multiplayer_resource_name);
    t.Field("off", &M::off);
    t.Field("display_prefab", &M::display_prefab);
    t.Field("real_id", &M::real_id);
    t.Field("has_multiplayer", &M::has_multiplayer);
    t.Field("is_multiplayerOnly", &M::is_multiplayerOnly);
    t.Field("main_game_mode_id", &M::main_game_mode_id);
    t.Field("track_handles_helis", &M::track_handles_helis);
    t.Field("actual_unlock_level", &M::actual_unlock_level);
    t.Field("unlock_level_save_name", &M::unlock_level_save_name);
    t.Field("tracks", &M::tracks);
}

void DeviceDependentInfo::Reflect(TypeBuilder<DeviceDependentInfo>& t) {
    using D = DeviceDependentInfo;
    t.Field("scenario", &D::scenario);
    t.Field("scenario_id", &D::scenario_id);
    t.Field("game_mode", &D::game_mode);
    t.Field("game_mode_id", &D::game_mode_id);
    t.Field("vehicle", &D::vehicle);
    t.Field("vehicle_id", &D::vehicle_id);
}

void MainGameSetup::Reflect(TypeBuilder<MainGameSetup>& t) {
    using G = MainGameSetup;
    t.Field("actual_version", &G::actual_version);
    t.Field("hasImportantNews", &G::hasImportantNews);
    t.Field("importantNews", &G::importantNews);
    t.Field("scenarios", &G::scenarios);
    t.Field("gameModes", &G::gameModes);
    t.Field("helis", &G::helis);
    t.Field("device_dep_onOff", &G::device_dep_onOff);
    t.Field("advanced_scenarios", &G::advanced_scenarios);
    t.Field("gameMode_pref_1", &G::gameMode_pref_1);
    t.Field("gameMode_pref_2", &G::gameMode_pref_2);
    t.Field("device_save_name", &G::device_save_name);
    t.Field("debug_device", &G::debug_device);
    t.Field("debug_dev_id", &G::debug_dev_id);
}

void MainGameSetup::Derive() {
    actual_device = debug_device ? debug_dev_id : GetApp().Prefs().GetInt(device_save_name, 0);
    BuildBoards();
    LoadUnlocks();
    ApplyDeviceRules();
    derived_ = true;
}

void MainGameSetup::BuildBoards() {
    boards.clear();
    for (const auto& sc : advanced_scenarios)
        for (const auto& mode : sc.gameModes)
            for (const auto& tr : mode.tracks) boards.emplace_back(tr.title, tr.board_id, tr.gameCenter_id, tr.isTime);
}

void MainGameSetup::LoadUnlocks() {
    PreferenceStore& prefs = GetApp().Prefs();
    for (auto& sc : advanced_scenarios)
        for (auto& mode : sc.gameModes) {
            mode.unlock_level_save_name = UnlockKey(sc.title, mode.title);
            mode.actual_unlock_level = prefs.GetInt(mode.unlock_level_save_name, 0);
            if (mode.actual_unlock_level < 0) {
                // The modes only ever store a count of tracks: a negative one is damage; read it as 0
                // so that the tracks open from the start stay open.
                Log::Error("MainGameSetup: stored unlock level " + std::to_string(mode.actual_unlock_level) + " under \"" +
                           mode.unlock_level_save_name + "\" is negative; reading it as 0");
                mode.actual_unlock_level = 0;
            }
            for (auto& tr : mode.tracks) tr.locked = mode.actual_unlock_level < tr.unlock_level;
        }
}

void MainGameSetup::ApplyDeviceRules() {
    if (actual_device < 0 || actual_device >= int(device_dep_onOff.size())) {
        Log::Error("MainGameSetup: device class " + std::to_string(actual_device) + " has no entry in device_dep_onOff (" +
                   std::to_string(device_dep_onOff.size()) + " entries); no device rules applied");
        return;
    }
    const auto& rules = device_dep_onOff[size_t(actual_device)].stuff_to_switch_off;
    for (size_t i = 0; i < rules.size(); ++i) {
        const DeviceDependentInfo& r = rules[i];
        auto skip = [&](const std::string& what, int id, size_t size) {
            Log::Error("MainGameSetup: device rule " + std::to_string(i) + " of device class " + std::to_string(actual_device) +
                       ": " + what + " " + std::to_string(id) + " is out of range (" + std::to_string(size) + "); rule skipped");
        };
        if (r.vehicle) {
            if (r.vehicle_id < 0 || r.vehicle_id >= int(helis.size())) skip("vehicle_id", r.vehicle_id, helis.size());
            else helis[size_t(r.vehicle_id)].off = true;
        } else if (r.game_mode) {
            if (r.scenario_id < 0 || r.scenario_id >= int(advanced_scenarios.size())) {
                skip("scenario_id", r.scenario_id, advanced_scenarios.size());
                continue;
            }
            for (auto& mode : advanced_scenarios[size_t(r.scenario_id)].gameModes)
                if (mode.main_game_mode_id == r.game_mode_id) mode.off = true;
        } else if (r.scenario) {
            if (r.scenario_id < 0 || r.scenario_id >= int(scenarios.size())) skip("scenario_id", r.scenario_id, scenarios.size());
            else scenarios[size_t(r.scenario_id)].off = true;
        }
    }
}

void MainGameSetup::OnDestroy() {
    for (auto& h : helis) h.DeAssign();
    for (auto& s : scenarios) s.DeAssign();
    for (auto& m : gameModes) m.DeAssign();
    for (auto& s : advanced_scenarios) s.DeAssign();
}

}  // namespace pw
