// SelectionPanelTrack: the track panel of the menu: the tracks of the chosen mode in the chosen
// scenario, "LOCKED" with the lock symbol while a track is locked, the chosen track stored at once
// under its key, and the local top-10 list of the track shown (ScorelineController lines, the best
// labelled "-0-"). The lesson form (isTraining) shows each lesson's description instead of a list.
// The platform leaderboard paths end at once on this platform; the list shown is always local.
//
// An empty track list shows nothing, stores nothing and selects nothing; the track shown is the
// index modulo the track count, never negative. A stored index outside the list shows track 0.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/menu/display_panel.h"
#include "game/services/submit_local_score.h"
#include "game/shell/main_game_setup.h"

namespace pw {

class SceneController_menu;
class TextMesh;
class UIPanelManager;
class UIScrollList;

class SelectionPanelTrack final : public Behaviour {
public:
    // ---- scene data ----
    DisplayPanel displayPanel;
    bool isTraining = false;
    bool move_camera = false;
    std::string common_next;
    int move_camera_id = 0;
    std::vector<std::string> selector_items;
    Ref<TextMesh> selector_screen_txt, title_display, content_display, select_button_text, loading_txt;
    int content_line_length = 40;
    Ref<UIScrollList> screenshot_displayer, scoreList;
    Ref<GameObject> gameCenter_panel;
    Ref<GameObject> scoreLine_prefab;
    Ref<GameObject> lock_sprite, arrows;
    std::string save_name;
    Ref<UIPanelManager> panelManager;

    // ---- run-time ----
    std::vector<AdvancedTrack> selectableItems;
    int actual_item_status = 0;
    Ref<SceneController_menu> sceneController;
    std::vector<Score> localScore;
    std::vector<Score> globalScore;
    int actual_id = 0;
    bool gameCenterScores_submitted = false;
    int toCallBack_id = 0;
    std::string name_str, name_str2;
    bool check1 = false;
    int actual_sel = 0;
    bool localOn = false;
    bool gameCenter_on = false;
    int actual_scen = 0, actual_gameMode = 0, actual_gameMode_main = 0;
    bool gettingGlobal = false;

    static void Reflect(TypeBuilder<SelectionPanelTrack>& t);

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

    void SetupTrackList();
    void Setup();
    void DisplayItem(int id);
    void CheckLock(int id);
    void MyNext();
    void MyBack();
    void MySelect();
    void MyMainBack();
    void SelectorScreenUpdate(int id);
    void SelectorButtonPress();
    Routine UpdateScoreList(bool local);
    void GetLocalScore();
    void SubmitAllToGameCenter();
    void ActivateGameCenter();
    void UpdatePanel();
    float Scroll(UIScrollList* scrollList, int dest);
    // The track index shown for `id`: id modulo the track count, 0..count-1; -1 with no tracks.
    int Shown(int id) const;

private:
    Routine StartCR();
    Routine CameraCR();
    Routine SetupCR();
    SceneController_menu* Menu();
};

}  // namespace pw
