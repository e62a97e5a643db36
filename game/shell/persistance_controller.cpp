/*
 * Keeps one carrier registered with the App and alive across scene loads, and passes its score
 * boards on after a load. Awake installs a listener that leads through OnLevelLoaded to Setup, and
 * OnDestroy takes it out again. ReturnToMenu does not load the menu itself: it fills nextScene and
 * loads the loader scene, which reads the name from the carrier.
 */
#include "game/shell/persistance_controller.h"

#include "engine/core/app.h"

namespace pw {

void PersistanceController::Reflect(TypeBuilder<PersistanceController>& t) {
    PW_FIELD(t, chosen_scenario);
    PW_FIELD(t, chosen_gameMode);
    PW_FIELD(t, chosen_track);
    PW_FIELD(t, chosen_vehicle);
    PW_FIELD(t, nextScene);
    PW_FIELD(t, scenario_saveName);
    PW_FIELD(t, gameMode_saveName);
    PW_FIELD(t, track_saveName);
    PW_FIELD(t, actual_trackName);
    PW_FIELD(t, vehicle_saveName);
    PW_FIELD(t, actual_boardId);
    PW_FIELD(t, game_sceneName);
    PW_FIELD(t, pro_vehicle_chosen);
    PW_FIELD(t, tracks_vehicles);
    PW_FIELD(t, gc_match_id);
    PW_FIELD(t, actual_levelUnlock_saveName);
    PW_FIELD(t, actual_tracks_boards);
    PW_FIELD(t, boards);
    PW_FIELD(t, main_menu_sceneName);
    PW_FIELD(t, scenario_resource);
    PW_FIELD(t, gameMode_resource);
    PW_FIELD(t, vehicle_resource);
}

PersistanceController* PersistanceController::Instance() { return InstanceOf<PersistanceController>(); }

void PersistanceController::Awake() {
    GetApp().Instances().Set(this);
    // Kept from creation on (not only from its first frame), so a carrier made in the frame that
    // asks for the next scene is not lost with the old scene.
    GetApp().DontDestroyOnLoad(GetTransform().Root().GetGameObject());
    // The listener captures a Ref instead of the bare pointer, so its test can skip a carrier that
    // no longer exists.
    Ref<PersistanceController> self(this);
    listener_ = GetApp().AddSceneLoadedListener([self](const std::string& scene) {
        if (self) self->OnLevelLoaded(scene);
    });
}

void PersistanceController::OnDestroy() {
    // 0 means that no listener is installed.
    if (listener_) GetApp().RemoveSceneLoadedListener(listener_);
    listener_ = 0;
}

void PersistanceController::OnLevelLoaded(const std::string&) { Setup(); }

void PersistanceController::Setup() {
    // Loads of any scene other than game_sceneName, such as the loader scene, end here.
    if (GetApp().ActiveSceneName() != game_sceneName) return;
    actual_submitScore = GetApp().FindObjectOfType<SubmitLocalScore>();
    if (!actual_submitScore) return;
    actual_submitScore->boards = boards;
}

std::string PersistanceController::MenuSceneName() const {
    return main_menu_sceneName.empty() ? std::string(kMenuSceneName) : main_menu_sceneName;
}

void PersistanceController::ReturnToMenu() {
    // Set before the load, because the loader takes its destination from this field.
    nextScene = MenuSceneName();
    GetApp().LoadScene("NeutralScene1");
}

}  // namespace pw
