/*
 * Runs one carousel panel from its appearance to the player's choice. Enabling starts two delayed
 * coroutines, one for the camera and one that ends in Setup, which turns the stored key back into
 * a list position and hands it to DisplayItem. Arrow steps and the pro filter also end in
 * DisplayItem, so the lock state, preview, texts and stored choice change together. MySelect and
 * MyMainBack then move between panels through the back list kept by the menu controller. The item
 * list can still be empty when the panel is enabled, so Start runs Setup once more after the menu
 * raises start1.
 */
#include "game/menu/selection_panel.h"

#include <algorithm>

#include "engine/core/app.h"
#include "engine/input/input.h"
#include "engine/render/text_mesh.h"
#include "engine/ui/ui_panel_manager.h"
#include "engine/ui/ui_scroll_list.h"
#include "game/common/text_handler.h"
#include "game/menu/scene_controller_menu.h"

namespace pw {

void SelectionPanel::Reflect(TypeBuilder<SelectionPanel>& t) {
    PW_FIELD(t, displayPanel);
    PW_FIELD(t, isScenario);
    PW_FIELD(t, isGameMode);
    PW_FIELD(t, requires_realId);
    PW_FIELD(t, isVehicle);
    PW_FIELD(t, hasProFilter);
    PW_FIELD(t, overrideNext);
    PW_FIELD(t, move_camera);
    PW_FIELD(t, common_next);
    PW_FIELD(t, move_camera_id);
    PW_FIELD(t, title_display);
    PW_FIELD(t, content_display);
    PW_FIELD(t, load_text);
    PW_FIELD(t, select_button_text);
    PW_FIELD(t, content_line_length);
    PW_FIELD(t, screenshot_displayer);
    PW_FIELD(t, vehicle_display_pos);
    PW_FIELD(t, lock_sprite);
    PW_FIELD(t, arrows);
    PW_FIELD(t, multiplayer_selector);
    PW_FIELD(t, save_name);
    PW_FIELD(t, show_hide_items);
    PW_FIELD(t, proFilter_display);
    PW_FIELD(t, proFilter_on_text);
    PW_FIELD(t, proFilter_off_text);
    PW_FIELD(t, panelManager);
    PW_MESSAGE(t, MySelect);
    PW_MESSAGE(t, MyNext);
    PW_MESSAGE(t, MyBack);
    PW_MESSAGE(t, MyMainBack);
    PW_MESSAGE(t, ShowHide);
    PW_MESSAGE(t, ProFilterButtonPress);
}

// With five entries, dest 2 gives 2 / 4 = 0.5. A null list or a single entry divides by 1 instead
// of zero or a negative number, and the clamp then limits the result.
float ScrollFraction(UIScrollList* scrollList, int dest) {
    const int count = scrollList ? scrollList->Count() : 0;
    return std::clamp(float(dest) / float(std::max(1, count - 1)), 0.0f, 1.0f);
}

// Looks the menu up again whenever the cached reference is empty, so callers must still handle
// null.
SceneController_menu* SelectionPanel::Menu() {
    if (!sceneController) sceneController = GetApp().FindObjectOfType<SceneController_menu>();
    return sceneController.Get();
}

// The pointer refers into selectableItems, so it must not be kept across a reassignment of the
// list such as the one in SetupOrder.
const SelectionContent* SelectionPanel::currentSelectableItem() const {
    return actual_id >= 0 && actual_id < int(selectableItems.size()) ? &selectableItems[size_t(actual_id)] : nullptr;
}

void SelectionPanel::Start() { StartCoroutine(StartCR()); }

Routine SelectionPanel::StartCR() {
    SceneController_menu* m = Menu();
    if (!m) co_return;
    Ref<SceneController_menu> menu = m;
    // The lambda holds a Ref rather than the raw pointer because the wait spans frames. If the
    // menu is destroyed meanwhile, the test on the Ref ends the wait instead of reading a dead
    // object.
    co_await Until([menu] { return !menu || menu->start1; });
    StartCoroutine(Setup());
}

void SelectionPanel::OnEnable() {
    if (!panelManager) panelManager = UIPanelManager::Instance(GetApp());
    StartCoroutine(CameraSetup());
    StartCoroutine(OnEnableSetup());
}

// The request to hide the back button lasts for one showing only; it has to be set again before
// the next one.
void SelectionPanel::OnDisable() { disable_back_button = false; }

void SelectionPanel::Update() {
    if (Input::GetKeyDown("escape")) MyMainBack();
}

void SelectionPanel::OnDestroy() {
    lock_sprite = nullptr;
    show_hide_items.clear();
    displayPanel.Dispose();
    panelManager = nullptr;
    arrows = nullptr;
    multiplayer_selector = nullptr;
}

Routine SelectionPanel::CameraSetup() {
    co_await Wait(0.1);
    SceneController_menu* m = Menu();
    if (!m) co_return;
    if (move_camera) {
        m->MoveCamera(move_camera_id);
        co_await Wait(1.5);
        // The menu is fetched afresh because it may have gone during the 1.5 s wait. Orbiting by
        // touch is enabled only now, about 1.6 s after the panel came in, once the camera has had
        // time to move.
        if (SceneController_menu* again = Menu()) again->EnableTouchOrbit();
    } else {
        m->DisableTouchOrbit();
        m->StandardCamera();
    }
}

Routine SelectionPanel::OnEnableSetup() {
    co_await Wait(0.1);
    if (lock_sprite) lock_sprite->SetActive(false);
    if (arrows) arrows->SetActive(false);
    // The scenario panel restarts the path through the menu, so the back history of an earlier
    // walk is dropped here. Without this, old panel names would remain in the list that WalkBack
    // uses.
    if (isScenario)
        if (SceneController_menu* m = Menu()) {
            m->lastUsedBack = 0;
            m->lastPanel = "";
            m->back_array.clear();
            m->UpdateBackArrayDebug();
        }
    UpdatePanel();
    alwaysHideArrows = selectableItems.size() < 2;
    // Set before Setup starts, because ProFilterOn and ProFilterOff may then override it with the
    // count of a single class.
    if (arrows) arrows->SetActive(!alwaysHideArrows);
    StartCoroutine(Setup());
    if (hasProFilter) ProFilterSetup();
    if (disable_back_button && show_hide_items.size() > 1 && show_hide_items[1]) show_hide_items[1]->SetActive(false);
}

// Sorts the vehicles so that position and real_id agree, which works only if the ids form a
// permutation of 0 to n-1. Ids 2, 0, 1 put the second item first, the third item second and the
// first item last.
Routine SelectionPanel::SetupOrder() {
    const size_t n = selectableItems.size();
    std::vector<int> seen(n, 0);
    bool ok = true;
    for (const auto& c : selectableItems) {
        // The range tests must come before the index into seen. The post-increment yields 0 on the
        // first visit of an id and a nonzero value on a repeat, so a duplicate clears ok as well.
        if (c.real_id < 0 || c.real_id >= int(n) || seen[size_t(c.real_id)]++) ok = false;
    }
    if (ok) {
        std::vector<SelectionContent> tmp_selectables(n);
        for (auto& c : selectableItems) tmp_selectables[size_t(c.real_id)] = c;
        selectableItems = std::move(tmp_selectables);
    } else {
        Log::Error("SelectionPanel " + GetGameObject().name + ": the vehicles' real ids are not 0 to " + std::to_string(int(n) - 1) +
                   " each once; keeping the catalogue order");
    }
    // Setup awaits this routine, so its remaining steps run one frame later when the list is
    // ordered.
    co_await NextFrame();
}

Routine SelectionPanel::Setup() {
    if (multiplayer_selector) multiplayer_selector->SetActive(false);
    // Reset on each run, since Setup runs both from Start and on enabling and would otherwise add
    // up the same items twice.
    proCount = regCount = 0;
    if (load_text) load_text->text = "";
    main_gameMode_save_name = save_name + "main_game_mode_id";
    SceneController_menu* m = Menu();
    // Only a list as long as the menu's full vehicle list is ordered; a shorter selection would
    // normally have gaps in its ids.
    if (isVehicle && m && selectableItems.size() == m->helis.size()) co_await SetupOrder();
    int id = 0;
    if (!save_name.empty()) {
        const int stored = GetApp().Prefs().GetInt(save_name);
        if (requires_realId) {
            // Translates the stored real_id into a position: with ids 3, 7, 9 and a stored 7,
            // load_norm becomes 1. The loop runs to the end because it also counts the classes, so
            // the last match wins. With no match, load_norm keeps its earlier value.
            for (size_t i = 0; i < selectableItems.size(); ++i) {
                (selectableItems[i].isPro ? proCount : regCount) += 1;
                if (selectableItems[i].real_id == stored) load_norm = int(i);
            }
        } else {
            load_norm = stored;
        }
        // A position outside the list leaves id at 0, so the first item is shown.
        if (load_norm >= 0 && load_norm < int(selectableItems.size())) {
            if (hasProFilter) {
                // The filter follows the restored item's class, so that item is not one the filter
                // would hide. The class counts must be ready by now, as both calls use them for
                // the arrows.
                if (selectableItems[size_t(load_norm)].isPro) ProFilterOn();
                else ProFilterOff();
            }
            id = load_norm;
        }
    }
    DisplayItem(id);
}

void SelectionPanel::DisplayItem(int id) {
    App& app = GetApp();
    if (selectableItems.empty()) {  // nothing to show: clear the preview and texts, store nothing
        if (actual_vehicle) app.DestroyImmediate(actual_vehicle.Get());
        displayPanel.Show(app, nullptr, GetTransform());
        if (title_display) title_display->text = "";
        if (content_display) content_display->text = "";
        if (select_button_text) select_button_text->text = "";
        // Status 1 makes MySelect return at once.
        actual_item_status = 1;
        return;
    }
    if (id < 0 || id >= int(selectableItems.size())) id = 0;
    actual_id = id;
    SelectionContent& item = selectableItems[size_t(id)];
    SceneController_menu* m = Menu();
    // The preview of a mode depends on the scenario, so it is taken from the scenario's mode with
    // the same main mode id. The item is a reference, so the replacement stays in selectableItems.
    // The -1 fallback keeps the indexing below from running when no mode matches.
    if (isGameMode && m) {
        const int s = m->actual_scenario;
        const int mode = m->FindMode(s, item.main_gameMode_id, -1);
        if (mode >= 0) {
            real_gameMode = mode;
            item.display_prefab = m->advanced_scenarios[size_t(s)].gameModes[size_t(mode)].display_prefab;
        }
    }
    // Must precede the choice of vehicle preview, which reads actual_item_status to decide between
    // the locked and the normal prefab.
    CheckLock(id);
    if (isVehicle) {
        if (actual_vehicle) app.DestroyImmediate(actual_vehicle.Get());
        actual_vehicle = nullptr;
        const GameObject* prefab =
            actual_item_status == 1 && item.gameLocked_display_prefab ? item.gameLocked_display_prefab.Get() : item.display_prefab.Get();
        if (prefab) {
            const Vector3 at = vehicle_display_pos ? vehicle_display_pos->Position() : GetTransform().Position();
            if (GameObject* copy = app.Instantiate(*prefab, at, Quaternion::Identity())) {
                copy->SetActive(true);
                actual_vehicle = copy;
            }
        }
    } else {
        displayPanel.Show(app, item.display_prefab.Get(), GetTransform());
    }
    if (title_display) title_display->text = item.title;
    if (content_display) content_display->text = TextHandler::Wrap(item.description, content_line_length, 0);
    StoreShown();
}

void SelectionPanel::StoreShown() {
    const SelectionContent* item = currentSelectableItem();
    if (save_name.empty() || !item) return;
    PreferenceStore& prefs = GetApp().Prefs();
    // Setup must read the key the same way, by real_id or by position, so requires_realId has to
    // agree in both places.
    prefs.SetInt(save_name, requires_realId ? item->real_id : actual_id);
    prefs.SetInt(save_name + "main_game_mode_id", item->main_gameMode_id);
}

void SelectionPanel::UpdatePanel() {
    if (isVehicle || !screenshot_displayer || !screenshot_displayer->Enabled()) return;
    screenshot_displayer->ClearList(true);
}

void SelectionPanel::CheckLock(int id) {
    if (selectableItems.empty()) return;
    const SelectionContent& item = selectableItems[size_t(id >= 0 && id < int(selectableItems.size()) ? id : 0)];
    if (item.IsLocked()) {
        // A nonzero preference under the item's own lock key opens it, so an item marked as locked
        // can still be selectable.
        const bool open = GetApp().Prefs().GetInt(item.gameLock_pref) != 0;
        actual_item_status = open ? 0 : 1;
        if (select_button_text) select_button_text->text = open ? "SELECT" : "LOCKED";
    } else {
        actual_item_status = 0;
        if (select_button_text) select_button_text->text = "SELECT";
        if (lock_sprite && GetGameObject().ActiveInHierarchy()) lock_sprite->SetActive(false);
    }
}

void SelectionPanel::Step(int dir) {
    const int n = int(selectableItems.size());
    if (n == 0) return;
    auto next = [&](int i) { return dir > 0 ? (i + 1 >= n ? 0 : i + 1) : (i - 1 < 0 ? n - 1 : i - 1); };
    // The clamp covers an actual_id left from a longer list. Stepping wraps at both ends: with
    // three items, forward from 2 gives 0 and back from 0 gives 2.
    actual_id = next(std::clamp(actual_id, 0, n - 1));
    // Each item is visited at most once; a filter naming a class the list lacks stops where it began.
    for (int tries = 1; hasProFilter && tries < n && Hidden(selectableItems[size_t(actual_id)]); ++tries) actual_id = next(actual_id);
    DisplayItem(actual_id);
}

void SelectionPanel::MyNext() { Step(+1); }
void SelectionPanel::MyBack() { Step(-1); }

void SelectionPanel::ProFilterSetup() {
    proCounter = regCounter = 0;
    for (const auto& c : selectableItems) (c.isPro ? proCounter : regCounter) += 1;
    // With only one class present, switching would have nothing to show, so the filter button is
    // disabled. Three pro and no normal vehicles give true.
    proFilter_off = proCounter == 0 || regCounter == 0;
    if (GetApp().Options().debugBuild)
        Log::Info(std::string("SelectionPanel    >>>>>> ProFilterSetup <<<<<<   proFilter_off = ") + (proFilter_off ? "True" : "False") +
                  " proCounter : " + std::to_string(proCounter) + "  regCounter : " + std::to_string(regCounter));
}

void SelectionPanel::ProFilterOn() {
    proFilter = true;
    if (proFilter_display) proFilter_display->text = proFilter_on_text;
    if (arrows) arrows->SetActive(proCount > 1);
}

void SelectionPanel::ProFilterOff() {
    proFilter = false;
    if (proFilter_display) proFilter_display->text = proFilter_off_text;
    if (arrows) arrows->SetActive(regCount > 1);
}

void SelectionPanel::ProFilterButtonPress() {
    if (proFilter_off) return;
    if (proFilter) ProFilterOff();
    else ProFilterOn();
    // The item on display belongs to the class that has just been hidden, so the panel moves on to
    // the next visible one.
    MyNext();
}

void SelectionPanel::ShowHide() {
    if (show_hide_items.empty()) return;
    const int c = proFilter_off ? regCounter : proCounter;
    // Each object flips its own state, so objects that start in opposite states swap places.
    for (auto& o : show_hide_items)
        if (o) o->SetActive(!o->ActiveSelf());
    if ((c < 2 || alwaysHideArrows) && arrows) arrows->SetActive(false);
}

void SelectionPanel::MySelect() {
    if (actual_item_status != 0 || selectableItems.empty()) return;
    SceneController_menu* m = Menu();
    if (!m) return;
    if (GetApp().Options().debugBuild) Log::Info("sceneController.lastUsedBack = " + std::to_string(m->lastUsedBack));
    m->lastPanel = GetGameObject().name;
    m->back_array.push_back(GetGameObject().name);
    m->UpdateBackArrayDebug();
    m->lastUsedBack += 1;
    // The choice must be in the preferences before StartGame or CheckStuff runs, because both work
    // from the stored values.
    StoreShown();
    if (isVehicle) {
        if (GetApp().Options().debugBuild) Log::Info("MySelect()    PART 5    isVehicle ");
        // The coroutine is started on the menu, not on this panel, so the menu owns it.
        m->StartCoroutine(m->StartGame());
        return;
    }
    if (GetApp().Options().debugBuild) Log::Info("MySelect()    PART 5    !isVehicle ");
    const SelectionContent* item = currentSelectableItem();
    const std::string next = overrideNext ? common_next : (item ? item->nextPanel : std::string());
    if (panelManager) panelManager->BringIn(next);
    m->CheckStuff();
}

void SelectionPanel::MyMainBack() {
    SceneController_menu* m = Menu();
    if (!m) return;
    if (GetApp().Options().debugBuild) {
        Log::Info("sceneController.lastUsedBack = " + std::to_string(m->lastUsedBack));
        Log::Info("toCallBack_id = sceneController.lastUsedBack -1 ; = " + std::to_string(m->lastUsedBack - 1) +
                  "      sceneController.back_array.length = " + std::to_string(m->back_array.size()));
    }
    bool removed = false;
    // WalkBack edits the menu's back list as well as returning the target, so it must be called
    // once per step back.
    name_str = m->WalkBack(GetGameObject().name, toCallBack_id, removed);
    if (panelManager) panelManager->BringInBack(name_str);
}

float SelectionPanel::Scroll(UIScrollList* scrollList, int dest) {
    scrollPos = ScrollFraction(scrollList, dest);
    return scrollPos;
}

}  // namespace pw
