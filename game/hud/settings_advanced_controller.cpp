/*
 * Copies slider levels into a helicopter's flight parameters each frame and keeps those levels in
 * the preference store per helicopter. Start runs FirstSetup, which waits for the scene hub and
 * then runs Setup to find the vehicle; each enabling starts LigthSetup, which waits for
 * main_setup_done before it fills the panel. Update applies levels only while ready is up. Keys
 * are built from v_name, so the helicopter's name must be taken before a slider is named, stored
 * or loaded.
 */
#include "game/hud/settings_advanced_controller.h"

#include "engine/core/app.h"
#include "engine/render/text_mesh.h"
#include "game/common/my_set_active_recursively.h"
#include "game/common/scene_hub.h"
#include "game/common/text_handler.h"
#include "game/flight/heli_controller2.h"
#include "game/flight/plane_controller.h"
#include "game/hud/generic_slider.h"
#include "game/hud/hud_scene.h"

namespace pw {

void SettingsAdvancedController::SettingArea::Reflect(TypeBuilder<SettingArea>& t) {
    PW_FIELD(t, name);
    PW_FIELD(t, level_display);
    PW_FIELD(t, slider);
    PW_FIELD(t, obj);
}

void SettingsAdvancedController::Reflect(TypeBuilder<SettingsAdvancedController>& t) {
    PW_FIELD(t, setting);
    PW_FIELD(t, message_displayer);
    PW_FIELD(t, message_line_length);
    PW_FIELD(t, no_setup_available_message);
    PW_MESSAGE(t, HeliValueDefault);
    PW_MESSAGE(t, RestoreDefaults);
}

namespace {
// The helicopter's parameter records and values, by area.
HeliController2::minMax* Record(HeliController2& h, size_t area) {
    // The case numbers are positions in the scene's setting list and must stay the same as in
    // Parameter. Callers stop at index 3 and dereference the result unchecked, so a fifth area
    // needs a case in both functions and a higher loop limit.
    switch (area) {
        case 0: return &h.pitchTurnStabylizer_settings;
        case 1: return &h.forward_Rotor_Torque_Multiplier_settings;
        case 2: return &h.max_tail_Rotor_Force_settings;
        case 3: return &h.sideways_Rotor_Torque_Multiplier_settings;
        default: return nullptr;
    }
}
float* Parameter(HeliController2& h, size_t area) {
    switch (area) {
        case 0: return &h.pitchTurnStabylizer;
        case 1: return &h.forward_Rotor_Torque_Multiplier;
        case 2: return &h.max_tail_Rotor_Force;
        case 3: return &h.sideways_Rotor_Torque_Multiplier;
        default: return nullptr;
    }
}
}  // namespace

// The hub is held as a plain Component, so the cast yields null both when none was found and when
// the component does not implement IHudScene.
IHudScene* SettingsAdvancedController::Hub() const { return dynamic_cast<IHudScene*>(sceneController.Get()); }

void SettingsAdvancedController::Start() { StartCoroutine(FirstSetup()); }

void SettingsAdvancedController::OnEnable() { StartCoroutine(LigthSetup()); }

Routine SettingsAdvancedController::FirstSetup() {
    // The lookup runs once; the loop below then asks the same component every frame whether start0
    // has passed.
    sceneController = FindSceneHubComponent<IHudScene>(GetApp());
    while (!Hub() || !Hub()->Start0()) co_await NextFrame();
    co_await Setup();
}

Routine SettingsAdvancedController::Setup() {
    App& app = GetApp();
    // Holds Update back while the vehicle kind and the helicopter are being worked out.
    ready = false;
    if (IHudScene* hub = Hub()) v_type = hub->VehicleType();
    if (message_displayer) MySetActiveRecursively(&message_displayer->GetGameObject(), false);
    if (v_type == 1) {
        planeController = PlaneController::Instance();
    } else if (v_type == 2) {
        heliController = app.FindObjectOfType<HeliController2>();
        // With no helicopter, or one that refuses set-up, cantSetup makes LigthSetup show the
        // message and Update do nothing.
        if (heliController && heliController->canSetup) HeliValueSetup();
        else cantSetup = true;
    }
    co_await NextFrame();
    // Releases the LigthSetup that has been waiting since the panel was enabled; it must follow
    // the choice of v_type and cantSetup, which that routine reads.
    main_setup_done = true;
    ready = true;
}

void SettingsAdvancedController::ShowMessage() {
    if (!message_displayer) return;
    MySetActiveRecursively(&message_displayer->GetGameObject(), true);
    // A line length of 0 or less means no wrapping.
    message_displayer->text = message_line_length >= 1 ? TextHandler::Wrap(no_setup_available_message, message_line_length, 0)
                                                       : no_setup_available_message;
}

Routine SettingsAdvancedController::LigthSetup() {
    while (!main_setup_done) co_await NextFrame();
    // Everything is hidden first, because HeliValueSetup decides visibility for the first four
    // areas only; further entries stay hidden.
    for (auto& a : setting) MySetActiveRecursively(a.obj.Get(), false);
    ready = false;
    if (cantSetup) {
        ShowMessage();
    } else {
        if (message_displayer) MySetActiveRecursively(&message_displayer->GetGameObject(), false);
        // Runs again at each showing, so the name, the keys and the offered areas follow the
        // helicopter held now.
        if (v_type == 2) HeliValueSetup();
        SliderSaveNameSetup();
    }
    ready = true;
}

void SettingsAdvancedController::NameSlider(SettingArea& a) {
    if (!a.slider) return;
    a.slider->overrideSaveName = true;
    // For a helicopter "H1" and an area "Pitch" the key is "H1_Pitch". Changing either name
    // orphans the levels already stored.
    a.slider->slider_save_name = v_name + "_" + a.name;
}

// Writes under whatever key each slider holds, so NameSlider must have run on all areas first.
void SettingsAdvancedController::StoreLevels() {
    PreferenceStore& prefs = GetApp().Prefs();
    for (auto& a : setting)
        if (a.slider) prefs.SetFloat(a.slider->slider_save_name, a.slider->actual_level);
}

void SettingsAdvancedController::HeliValueSetup() {
    HeliController2* heli = heliController.Get();
    if (!heli) return;
    PreferenceStore& prefs = GetApp().Prefs();
    // PreparedKey reads v_name, so this assignment has to come before the flag is looked up.
    v_name = heli->heliName;
    hasSaved = prefs.GetInt(PreparedKey());
    // A parameter the helicopter does not offer keeps its area hidden, and so never applied.
    for (size_t i = 0; i < setting.size() && i < 4; ++i) MySetActiveRecursively(setting[i].obj.Get(), Record(*heli, i)->active);
    for (auto& a : setting) {
        NameSlider(a);
        // The slider must carry its new key before it loads, or it would read another helicopter's
        // level.
        if (hasSaved > 0 && a.slider) a.slider->OverridedSaveNameLoad();
    }
    if (hasSaved == 0) {
        // The levels go under this helicopter's keys before it counts as prepared, so the next
        // flight loads what this one flew.
        StoreLevels();
        prefs.SetInt(PreparedKey(), 1);
    }
}

void SettingsAdvancedController::SliderSaveNameSetup() {
    PreferenceStore& prefs = GetApp().Prefs();
    for (auto& a : setting) NameSlider(a);
    // After HeliValueSetup has prepared the helicopter the flag is already 1, so this branch is
    // passed over and the levels are loaded from their keys.
    if (prefs.GetInt(PreparedKey()) <= 0) {
        StoreLevels();
        prefs.SetInt(PreparedKey(), 1);
        return;
    }
    for (auto& a : setting)
        if (a.slider) a.slider->OverridedSaveNameLoad();
}

void SettingsAdvancedController::Update() {
    if (!ready || cantSetup || v_type != 2) return;
    // A fast restart replaces the helicopter: the levels go on to the new one.
    if (!heliController) heliController = GetApp().FindObjectOfType<HeliController2>();
    SetHeliValues();
}

void SettingsAdvancedController::SetHeliValues() {
    HeliController2* heli = heliController.Get();
    // Checked again here because Update can pick up a new helicopter without going through Setup.
    if (!heli || !heli->canSetup) return;
    for (size_t i = 0; i < setting.size() && i < 4; ++i) {
        const SettingArea& a = setting[i];
        // Visibility doubles as the permission to apply: an area hidden for a parameter not
        // offered is skipped.
        if (!a.obj || !a.obj->ActiveInHierarchy() || !a.slider) continue;
        // maxVar is the span above min, not the upper limit: with min 2, maxVar 6 and level 0.5
        // the parameter becomes 5, and level 1 gives 8.
        const HeliController2::minMax* r = Record(*heli, i);
        *Parameter(*heli, i) = r->min + r->maxVar * a.slider->actual_level;
    }
}

// Moves only the sliders of offered parameters; the helicopter itself changes when SetHeliValues
// next reads their levels.
void SettingsAdvancedController::HeliValueDefault() {
    HeliController2* heli = heliController.Get();
    if (!heli) return;
    for (size_t i = 0; i < setting.size() && i < 4; ++i)
        if (Record(*heli, i)->active && setting[i].slider) setting[i].slider->SetSliderPos(Record(*heli, i)->default_norm);
}

}  // namespace pw
