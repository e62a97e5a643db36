/*
 * Turns the scene's setup data into the state the menu works with. Derive is the entry point: it
 * picks the device class, flattens the tracks into `boards`, reads the stored unlock levels into
 * the modes and tracks, and switches off what the device rules name. The steps write into the same
 * nested lists that Reflect registers, so scene values such as `locked` are starting values only.
 */
#include "game/shell/main_game_setup.h"

#include "engine/core/app.h"

namespace pw {

void AdvancedTrack::Reflect(TypeBuilder<AdvancedTrack>& t) {
    PW_FIELD(t, title);
    PW_FIELD(t, droneTitle);
    PW_FIELD(t, description);
    PW_FIELD(t, unlock_level);
    PW_FIELD(t, board_id);
    PW_FIELD(t, gameCenter_id);
    PW_FIELD(t, display_prefab);
    PW_FIELD(t, id);
    PW_FIELD(t, isTime);
    PW_FIELD(t, vehicles);
    PW_FIELD(t, multiplayer_vehicles);
    PW_FIELD(t, locked);
}

void AdvancedGameModeInfo::Reflect(TypeBuilder<AdvancedGameModeInfo>& t) {
    PW_FIELD(t, title);
    PW_FIELD(t, resource_name);
    PW_FIELD(t, multiplayer_resource_name);
    PW_FIELD(t, off);
    PW_FIELD(t, display_prefab);
    PW_FIELD(t, real_id);
    PW_FIELD(t, has_multiplayer);
    PW_FIELD(t, is_multiplayerOnly);
    PW_FIELD(t, main_game_mode_id);
    PW_FIELD(t, track_handles_helis);
    // LoadUnlocks overwrites this field and the save name below, whatever the scene data holds.
    PW_FIELD(t, actual_unlock_level);
    PW_FIELD(t, unlock_level_save_name);
    PW_FIELD(t, tracks);
}

void DeviceDependentInfo::Reflect(TypeBuilder<DeviceDependentInfo>& t) {
    PW_FIELD(t, scenario);
    PW_FIELD(t, scenario_id);
    PW_FIELD(t, game_mode);
    PW_FIELD(t, game_mode_id);
    PW_FIELD(t, vehicle);
    PW_FIELD(t, vehicle_id);
}

// `boards`, `actual_device` and `derived_` are not registered, as Derive computes them.
void MainGameSetup::Reflect(TypeBuilder<MainGameSetup>& t) {
    PW_FIELD(t, actual_version);
    PW_FIELD(t, hasImportantNews);
    PW_FIELD(t, importantNews);
    PW_FIELD(t, scenarios);
    PW_FIELD(t, gameModes);
    PW_FIELD(t, helis);
    PW_FIELD(t, device_dep_onOff);
    PW_FIELD(t, advanced_scenarios);
    PW_FIELD(t, gameMode_pref_1);
    PW_FIELD(t, gameMode_pref_2);
    PW_FIELD(t, device_save_name);
    PW_FIELD(t, debug_device);
    PW_FIELD(t, debug_dev_id);
}

void MainGameSetup::Derive() {
    // Must come first, as ApplyDeviceRules indexes with it. The debug setting bypasses the stored
    // class; with nothing stored the class is 0.
    actual_device = debug_device ? debug_dev_id : GetApp().Prefs().GetInt(device_save_name, 0);
    BuildBoards();
    LoadUnlocks();
    ApplyDeviceRules();
    derived_ = true;
}

void MainGameSetup::BuildBoards() {
    // Emptied first so that a repeated Derive does not list each track twice.
    boards.clear();
    for (const auto& sc : advanced_scenarios)
        for (const auto& mode : sc.gameModes)
            for (const auto& tr : mode.tracks) boards.emplace_back(tr.title, tr.board_id, tr.gameCenter_id, tr.isTime);
}

void MainGameSetup::LoadUnlocks() {
    PreferenceStore& prefs = GetApp().Prefs();
    for (auto& sc : advanced_scenarios)
        for (auto& mode : sc.gameModes) {
            // The key is made from the two titles, so changing a title can leave stored progress
            // behind under the old key.
            mode.unlock_level_save_name = UnlockKey(sc.title, mode.title);
            mode.actual_unlock_level = prefs.GetInt(mode.unlock_level_save_name, 0);
            if (mode.actual_unlock_level < 0) {
                // The modes only ever store a count of tracks: a negative one is damage; read it as 0
                // so that the tracks open from the start stay open.
                Log::Error("MainGameSetup: stored unlock level " + std::to_string(mode.actual_unlock_level) + " under \"" +
                           mode.unlock_level_save_name + "\" is negative; reading it as 0");
                mode.actual_unlock_level = 0;
            }
            // A track opens when the stored level reaches its own: level 2 opens tracks with
            // `unlock_level` 0, 1 and 2 and keeps 3 locked. With nothing stored the level is 0.
            for (auto& tr : mode.tracks) tr.locked = mode.actual_unlock_level < tr.unlock_level;
        }
}

// Rules only set `off` and never clear it, so an entry switched off in the scene data stays off. A
// bad rule is logged and skipped, and the rules after it still apply.
void MainGameSetup::ApplyDeviceRules() {
    // With 3 entries the classes 0 to 2 are valid; class 3 logs the error and leaves everything
    // switched as it was.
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
        // One rule has one effect, chosen in the order vehicle, game mode, scenario: with both
        // `vehicle` and `game_mode` set, only the vehicle is switched off.
        if (r.vehicle) {
            if (r.vehicle_id < 0 || r.vehicle_id >= int(helis.size())) skip("vehicle_id", r.vehicle_id, helis.size());
            else helis[size_t(r.vehicle_id)].off = true;
        } else if (r.game_mode) {
            // Here `scenario_id` indexes `advanced_scenarios`, while the scenario rule below uses
            // the same field to index `scenarios`, so each branch checks its own list's size.
            if (r.scenario_id < 0 || r.scenario_id >= int(advanced_scenarios.size())) {
                skip("scenario_id", r.scenario_id, advanced_scenarios.size());
                continue;
            }
            // `game_mode_id` is matched against `main_game_mode_id` and is not an index: several
            // modes may match, and no match changes nothing and logs nothing.
            for (auto& mode : advanced_scenarios[size_t(r.scenario_id)].gameModes)
                if (mode.main_game_mode_id == r.game_mode_id) mode.off = true;
        } else if (r.scenario) {
            if (r.scenario_id < 0 || r.scenario_id >= int(scenarios.size())) skip("scenario_id", r.scenario_id, scenarios.size());
            else scenarios[size_t(r.scenario_id)].off = true;
        }
    }
}

// The entries stay in their lists; only DeAssign is called on each.
void MainGameSetup::OnDestroy() {
    for (auto& h : helis) h.DeAssign();
    for (auto& s : scenarios) s.DeAssign();
    for (auto& m : gameModes) m.DeAssign();
    for (auto& s : advanced_scenarios) s.DeAssign();
}

}  // namespace pw
