// SettingsVehicleController: the vehicle options panel: the plane's on/off options (each a name,
// a wrapped description, an "ON"/"OFF" status, a preference key and the name of the plane's bool
// setter, sent by name to the plane's object). The App's single instance (Instance).
//
// Guarantees: inert until start0; its set-up runs once per scene start and again at a fast
// restart, waits for the plane's v_setup_ready, then hides the panel; its light set-up runs each
// time the panel is shown. Stored options reach the plane only once the player has toggled an
// option (v_name + "_hasVehicleSetup1"); the first toggle stores every option's state, so the
// others keep the plane's defaults on later runs. RestoreDefaults turns every option on, shows and
// stores it. A setter nobody answers is ignored; an option id outside the list is ignored. A scene
// flying no plane leaves the panel unfilled.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/flight/vehicle_options_panel.h"

namespace pw {

class HeliController2;
class IHudScene;
class PlaneController;
class TextMesh;

class SettingsVehicleController final : public VehicleOptionsPanel {
public:
    struct VehicleSettingArea {
        std::string name;
        std::string description;
        int desc_line_length = 30;
        Ref<TextMesh> name_disp, content_disp, status_display;
        std::string function_to_call;  // the plane's bool setter
        bool on = false;
        std::string save_name;         // built at set-up
        Ref<GameObject> obj;           // not consulted
        static void Reflect(TypeBuilder<VehicleSettingArea>& t);
    };

    // ---- scene data and references ----
    Ref<HeliController2> heliController;  // not used
    Ref<PlaneController> planeController;
    Ref<GameObject> controlled_obj;
    Ref<Component> sceneController;
    bool cantSetup = false;
    int v_type = 1;
    std::string v_name;
    std::vector<VehicleSettingArea> setting;
    bool ready = false;
    Ref<TextMesh> message_displayer;
    int message_line_length = 30;
    std::string no_setup_available_message;
    bool main_setup_done = false;
    int hasSaved = 0;  // not used by this panel

    static void Reflect(TypeBuilder<SettingsVehicleController>& t);
    static SettingsVehicleController* Instance();

    void Awake() override;
    void Start() override;
    void OnEnable() override;

    void FastRestart();
    void SetupField(int id, bool stat) override;
    void SetControlledObj(GameObject* obj) override { controlled_obj = obj; }
    void SettingButtonPressed(int id);
    void RestoreDefaults();
    void SliderSaveNameSetup();
    Routine FirstSetup();
    Routine Setup();
    Routine LigthSetup();
    void PlaneValueSetup() {}

    std::string SetupFlagKey() const { return v_name + "_hasVehicleSetup1"; }

private:
    IHudScene* Hub() const;
    void ShowStatus(VehicleSettingArea& s);
    void Send(const VehicleSettingArea& s);
    void StoreAll();
};

}  // namespace pw
