// SettingsAdvancedController: the helicopter advanced setup panel: four sliders (0 pitch/turn
// stabiliser, 1 forward rotor torque multiplier, 2 maximum tail rotor force, 3 sideways rotor
// torque multiplier) that set the helicopter's parameter to min + maxVar x level within the range
// its record declares, stored per helicopter (heliName + "_" + area name) and applied every frame
// while the panel is active.
//
// Guarantees: inert until start0. Only the areas whose record is offered are shown and applied,
// so a parameter not offered keeps its authored value. On a helicopter's first flight the sliders
// keep their scene levels, which are stored under the helicopter's keys before the helicopter is
// marked prepared (heliName + "_hasAdvSetup1"); later flights load them, and an absent level key
// keeps the slider's level. A helicopter made again (a fast restart) takes the levels while the
// panel is active. A helicopter that cannot be set up, or none, shows the no-setup message
// and is never changed. An area list shorter than four applies what it has.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class HeliController2;
class IHudScene;
class PlaneController;
class TextMesh;
class generic_slider;

class SettingsAdvancedController final : public Behaviour {
public:
    struct SettingArea {
        std::string name;
        Ref<TextMesh> level_display;  // not consulted
        Ref<generic_slider> slider;
        Ref<GameObject> obj;          // the area's root
        static void Reflect(TypeBuilder<SettingArea>& t);
    };

    // ---- scene data and references ----
    Ref<HeliController2> heliController;
    Ref<PlaneController> planeController;
    Ref<Component> sceneController;
    bool cantSetup = false;
    int v_type = 1;
    std::string v_name;
    std::vector<SettingArea> setting;
    bool ready = false;
    Ref<TextMesh> message_displayer;
    int message_line_length = 30;
    std::string no_setup_available_message;
    bool main_setup_done = false;
    int hasSaved = 0;

    static void Reflect(TypeBuilder<SettingsAdvancedController>& t);

    void Start() override;
    void OnEnable() override;
    void Update() override;

    Routine FirstSetup();
    Routine Setup();
    Routine LigthSetup();
    void HeliValueSetup();
    void SliderSaveNameSetup();
    void SetHeliValues();
    void HeliValueDefault();
    void RestoreDefaults() {}
    void PlaneValueSetup() {}

    std::string PreparedKey() const { return v_name + "_hasAdvSetup1"; }

private:
    IHudScene* Hub() const;
    void ShowMessage();
    void NameSlider(SettingArea& a);
    void StoreLevels();
};

}  // namespace pw
