/*
 * Keeps a plane's on/off options in step between the panel, the preference store and the plane.
 * Start leads through FirstSetup to Setup, which waits for the plane, sends it the stored options
 * and hides the panel; each showing starts LigthSetup, which waits for main_setup_done and fills
 * in the texts. A toggle flips the state, stores it and sends it by message name to
 * controlled_obj. Stored states count only while the flag under SetupFlagKey is above 0, so that
 * flag must not be raised before all options are stored.
 */
#include "game/hud/settings_vehicle_controller.h"

#include "engine/core/app.h"
#include "engine/render/text_mesh.h"
#include "game/common/my_set_active_recursively.h"
#include "game/common/scene_hub.h"
#include "game/common/text_handler.h"
#include "game/flight/plane_controller.h"
#include "game/hud/hud_scene.h"

namespace pw {

void SettingsVehicleController::VehicleSettingArea::Reflect(TypeBuilder<VehicleSettingArea>& t) {
    PW_FIELD(t, name);
    PW_FIELD(t, description);
    PW_FIELD(t, desc_line_length);
    PW_FIELD(t, name_disp);
    PW_FIELD(t, content_disp);
    PW_FIELD(t, status_display);
    PW_FIELD(t, function_to_call);
    PW_FIELD(t, on);
    PW_FIELD(t, obj);
}

void SettingsVehicleController::Reflect(TypeBuilder<SettingsVehicleController>& t) {
    // cantSetup and v_name are registered because nothing in this class works them out.
    PW_FIELD(t, cantSetup);
    PW_FIELD(t, v_name);
    PW_FIELD(t, setting);
    PW_FIELD(t, message_displayer);
    PW_FIELD(t, message_line_length);
    PW_FIELD(t, no_setup_available_message);
    PW_MESSAGE(t, SettingButtonPressed);
    PW_MESSAGE(t, RestoreDefaults);
}

SettingsVehicleController* SettingsVehicleController::Instance() {
    App* app = App::Current();
    return app ? app->Instances().Get<SettingsVehicleController>().Get() : nullptr;
}

namespace {
void SetText(TextMesh* t, const std::string& s) {
    if (t) t->text = s;
}
void ShowText(TextMesh* t, bool on) {
    if (t) MySetActiveRecursively(&t->GetGameObject(), on);
}
std::string Wrapped(const std::string& text, int lineLength) {
    return lineLength >= 1 ? TextHandler::Wrap(text, lineLength, 0) : text;
}
}  // namespace

void SettingsVehicleController::Awake() {
    App& app = GetApp();
    app.Instances().Set(this);
    // Registered a second time under the base type, so code that knows only VehicleOptionsPanel
    // can find the panel.
    app.Instances().Set<VehicleOptionsPanel>(this);
}

void SettingsVehicleController::Start() { StartCoroutine(FirstSetup()); }

void SettingsVehicleController::OnEnable() { StartCoroutine(LigthSetup()); }

IHudScene* SettingsVehicleController::Hub() const { return dynamic_cast<IHudScene*>(sceneController.Get()); }

Routine SettingsVehicleController::FirstSetup() {
    sceneController = FindSceneHubComponent<IHudScene>(GetApp());
    while (!Hub() || !Hub()->Start0()) co_await NextFrame();
    co_await Setup();
}

Routine SettingsVehicleController::Setup() {
    Log::Info("SettingVehicleController      Setup()");
    ready = false;
    // FastRestart starts Setup directly, without FirstSetup, so the hub may still have to be found
    // here.
    if (!sceneController) sceneController = FindSceneHubComponent<IHudScene>(GetApp());
    if (IHudScene* hub = Hub()) v_type = hub->VehicleType();
    ShowText(message_displayer.Get(), false);
    // Leaves main_setup_done down, so without a plane LigthSetup goes on waiting and fills
    // nothing.
    if (v_type != 1) co_return;
    // Made again at a fast restart: the panel follows the plane that flies now.
    auto takePlane = [this] {
        planeController = PlaneController::Instance();
        if (planeController) controlled_obj = &planeController->GetGameObject();
    };
    takePlane();
    // The plane is fetched again after each frame, so one replaced during the wait is not waited
    // for in vain.
    while (!planeController || !planeController->v_setup_ready) {
        co_await NextFrame();
        takePlane();
    }
    SliderSaveNameSetup();
    main_setup_done = true;
    ready = true;
    // Hiding comes last: the options have been sent and main_setup_done is up for the LigthSetup
    // that the next showing starts.
    GetGameObject().SetActive(false);
}

Routine SettingsVehicleController::LigthSetup() {
    while (!main_setup_done) co_await NextFrame();
    // An object already given through SetControlledObj is kept as the target.
    if (!planeController && !controlled_obj) {
        planeController = PlaneController::Instance();
        if (planeController) controlled_obj = &planeController->GetGameObject();
    }
    while (!planeController || !planeController->v_setup_ready) {
        if (!planeController) planeController = PlaneController::Instance();
        co_await NextFrame();
    }
    // Done before cantSetup is looked at, so stored options reach the plane even when the panel
    // shows only its message.
    SliderSaveNameSetup();
    ready = false;
    if (cantSetup) {
        ShowText(message_displayer.Get(), true);
        SetText(message_displayer.Get(), Wrapped(no_setup_available_message, message_line_length));
    } else {
        ShowText(message_displayer.Get(), false);
        SliderSaveNameSetup();
    }
    for (auto& s : setting) {
        SetText(s.content_disp.Get(), Wrapped(s.description, s.desc_line_length));
        SetText(s.name_disp.Get(), s.name);
    }
    ready = true;
}

void SettingsVehicleController::FastRestart() {
    // The panel is normally hidden by now and must be active for its routine to run; Setup hides
    // it again when it finishes.
    MySetActiveRecursively(&GetGameObject(), true);
    StartCoroutine(Setup());
    Log::Info("SettingVehicleController    >>>>>>>>>>>>     FastRestart()   <<<<<<<<<<<<< ");
}

void SettingsVehicleController::ShowStatus(VehicleSettingArea& s) { SetText(s.status_display.Get(), s.on ? "ON" : "OFF"); }

void SettingsVehicleController::Send(const VehicleSettingArea& s) {
    // An option without a setter name is only shown and stored.
    if (controlled_obj && !s.function_to_call.empty())
        controlled_obj->SendMessage(MessageId(std::string_view(s.function_to_call)), s.on);
}

void SettingsVehicleController::SliderSaveNameSetup() {
    PreferenceStore& prefs = GetApp().Prefs();
    for (auto& s : setting) {
        // For v_name "P1" and an option "Gear" the key is "P1_Gear".
        s.save_name = v_name + "_" + s.name;
        if (prefs.GetInt(SetupFlagKey()) > 0) {
            // A missing key reads as 0 and so as off, which is why StoreAll writes all keys before
            // it raises the flag. With the flag down, the states are left alone and nothing is
            // sent.
            s.on = prefs.GetInt(s.save_name) > 0;
            ShowStatus(s);
            Send(s);
        }
    }
}

// Changes only what the panel holds and shows: nothing is stored or sent. A state set here is what
// the first toggle stores for an option the player did not touch.
void SettingsVehicleController::SetupField(int id, bool stat) {
    if (id < 0 || id >= int(setting.size())) return;
    setting[size_t(id)].on = stat;
    ShowStatus(setting[size_t(id)]);
}

void SettingsVehicleController::StoreAll() {
    PreferenceStore& prefs = GetApp().Prefs();
    for (auto& s : setting) {
        s.save_name = v_name + "_" + s.name;
        prefs.SetInt(s.save_name, s.on ? 1 : 0);
    }
    // Raised after the loop, when each option has its key.
    prefs.SetInt(SetupFlagKey(), 1);
}

void SettingsVehicleController::SettingButtonPressed(int id) {
    if (id < 0 || id >= int(setting.size())) return;
    PreferenceStore& prefs = GetApp().Prefs();
    // Once the flag is up every option is read back from its key: the first toggle stores all of
    // them, so the untouched ones keep the plane's own states.
    bool first = prefs.GetInt(SetupFlagKey()) <= 0;
    VehicleSettingArea& s = setting[size_t(id)];
    s.on = !s.on;
    ShowStatus(s);
    // The pressed option has already been flipped, so StoreAll writes its new state along with the
    // others' unchanged ones.
    if (first) StoreAll();
    s.save_name = v_name + "_" + s.name;
    // On later toggles this is the only option key written.
    prefs.SetInt(s.save_name, s.on ? 1 : 0);
    Send(s);
    prefs.SetInt(SetupFlagKey(), 1);
}

void SettingsVehicleController::RestoreDefaults() {
    if (v_type != 1) return;
    for (auto& s : setting) {
        s.on = true;
        ShowStatus(s);
        Send(s);
    }
    // Also raises the flag, so later set-ups send these states to the plane again.
    StoreAll();
}

}  // namespace pw
