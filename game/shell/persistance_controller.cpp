#include "game/shell/persistance_controller.h"

#include "engine/core/app.h"

namespace pw {

void PersistanceController::Reflect(TypeBuilder<PersistanceController>& t) {
    using P = PersistanceController;
    t.Field("chosen_scenario", &P::chosen_scenario);
    t.Field("chosen_gameMode", &P::chosen_gameMode);
    t.Field("chosen_track", &P::chosen_track);
    t.Field("chosen_vehicle", &P::chosen_vehicle);
    t.Field("nextScene", &P::nextScene);
    t.Field("scenario_saveName", &P::scenario_saveName);
    t.Field("gameMode_saveName", &P::gameMode_saveName);
    t.Field("track_saveName", &P::track_saveName);
    t.Field("actual_trackName", &P::actual_trackName);
    t.Field("vehicle_saveName", &P::vehicle_saveName);
    t.Field("actual_boardId", &P::actual_boardId);
    t.Field("game_sceneName", &P::game_sceneName);
    t.Field("pro_vehicle_chosen", &P::pro_vehicle_chosen);
    t.Field("tracks_vehicles", &P::tracks_vehicles);
    t.Field("gc_match_id", &P::gc_match_id);
    t.Field("actual_levelUnlock_saveName", &P::actual_levelUnlock_saveName);
    t.Field("actual_tracks_boards", &P::actual_tracks_boards);
    t.Field("boards", &P::boards);
    t.Field("main_menu_sceneName", &P::main_menu_sceneName);
    t.Field("scenario_resource", &P::scenario_resource);
    t.Field("gameMode_resource", &P::gameMode_resource);
    t.Field("vehicle_resource", &P::vehicle_resource);
}

PersistanceController* PersistanceController::Instance() { return InstanceOf<PersistanceController>(); }

void PersistanceController::Awake() {
    GetApp().Instances().Set(this);
    // Kept from creation on (not only from its first frame), so a carrier made in the frame that
    // asks for the next scene is not lost with the old scene.
    GetApp().DontDestroyOnLoad(GetTransform().Root().GetGameObject());
    Ref<PersistanceController> self(this);
    listener_ = GetApp().AddSceneLoadedListener([self](const std::string& scene) {
        if (self) self->OnLevelLoaded(scene);
    });
}

void PersistanceController::OnDestroy() {
    if (listener_) GetApp().RemoveSceneLoadedListener(listener_);
    listener_ = 0;
}

void PersistanceController::OnLevelLoaded(const std::string&) { Setup(); }

void PersistanceController::Setup() {
    if (GetApp().ActiveSceneName() != game_sceneName) return;
    actual_submitScore = GetApp().FindObjectOfType<SubmitLocalScore>();
    if (!actual_submitScore) return;
    actual_submitScore->boards = boards;
}

std::string PersistanceController::MenuSceneName() const {
    return main_menu_sceneName.empty() ? std::string(kMenuSceneName) : main_menu_sceneName;
}

void PersistanceController::ReturnToMenu() {
    nextScene = MenuSceneName();
    GetApp().LoadScene("NeutralScene1");
}

}  // namespace pw
