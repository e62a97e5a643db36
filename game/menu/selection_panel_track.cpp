/*
 * Shows the tracks of the stored scenario and mode, with a score list for the track on display.
 * Enabling starts SetupCR, which builds the list from preferences written by the earlier panels,
 * restores the stored track and then sets the score source. DisplayItem is the common end of
 * restoring and stepping: it updates preview, lock and scores and stores the position. localOn
 * carries the chosen score source from one track to the next. MySelect and MyMainBack share the
 * back list and its counter with the other panels through the menu controller.
 */
#include "game/menu/selection_panel_track.h"

#include "engine/core/app.h"
#include "engine/input/input.h"
#include "engine/render/text_mesh.h"
#include "engine/services/services_system.h"
#include "engine/ui/ui_panel_manager.h"
#include "engine/ui/ui_scroll_list.h"
#include "game/common/text_handler.h"
#include "game/menu/scene_controller_menu.h"
#include "game/menu/scoreline_controller.h"
#include "game/menu/selection_panel.h"

namespace pw {

void SelectionPanelTrack::Reflect(TypeBuilder<SelectionPanelTrack>& t) {
    PW_FIELD(t, displayPanel);
    PW_FIELD(t, isTraining);
    PW_FIELD(t, move_camera);
    PW_FIELD(t, common_next);
    PW_FIELD(t, move_camera_id);
    PW_FIELD(t, selector_items);
    PW_FIELD(t, selector_screen_txt);
    PW_FIELD(t, title_display);
    PW_FIELD(t, content_display);
    PW_FIELD(t, select_button_text);
    PW_FIELD(t, loading_txt);
    PW_FIELD(t, content_line_length);
    PW_FIELD(t, screenshot_displayer);
    PW_FIELD(t, scoreList);
    PW_FIELD(t, gameCenter_panel);
    PW_FIELD(t, scoreLine_prefab);
    PW_FIELD(t, lock_sprite);
    PW_FIELD(t, arrows);
    PW_FIELD(t, save_name);
    PW_FIELD(t, panelManager);
    PW_MESSAGE(t, MySelect);
    PW_MESSAGE(t, MyNext);
    PW_MESSAGE(t, MyBack);
    PW_MESSAGE(t, MyMainBack);
    PW_MESSAGE(t, SelectorButtonPress);
    PW_MESSAGE(t, ActivateGameCenter);
}

namespace {
// The order of the tests matters: the service pointer is checked before use, and a service that is
// available but not signed in counts as unusable.
bool GameCenterUsable(App& app) {
    ServicesSystem* s = ServicesSystem::Of(app);
    return s && s->Match().IsAvailable() && s->Match().IsAuthenticated();
}
}  // namespace

// The lookup goes by the object's name, so renaming "SceneController" in the scene would leave
// this panel without a menu, and most of its actions would then do nothing.
SceneController_menu* SelectionPanelTrack::Menu() {
    if (!sceneController)
        if (GameObject* g = GetApp().Find("SceneController")) sceneController = g->GetComponent<SceneController_menu>();
    return sceneController.Get();
}

void SelectionPanelTrack::Start() { StartCoroutine(StartCR()); }

Routine SelectionPanelTrack::StartCR() {
    SceneController_menu* m = Menu();
    if (!m) co_return;
    Ref<SceneController_menu> menu = m;
    co_await Until([menu] { return !menu || menu->start1; });
}

void SelectionPanelTrack::OnEnable() {
    if (!panelManager) panelManager = UIPanelManager::Instance(GetApp());
    StartCoroutine(CameraCR());
    StartCoroutine(SetupCR());
}

void SelectionPanelTrack::Update() {
    if (Input::GetKeyDown("escape")) MyMainBack();
}

void SelectionPanelTrack::OnDestroy() {
    panelManager = nullptr;
    screenshot_displayer = nullptr;
    scoreLine_prefab = nullptr;
    lock_sprite = nullptr;
    gameCenter_panel = nullptr;
    displayPanel.Dispose();
    arrows = nullptr;
    scoreList = nullptr;
}

Routine SelectionPanelTrack::CameraCR() {
    co_await Wait(0.1);
    SceneController_menu* m = Menu();
    if (!m) co_return;
    if (move_camera) m->MoveCamera(move_camera_id);
    else m->StandardCamera();
}

Routine SelectionPanelTrack::SetupCR() {
    co_await Wait(0.01);
    if (lock_sprite) lock_sprite->SetActive(false);
    if (arrows) arrows->SetActive(false);
    // The list has to be rebuilt before Setup, which checks the stored track against its length,
    // and before the steps below that index it.
    SetupTrackList();
    Setup();
    if (gameCenter_panel) {
        const int k = Shown(actual_id);
        // The test k >= 0 guards the index when there are no tracks. A track without a
        // gameCenter_id also hides the panel. Nothing here turns the panel on again, so a usable
        // one keeps the state it had.
        const bool usable = GameCenterUsable(GetApp()) && k >= 0 && !selectableItems[size_t(k)].gameCenter_id.empty();
        if (!usable) gameCenter_panel->SetActive(false);
    }
    if (!isTraining) {
        // Each showing begins with local scores, whatever source was selected last time.
        SelectorScreenUpdate(0);
    } else if (scoreList) {
        scoreList->ClearList(true);
        scoreList->SetEnabled(false);
    }
    if (arrows) arrows->SetActive(selectableItems.size() >= 2);
    if (!gameCenterScores_submitted) SubmitAllToGameCenter();
}

void SelectionPanelTrack::SetupTrackList() {
    SceneController_menu* m = Menu();
    if (!m) return;
    PreferenceStore& prefs = GetApp().Prefs();
    // An out-of-range scenario comes back as 0, which is still no valid index if there are no
    // scenarios; the indexing below therefore waits for FindMode to report a match.
    actual_scen = m->ReadBounded(m->ScenarioKey(), int(m->advanced_scenarios.size()), "scenario");
    actual_gameMode = prefs.GetInt(m->ModePanelKey());
    actual_gameMode_main = prefs.GetInt(m->MainModeKey());
    Log::Info(" SetupTrackList()  actual_scen : " + std::to_string(actual_scen) + "  actual_gameMode : " + std::to_string(actual_gameMode));
    // The match is by main mode id, not by the stored panel position, which is only logged here.
    // If no mode has that id, selectableItems keeps its earlier contents.
    const int mode = m->FindMode(actual_scen, actual_gameMode_main, -1);
    // Assigning to the vector copies the tracks, so this panel's list does not follow later
    // changes in the menu's catalogue.
    if (mode >= 0) selectableItems = m->advanced_scenarios[size_t(actual_scen)].gameModes[size_t(mode)].tracks;
}

void SelectionPanelTrack::Setup() {
    const int stored = save_name.empty() ? 0 : GetApp().Prefs().GetInt(save_name);
    // A stored position from a mode with more tracks may not fit this one: a stored 5 with three
    // tracks shows track 0.
    DisplayItem(stored >= 0 && stored < int(selectableItems.size()) ? stored : 0);
}

// Wraps any id into the list, negative ones too. C++ keeps the sign in a remainder, so with three
// tracks -1 % 3 is -1, and adding 3 before the second remainder gives 2. An empty list returns -1,
// which also avoids dividing by zero; callers must test for it before indexing.
int SelectionPanelTrack::Shown(int id) const {
    const int n = int(selectableItems.size());
    if (n == 0) return -1;
    return ((id % n) + n) % n;
}

void SelectionPanelTrack::DisplayItem(int id) {
    App& app = GetApp();
    const int k = Shown(id);
    if (k < 0) {  // no tracks: nothing to show or store
        displayPanel.Show(app, nullptr, GetTransform());
        if (title_display) title_display->text = "";
        if (content_display) content_display->text = "";
        if (select_button_text) select_button_text->text = "";
        if (lock_sprite) lock_sprite->SetActive(false);
        if (scoreList) scoreList->ClearList(true);
        // Blocks MySelect until a later call displays a track.
        actual_item_status = 1;
        return;
    }
    // Must be set before the score update below, which finds its track through actual_id rather
    // than through a parameter.
    actual_id = id;
    const AdvancedTrack& tr = selectableItems[size_t(k)];
    displayPanel.Show(app, tr.display_prefab.Get(), GetTransform());
    // This passes the wrapped index; CheckLock wraps it again, which leaves a valid index
    // unchanged.
    CheckLock(k);
    if (title_display) title_display->text = tr.title;
    if (isTraining && content_display) content_display->text = TextHandler::Wrap(tr.description, content_line_length, 0);
    if (screenshot_displayer) screenshot_displayer->RepositionItems();
    // Scores belong to the track on display, so each change of track refreshes them from the
    // source last chosen in localOn.
    if (!isTraining) StartCoroutine(UpdateScoreList(localOn));
    if (!save_name.empty()) app.Prefs().SetInt(save_name, actual_id);
}

void SelectionPanelTrack::CheckLock(int id) {
    Log::Info("SelectionPanelTrack   CheckLock(id : int)      id : " + std::to_string(id));
    const int k = Shown(id);
    if (k < 0) return;
    const bool locked = selectableItems[size_t(k)].locked;
    // MySelect accepts only status 0, so this value, not the button's text, is what blocks a
    // locked track.
    actual_item_status = locked ? 1 : 0;
    if (select_button_text) select_button_text->text = locked ? "LOCKED" : "SELECT";
    if (lock_sprite) lock_sprite->SetActive(locked);
}

void SelectionPanelTrack::MyNext() {
    const int n = int(selectableItems.size());
    if (n == 0) return;
    // After the last track the first follows: with three tracks, 2 + 1 reaches n and becomes 0.
    actual_id = actual_id + 1 >= n ? 0 : actual_id + 1;
    DisplayItem(actual_id);
}

void SelectionPanelTrack::MyBack() {
    const int n = int(selectableItems.size());
    if (n == 0) return;
    actual_id = actual_id - 1 < 0 ? n - 1 : actual_id - 1;
    DisplayItem(actual_id);
}

void SelectionPanelTrack::MySelect() {
    if (actual_item_status != 0 || selectableItems.empty()) return;
    SceneController_menu* m = Menu();
    if (!m) return;
    const std::string& me = GetGameObject().name;
    // The name goes into the back list only if this panel was not the last one recorded and is not
    // in the list already. SelectionPanel::MySelect, by contrast, appends on each selection.
    if (m->lastPanel != me) {
        m->lastPanel = me;
        check1 = false;
        for (const auto& e : m->back_array) {
            name_str = e;
            if (e == me) check1 = true;
        }
        if (!check1) m->back_array.push_back(me);
        m->UpdateBackArrayDebug();
        Log::Info("sceneController.lastUsedBack = " + std::to_string(m->lastUsedBack));
    }
    // The counter rises even when no name was added, so it can differ from the length of
    // back_array; WalkBack clamps positions that fall outside.
    m->lastUsedBack += 1;
    // CheckStuff reads the stored choice, so the track is written before the panels change.
    if (!save_name.empty()) GetApp().Prefs().SetInt(save_name, actual_id);
    if (panelManager) panelManager->BringIn(common_next);
    m->CheckStuff();
}

void SelectionPanelTrack::MyMainBack() {
    SceneController_menu* m = Menu();
    if (!m) return;
    m->UpdateBackArrayDebug();
    Log::Info("sceneController.lastUsedBack = " + std::to_string(m->lastUsedBack));
    Log::Info("toCallBack_id = sceneController.lastUsedBack -1 ; = " + std::to_string(m->lastUsedBack - 1));
    // check1 receives whether WalkBack removed entries of this panel. The call changes the menu's
    // list, so the debug copy made above shows the state before the walk.
    name_str = m->WalkBack(GetGameObject().name, toCallBack_id, check1);
    if (panelManager) panelManager->BringInBack(name_str);
}

void SelectionPanelTrack::SelectorScreenUpdate(int id) {
    // The label changes only when the selector has an entry for id, but the source switch below
    // happens regardless. An empty selector list therefore still gives local scores for id 0.
    if (id >= 0 && id < int(selector_items.size()) && selector_screen_txt) selector_screen_txt->text = selector_items[size_t(id)];
    if (id == 0) {
        localOn = true;
        gameCenter_on = false;
        StartCoroutine(UpdateScoreList(true));
    } else if (id == 1) {
        localOn = false;
        gameCenter_on = false;
        StartCoroutine(UpdateScoreList(false));
    } else if (id == 2) {
        SelectorButtonPress();
    }
}

void SelectionPanelTrack::SelectorButtonPress() {
    const int n = int(selector_items.size());
    actual_sel = actual_sel + 1 >= n ? 0 : actual_sel + 1;
    Log::Info("Disabling global leaderboards for now... forcing local leaderboards.");
    actual_sel = 0;
}

void SelectionPanelTrack::GetLocalScore() {
    SceneController_menu* m = Menu();
    const int k = Shown(actual_id);
    // Clearing matters as much as returning: otherwise the scores of the previous track would stay
    // in localScore.
    if (!m || !m->submitLocal || k < 0) {
        localScore.clear();
        return;
    }
    const AdvancedTrack& tr = selectableItems[size_t(k)];
    localScore = m->submitLocal->GetLocalScores(tr.board_id, tr.isTime);  // a copy of its lines
}

// Contains no co_await, so once it runs it finishes in one go. DisplayItem and
// SelectorScreenUpdate can both start it during one set-up; as each run clears the list first, the
// lines are replaced rather than doubled.
Routine SelectionPanelTrack::UpdateScoreList(bool local) {
    if (loading_txt) loading_txt->text = "";
    if (scoreList) scoreList->ClearList(true);
    if (local) {
        const int k = Shown(actual_id);
        SceneController_menu* m = Menu();
        if (k < 0 || !m || !m->submitLocal) {
            Log::Error("ERROR !! ! !    SelectionPanelTrack UpdateScoreList()     localScore is null ");
            co_return;
        }
        GetLocalScore();
        const bool isTime = selectableItems[size_t(k)].isTime;
        // Testing scoreList in the condition skips the whole loop when the scene has no list
        // object.
        for (size_t i = 0; i < localScore.size() && scoreList; ++i) {
            GameObject* line = scoreList->CreateItem(scoreLine_prefab.Get());
            ScorelineController* sl = line ? line->GetComponentInChildren<ScorelineController>(true) : nullptr;
            // Positions count from 0, so the first line reads "-0-". With isTime set, the line
            // shows the times text in place of the number.
            if (sl) sl->Setup("-" + std::to_string(i) + "-", localScore[i].name, localScore[i].score, localScore[i].times, isTime);
        }
    } else if (SceneController_menu* m = Menu()) {
        // The non-local source only checks the connection; the list stays empty after the clearing
        // above.
        m->CheckInternet();
    }
    co_return;
}

void SelectionPanelTrack::SubmitAllToGameCenter() {
    // The platform leaderboard service: unavailable here, so nothing is sent and the flag stays
    // clear (every enabling tries again and ends at once).
    if (!GameCenterUsable(GetApp())) return;
    // Set once the service is usable, which keeps SetupCR from calling this again on later
    // showings.
    gameCenterScores_submitted = true;
}

void SelectionPanelTrack::ActivateGameCenter() {
    if (!GameCenterUsable(GetApp())) return;
    gameCenter_on = true;
}

void SelectionPanelTrack::UpdatePanel() {
    if (!screenshot_displayer) return;
    screenshot_displayer->ClearList(true);
    // Runs from the last track down to index 1 and leaves out index 0: four tracks create items
    // for 3, 2 and 1, in that order. With one track or none the list stays empty.
    for (int i = int(selectableItems.size()) - 1; i >= 1; --i) screenshot_displayer->CreateItem(selectableItems[size_t(i)].display_prefab.Get());
}

float SelectionPanelTrack::Scroll(UIScrollList* scrollList, int dest) { return ScrollFraction(scrollList, dest); }

}  // namespace pw
