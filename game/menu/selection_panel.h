// SelectionPanel: a carousel panel of the menu (scenario, mode or vehicle): it shows one item of
// its list (title, wrapped description, a 3D preview, "SELECT" or "LOCKED"), steps with its
// arrows, stores the item shown at once under its key (the item's real_id with requires_realId,
// else its position; with the item's main mode id under key + "main_game_mode_id"), and on SELECT
// appends itself to the menu's back list and brings in the next panel, or on the vehicle panel
// starts the game. Each time it comes in it restores the stored choice 0.1 s later; the vehicle
// panel orders the full vehicle list by real_id and can filter pro and normal vehicles.
//
// An empty list shows nothing (preview and texts cleared), stores nothing and starts nothing.
// Real ids of the full vehicle list that are not 0..n-1 each once keep the catalogue order (error
// line). The back walk falls back to "MainPanel" outside the back list.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/menu/display_panel.h"
#include "game/shell/selection_content.h"

namespace pw {

class SceneController_menu;
class TextMesh;
class UIPanelManager;
class UIScrollList;

class SelectionPanel final : public Behaviour {
public:
    // ---- scene data ----
    DisplayPanel displayPanel;
    bool isScenario = false;
    bool isGameMode = false;
    bool requires_realId = false;
    bool isVehicle = false;
    bool hasProFilter = false;
    bool overrideNext = false;
    bool move_camera = false;
    std::string common_next;
    int move_camera_id = 0;
    Ref<TextMesh> title_display, content_display, load_text, select_button_text;
    int content_line_length = 40;
    Ref<UIScrollList> screenshot_displayer;
    Ref<Transform> vehicle_display_pos;
    Ref<GameObject> lock_sprite;
    Ref<GameObject> arrows;
    Ref<GameObject> multiplayer_selector;
    std::string save_name;
    std::vector<Ref<GameObject>> show_hide_items;
    Ref<TextMesh> proFilter_display;
    std::string proFilter_on_text = "PRO", proFilter_off_text = "EASY";
    Ref<UIPanelManager> panelManager;

    // ---- run-time ----
    std::vector<SelectionContent> selectableItems;
    std::string main_gameMode_save_name;
    int actual_item_status = 0;
    int actual_id = 0;
    Ref<SceneController_menu> sceneController;
    bool disable_back_button = false;
    bool alwaysHideArrows = false;
    int proCounter = 0, regCounter = 0;
    bool proFilter_off = false;
    int load_norm = 0;
    int proCount = 0, regCount = 0;
    Ref<GameObject> actual_vehicle;
    int toCallBack_id = 0;
    std::string name_str, name_str2;
    float scrollPos = 0;
    int real_gameMode = 0;
    bool proFilter = false;

    static void Reflect(TypeBuilder<SelectionPanel>& t);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    const SelectionContent* currentSelectableItem() const;
    int GetLastId() const { return 0; }
    void DisplayItem(int id);
    void UpdatePanel();
    void MyNext();
    void MyBack();
    void MySelect();
    void MyMainBack();
    void ShowHide();
    void ProFilterSetup();
    void ProFilterOn();
    void ProFilterOff();
    void ProFilterButtonPress();
    void CheckLock(int id);
    float Scroll(UIScrollList* scrollList, int dest);
    Routine Setup();
    Routine SetupOrder();
    Routine OnEnableSetup();
    Routine CameraSetup();

private:
    Routine StartCR();
    void Step(int dir);
    bool Hidden(const SelectionContent& c) const { return proFilter ? !c.isPro : c.isPro; }
    void StoreShown();
    SceneController_menu* Menu();
};

// The part of the scroll list's length that `dest` lies at: dest / max(1, entries - 1), in 0..1.
float ScrollFraction(UIScrollList* scrollList, int dest);

}  // namespace pw
