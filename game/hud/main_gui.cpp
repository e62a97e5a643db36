/*
 * Runs the heads-up display from three directions: LateUpdate reads the scene hub each frame, game
 * code calls the setup and update operations, and coroutines handle start-up, the red warning and
 * leaving the scene. Awake puts the parts into their initial visibility, and LateUpdate does
 * nothing until StartCR has seen start1 and set started. A clock needs its Setup call to pick a
 * text before it can display anything, though it counts without one. Retry and LoadMenu share
 * leaving_ and restarting_, which keep two ways out from overlapping.
 */
#include "game/hud/main_gui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/app.h"
#include "engine/input/input.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/text_mesh.h"
#include "game/common/my_set_active_recursively.h"
#include "game/common/scene_hub.h"
#include "game/common/vr_helper.h"
#include "game/controls/fire_button.h"
#include "game/controls/input_controller.h"
#include "game/controls/plus_minus_controller.h"
#include "game/flight/airstrip_manager.h"
#include "game/hud/arrow_controller.h"
#include "game/hud/black_panel.h"
#include "game/hud/game_end_window.h"
#include "game/hud/gui_controller.h"
#include "game/hud/info_window.h"
#include "game/hud/my_compass.h"
#include "game/hud/round_indicator.h"
#include "game/hud/in_game_info_window.h"
#include "game/hud/hud_scene.h"
#include "game/hud/on_screen_message_controller.h"
#include "game/services/analytics_controller.h"
#include "game/shell/persistance_controller.h"

namespace pw {

void MainGui::DamageBar::Reflect(TypeBuilder<DamageBar>& t) {
    PW_FIELD(t, obj);
    PW_FIELD(t, bone);
    PW_FIELD(t, max_pos);
    PW_FIELD(t, green_mat);
    PW_FIELD(t, red_mat);
    PW_FIELD(t, bar_renderer);
}
void MainGui::OnScreenMessage::Reflect(TypeBuilder<OnScreenMessage>& t) {
    PW_FIELD(t, contr);
    PW_FIELD(t, obj);
    PW_FIELD(t, textMesh);
}
void MainGui::Timer::Reflect(TypeBuilder<Timer>& t) { PW_FIELD(t, text_disp); }
void MainGui::CountdownTimer::Reflect(TypeBuilder<CountdownTimer>& t) { PW_FIELD(t, text_disp); }
void MainGui::InfoPanelPos::Reflect(TypeBuilder<InfoPanelPos>& t) { PW_FIELD(t, infoPanel_pos); }
void MainGui::InfoPanel::Reflect(TypeBuilder<InfoPanel>& t) {
    PW_FIELD(t, text_line_1);
    PW_FIELD(t, text_line_2);
}

void MainGui::RoundIndicatorMain::Reflect(TypeBuilder<RoundIndicatorMain>& t) {
    PW_FIELD(t, on);
    PW_FIELD(t, indicator_type);
    PW_FIELD(t, indicatorController);
}

void MainGui::PlusMinusInterface::Reflect(TypeBuilder<PlusMinusInterface>& t) {
    PW_FIELD(t, name);
    PW_FIELD(t, off);
    PW_FIELD(t, id);
    PW_FIELD(t, connected_controllers);
}

void MainGui::Reflect(TypeBuilder<MainGui>& t) {
    PW_FIELD(t, infoPanelController);
    PW_FIELD(t, scorePanelController);
    PW_FIELD(t, infoPanel);
    PW_FIELD(t, infoPanel_pos);
    PW_FIELD(t, blackPanelController);
    PW_FIELD(t, loadingPanel);
    PW_FIELD(t, onScreenMessages);
    PW_FIELD(t, onScreenMsg_life);
    PW_FIELD(t, onScreenMessagesRed);
    PW_FIELD(t, gameEnd_window);
    PW_FIELD(t, infoWindow);
    PW_FIELD(t, inGameInfo);
    PW_FIELD(t, damage_bar);
    PW_FIELD(t, damage_bar_obj);
    PW_FIELD(t, pause_button);
    PW_FIELD(t, camera_button);
    PW_FIELD(t, scorePanel_obj);
    PW_FIELD(t, fire_buttons);
    PW_FIELD(t, autoFire_buttons);
    PW_FIELD(t, pro_inverted_buttons);
    PW_FIELD(t, magnet_buttons);
    PW_FIELD(t, left_stick);
    PW_FIELD(t, right_stick);
    PW_FIELD(t, plusMinusControllers);
    PW_FIELD(t, plusMinusInterfaces);
    PW_FIELD(t, plusMinusInterface_name_disp);
    PW_FIELD(t, compass);
    PW_FIELD(t, compassController);
    PW_FIELD(t, compass_display);
    PW_FIELD(t, round_indicator);
    PW_FIELD(t, gameTime);
    PW_FIELD(t, countdownTimer);
    PW_MESSAGE(t, Retry);
    PW_MESSAGE(t, LoadMenu);
    PW_MESSAGE(t, ChangePlusMinusInterface);
    PW_MESSAGE(t, ChangeTakeOffPos);
}

// Null when no App is current or no MainGui is registered, so callers have to check the result.
// Registration happens in Awake.
MainGui* MainGui::Instance() {
    App* app = App::Current();
    return app ? app->Instances().Get<MainGui>().Get() : nullptr;
}

namespace {
float GameClock(App& app) { return float(app.GetTime().time); }
void SetText(TextMesh* t, const std::string& s) {
    if (t) t->text = s;
}
// An index past the end gives null, which SetText and Show both accept, so a panel line with fewer
// than three texts needs no checks at the call sites.
TextMesh* At(const std::vector<Ref<TextMesh>>& list, size_t i) { return i < list.size() ? list[i].Get() : nullptr; }
// Compares the object's own active flag first, so a line refreshed often does not walk its whole
// subtree each time. Children switched separately are left alone when the parent already has the
// wanted state.
void Show(TextMesh* t, bool on) {
    if (t && t->GetGameObject().ActiveSelf() != on) MySetActiveRecursively(&t->GetGameObject(), on);
}
void ShowAll(const std::vector<Ref<GameObject>>& list, bool on) {
    for (const auto& o : list) MySetActiveRecursively(o.Get(), on);
}
void SetLocalY(GameObject* obj, float y) {
    if (!obj) return;
    Vector3 p = obj->GetTransform().LocalPosition();
    p.y = y;
    obj->GetTransform().SetLocalPosition(p);
}
}  // namespace

void MainGui::Awake() {
    App& app = GetApp();
    app.Instances().Set(this);
    // A stick assigned in the scene data wins; the search by name is only the fallback, and the
    // reference stays empty if that finds nothing.
    if (!left_stick)
        if (GameObject* s = app.Find("LeftStick")) left_stick = &s->GetTransform();
    if (!right_stick)
        if (GameObject* s = app.Find("RightStick")) right_stick = &s->GetTransform();
    ShowAll(fire_buttons, false);
    for (auto& m : magnet_buttons)
        if (m) MySetActiveRecursively(&m->GetGameObject(), false);
    ShowAll(autoFire_buttons, false);
    ShowAll(pro_inverted_buttons, false);
    if (damage_bar) MySetActiveRecursively(damage_bar_obj.obj.Get(), true);
    else if (damage_bar_obj.obj) MySetActiveRecursively(damage_bar_obj.obj.Get(), false);
    if (!compass && compass_display) MySetActiveRecursively(compass_display.Get(), false);
    if (infoWindow) MySetActiveRecursively(&infoWindow->GetGameObject(), false);
    if (inGameInfo) MySetActiveRecursively(&inGameInfo->GetGameObject(), false);
    for (size_t i = 0; i < onScreenMessages.size(); ++i)
        if (auto* c = onScreenMessages[i].contr.Get()) {
            // The id is the slot's index in onScreenMessages, the same number FreeMessageSlot
            // expects back, so the list must not be reordered after this.
            c->id = int(i);
            c->mainGui = this;
        }
    if (round_indicator.on && round_indicator.indicatorController)
        round_indicator.indicatorController->Setup(round_indicator.indicator_type);
}

void MainGui::Start() { StartCoroutine(StartCR()); }

IHudScene* MainGui::Hub() const { return hub_.Get(GetApp()); }

GuiController* MainGui::Gui() const { return GetApp().Instances().Get<GuiController>().Get(); }

// Start-up has two gates: start0 takes the loading panel away, start1 lets LateUpdate begin. The
// hub is looked up again on each pass because it may not exist yet when this HUD starts.
Routine MainGui::StartCR() {
    while (!Hub() || !Hub()->Start0()) co_await NextFrame();
    if (loadingPanel) MySetActiveRecursively(&loadingPanel->GetGameObject(), false);
    while (!Hub() || !Hub()->Start1()) co_await NextFrame();
    started = true;
}

void MainGui::LateUpdate() {
    if (!started) return;
    if (auto input = GetApp().Instances().Get<InputController>())
        if (IGamepadControl* pad = input->Gamepad(); pad && pad->RunwayOpsButton()) ChangeTakeOffPos();
    if (compass && compassController) compassController->MyUpdate();
    const bool gauge = round_indicator.on && round_indicator.indicatorController;
    // The hub is asked once for the gauge and the damage bar, and only when one of them is driven.
    IHudScene* hub = gauge || damage_bar ? Hub() : nullptr;
    // An indicator type other than 0 or 1 leaves the gauge at its last reading.
    if (gauge && hub) {
        if (round_indicator.indicator_type == 1) round_indicator.indicatorController->MyUpdate(hub->BatteryNormalized());
        else if (round_indicator.indicator_type == 0) round_indicator.indicatorController->MyUpdate(hub->RadioSignal());
    }
    // This overwrites a value set through UpdateDamage earlier in the frame, so with damage_bar on
    // the hub's player life decides what is seen.
    if (damage_bar && hub) UpdateDamage(hub->PlayerLife(), hub->PlayerMaxLife());
    if (timer_active) AdvanceGameTimer();
    if (countdownTimer_active) AdvanceCountdown();
    if (arrow_active)
        if (ArrowController* arrow = ArrowController::Instance()) arrow->MyUpdate();
    // Most frames no key went down: the pause state, the VR switch and the look-up of the key's
    // name wait for one (the switch answers off, and the camera rig asks it every frame).
    if (!Input::AnyKeyDown()) return;
    GuiController* gui = Gui();
    bool paused = gui && gui->gamePaused;
    if (!paused && !VRHelper::IsVR() && Input::GetKeyDown("escape")) LoadMenu();
}

// ---- panels ----

void MainGui::SetupInfoPanel(int device, int type_) {
    // The type is remembered even if the checks below find no height for it; in that case the
    // panel stays where it is.
    infoPanel_type = type_;
    if (device < 0 || device >= int(infoPanel_pos.size())) return;
    const auto& heights = infoPanel_pos[size_t(device)].infoPanel_pos;
    if (type_ < 0 || type_ >= int(heights.size())) return;
    SetLocalY(infoPanel.Get(), heights[size_t(type_)]);
}

void MainGui::SetupScorePanel() {
    MySetActiveRecursively(scorePanel_obj.Get(), true);
    // Both buttons move to fixed local heights along with the panel. ScorePanelOff hides the panel
    // but leaves the buttons at these heights.
    SetLocalY(pause_button.Get(), -0.32f);
    SetLocalY(camera_button.Get(), -0.33f);
}

void MainGui::SetupArrow() {
    if (ArrowController* arrow = ArrowController::Instance()) MySetActiveRecursively(&arrow->GetGameObject(), true);
    // Set even when no arrow exists yet: LateUpdate looks the arrow up every frame and drives one
    // that registers later. Showing its object, however, happens only in the line above.
    arrow_active = true;
}

void MainGui::ScorePanelOff() { MySetActiveRecursively(scorePanel_obj.Get(), false); }

void MainGui::UpdateScore(int line_n, const std::string& desc, const std::string& info) {
    if (line_n != 1 && line_n != 2) return;
    const auto& line = line_n == 1 ? scorePanelController.text_line_1 : scorePanelController.text_line_2;
    SetText(At(line, 0), desc);
    SetText(At(line, 1), info);
}

void MainGui::UpdateInfo(int line_n, const std::string& desc, const std::string& info, bool isCentered) {
    if (line_n != 1 && line_n != 2) return;
    // Label and value share the line with one centred text, and exactly one of the two layouts is
    // made visible. The centred layout takes desc alone and ignores info; the hidden texts keep
    // their old contents.
    const auto& line = line_n == 1 ? infoPanelController.text_line_1 : infoPanelController.text_line_2;
    if (!isCentered) {
        Show(At(line, 0), true);
        Show(At(line, 1), true);
        Show(At(line, 2), false);
        SetText(At(line, 0), desc);
        SetText(At(line, 1), info);
    } else {
        Show(At(line, 2), true);
        SetText(At(line, 2), desc);
        Show(At(line, 0), false);
        Show(At(line, 1), false);
    }
}

// ---- clocks ----

TextMesh* MainGui::ScoreValueText(int pos_) const {
    // Index 1 is the value text of a score line. Position 0 means the first line and anything else
    // the second, so the two Setup methods check the range before calling.
    return At(pos_ == 0 ? scorePanelController.text_line_1 : scorePanelController.text_line_2, 1);
}

void MainGui::SetupGameTimer(int pos_) {
    // The clock takes over the value text of that line, so UpdateScore on the same line would be
    // overwritten at the clock's next refresh. A position other than 0 or 1 keeps the previous
    // text.
    if (pos_ == 0 || pos_ == 1) gameTime.text_disp = ScoreValueText(pos_);
}

void MainGui::StartGameTimer() {
    // Starting again while running simply restarts the count from zero. The refresh deadline is
    // not reset, so the old text can remain for up to 0.3 s.
    gameTime.startTime = GameClock(GetApp());
    timer_active = true;
}

void MainGui::StopGameTimer() {
    timer_active = false;
    // Encodes the parts computed by the last AdvanceGameTimer, not the time of this call, so the
    // score can trail by a frame. 1 minute, 23 seconds and 4 tenths give 6000 + 2300 + 4 = 8304.
    gameTime.intTime = EncodeTime(gameTime.minutes, gameTime.seconds, gameTime.fraction);
}

void MainGui::AdvanceGameTimer() {
    float now = GameClock(GetApp());
    Timer& g = gameTime;
    // Splits the elapsed time by truncation. For 83.45 s, minutes is 1, seconds is 23 and fraction
    // is 4, because 834.5 modulo 10 is 4.5; the text reads "01 : 23 : 04".
    g.playTime = now - g.startTime;
    g.minutes = int(g.playTime / 60.0f);
    g.seconds = int(std::fmod(g.playTime, 60.0f));
    g.fraction = int(std::fmod(g.playTime * 10.0f, 10.0f));
    // Only the text is throttled to about three refreshes a second. The parts above are updated
    // every frame, so StopGameTimer does not inherit this delay.
    if (now > gameTimer_next_update_) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%02d : %02d : %02d", g.minutes, g.seconds, g.fraction);
        SetText(g.text_disp.Get(), buf);
        gameTimer_next_update_ = now + 0.3f;
    }
}

void MainGui::SetupCountdownTimer(int pos_) {
    if (pos_ == 0 || pos_ == 1) countdownTimer.text_disp = ScoreValueText(pos_);
}

void MainGui::StartCountdownTimer(float tm) {
    countdownTimer.startTime = GameClock(GetApp());
    // Storing the end rather than the remainder lets CountdownTimerAdd extend a running countdown
    // by moving endTime. time_left keeps its old value until the next AdvanceCountdown, so
    // CountdownTimerGetTimeLeft is stale until then.
    countdownTimer.endTime = countdownTimer.startTime + tm;
    countdownTimer_active = true;
}

std::string MainGui::FormatCountdown(float timeLeft) {
    // From what is left, never below 0: the time-out frame shows "0", not "-0".
    char buf[32];
    // Rounding to the nearest second means 2.6 shows "3" and 0.4 already shows "0" while the
    // countdown is still running.
    std::snprintf(buf, sizeof buf, "%.0f", double(std::max(timeLeft, 0.0f)));
    return buf;
}

void MainGui::AdvanceCountdown() {
    CountdownTimer& c = countdownTimer;
    c.time_left = c.endTime - GameClock(GetApp());
    SetText(c.text_disp.Get(), FormatCountdown(c.time_left));
    if (c.time_left <= 0) {
        // Cleared before the message goes out, so a "TimeEnd" handler that starts a new countdown
        // keeps it running. Clearing it afterwards would cancel that new countdown.
        countdownTimer_active = false;
        if (auto* hub = Hub())
            if (GameObject* root = hub->GameModeRoot()) root->SendMessage("TimeEnd");
    }
}

// ---- messages ----

void MainGui::OnScreenMessageDisplay(const std::string& content, int, bool move) {
    // The first free slot takes the message. When all are busy the message is dropped, not queued.
    for (auto& slot : onScreenMessages) {
        if (slot.busy) continue;
        slot.busy = true;
        MySetActiveRecursively(slot.obj.Get(), true);
        if (slot.contr) slot.contr->Setup(content, move, onScreenMsg_life);
        return;
    }
}

// Makes the slot available to OnScreenMessageDisplay again. An id outside the list is ignored.
void MainGui::FreeMessageSlot(int id) {
    if (id >= 0 && id < int(onScreenMessages.size())) onScreenMessages[size_t(id)].busy = false;
}

void MainGui::OnScreenMessageRedDisplay(const std::string& content, float lt) {
    StartCoroutine(RedMessageCR(content, lt));
}

// The text is taken by value because the coroutine lives on after the caller has returned; a
// reference could outlive its string.
Routine MainGui::RedMessageCR(std::string content, float lt) {
    // One warning at a time: a request made while another blinks is discarded and does not extend
    // the running one.
    if (red_mess_check_) co_return;
    red_mess_check_ = true;
    red_mess_endTime_ = GameClock(GetApp()) + lt;
    red_mess_blink_ = true;
    GameObject* line = onScreenMessagesRed.obj.Get();
    MySetActiveRecursively(line, true);
    SetText(onScreenMessagesRed.textMesh.Get(), content);
    // The end is checked only after each 0.4 s step, so the duration rounds up to whole steps.
    // With lt = 1.0 the line is on until 0.4, off until 0.8, on until 1.2, and then the loop ends.
    while (GameClock(GetApp()) < red_mess_endTime_) {
        co_await Wait(0.4);
        red_mess_blink_ = !red_mess_blink_;
        MySetActiveRecursively(onScreenMessagesRed.obj.Get(), red_mess_blink_);
    }
    // The loop can stop on either half of the blink, so the line is switched off explicitly.
    MySetActiveRecursively(onScreenMessagesRed.obj.Get(), false);
    red_mess_check_ = false;
}

// ---- damage ----

void MainGui::UpdateDamage(float actual, float maxD) {
    // No maximum to measure against: the bar rests at 0 (red) rather than dividing by it.
    bool noMax = !(maxD > 0);
    if (Transform* bone = damage_bar_obj.bone.Get()) {
        Vector3 p = bone->LocalPosition();
        // Length is proportional to life: with max_pos 1 and a maximum of 200, a life of 50 puts
        // the bone at 0.25. The value is not clamped, so a life above the maximum moves it beyond
        // max_pos.
        p.z = noMax ? 0.0f : damage_bar_obj.max_pos / maxD * actual;
        bone->SetLocalPosition(p);
    }
    if (MeshRenderer* r = damage_bar_obj.bar_renderer.Get()) {
        // Red starts strictly below one fifth: with a maximum of 200, a life of 39 is red and 40
        // is green.
        Material* m = (noMax || actual < maxD / 5) ? damage_bar_obj.red_mat.Get() : damage_bar_obj.green_mat.Get();
        // The material is assigned only when it changes, as this runs every frame. A colour with
        // no material set keeps the current one.
        if (m && r->SharedMaterial() != m) r->SetSharedMaterial(m);
    }
}

// ---- action buttons ----

void MainGui::FireButtonsOn() {
    ShowAll(fire_buttons, true);
    fire_button_status = true;
}

void MainGui::FireButtonsOff() {
    ShowAll(fire_buttons, false);
    fire_button_status = false;
}

void MainGui::ActivateAutoFireButtons() { ShowAll(autoFire_buttons, true); }

void MainGui::ActivateProInvertedButtons() { ShowAll(pro_inverted_buttons, true); }

void MainGui::SetupMagnetButtons(MagnetButtonTarget* hookController) {
    for (auto& m : magnet_buttons) {
        if (!m) continue;
        // The link is made while the button may still be inactive, since Awake hid it; the hiding
        // is repeated so that setup always ends in the same state.
        m->Setup(hookController);
        MySetActiveRecursively(&m->GetGameObject(), false);
    }
}

// ---- steppers ----

void MainGui::SetupPlusMinusValue(int t_id, float val, float mod, GameObject* obj) {
    for (auto& c : plusMinusControllers) {
        // Ids need not be unique: every match gets the same start value, whereas GetPlusMinusValue
        // reads just the first match.
        if (!c || c->id != t_id) continue;
        c->Setup(val, mod, obj);
        // A stepper stays hidden after setup until ChangePlusMinusInterface reaches a group that
        // lists its id.
        MySetActiveRecursively(&c->GetGameObject(), false);
    }
}

float MainGui::GetPlusMinusValue(int t_id) const {
    for (const auto& c : plusMinusControllers)
        if (c && c->id == t_id) return c->actual_value;
    return 0;
}

void MainGui::ChangeTakeOffPos() {
    if (AirstripManager* strips = AirstripManager::Instance()) strips->ChangeTakeOffPos();
}

void MainGui::ChangePlusMinusInterface() {
    if (plusMinusInterfaces.empty()) return;
    // Hiding applies to every stepper of the group, showing only to those for which IsSetup holds.
    // Ids without a matching stepper are passed over.
    auto showGroup = [&](const PlusMinusInterface& g, bool show) {
        for (int id : g.connected_controllers)
            for (auto& c : plusMinusControllers)
                if (c && c->id == id) MySetActiveRecursively(&c->GetGameObject(), show && c->IsSetup());
    };
    int n = int(plusMinusInterfaces.size());
    // Keeps the index valid for the lookups below even if the group list has become shorter since
    // the last call.
    actual_plusMinus_interface_ = std::clamp(actual_plusMinus_interface_, 0, n - 1);
    // The old group is hidden before the new one is shown, so a stepper that belongs to both ends
    // up visible. Reversing the order would hide it.
    if (!plusMinusInterfaces[size_t(actual_plusMinus_interface_)].off)
        showGroup(plusMinusInterfaces[size_t(actual_plusMinus_interface_)], false);
    // Wraps around: with three groups the index goes 0, 1, 2, 0. It starts at 0, so the first call
    // moves to group 1.
    actual_plusMinus_interface_ = (actual_plusMinus_interface_ + 1) % n;
    const PlusMinusInterface& next = plusMinusInterfaces[size_t(actual_plusMinus_interface_)];
    TextMesh* name = plusMinusInterface_name_disp.Get();
    // An "off" entry is a stop in the cycle with no steppers and no name on screen.
    if (next.off) {
        if (name) MySetActiveRecursively(&name->GetGameObject(), false);
        return;
    }
    if (name) {
        MySetActiveRecursively(&name->GetGameObject(), true);
        name->text = next.name;
    }
    showGroup(next, true);
}

// ---- retry and the way back to the menu ----

void MainGui::Retry() {
    if (leaving_ || restarting_) {
        Log::Info("MainGui     Retry()       ignored: the scene is already restarting or closing");
        return;
    }
    // Neither flag is set here, because RetryCR first has to find out which kind of retry applies.
    StartCoroutine(RetryCR());
}

void MainGui::LoadMenu() {
    if (leaving_ || restarting_) {
        Log::Info("MainGui     LoadMenu()       ignored: the scene is already restarting or closing");
        return;
    }
    // Set before the coroutine starts, so a second press during its half-second wait cannot begin
    // another load.
    leaving_ = true;
    StartCoroutine(LoadMenuCR());
}

void MainGui::HideEndWindow() {
    if (gameEnd_window && gameEnd_window->GetGameObject().ActiveSelf())
        MySetActiveRecursively(&gameEnd_window->GetGameObject(), false);
}

// Does nothing unless the game is paused. The menu window and the map are put away only if the
// menu is open, but the game is unpaused in both cases.
void MainGui::ClosePauseMenu() {
    GuiController* gui = Gui();
    if (!gui || !gui->gamePaused) return;
    if (gui->pauseMenu) {
        gui->MoveWindow(0, false, 0);
        gui->pauseMenu = false;
        gui->DeactivateMap();
    }
    gui->UnPauseGame();
}

Routine MainGui::RetryCR() {
    App& app = GetApp();
    // A retry can come from the pause menu with time stopped. Waits here run on scaled time, so
    // without this the one-second wait below could not finish.
    app.GetTime().timeScale = 1.0f;
    if (loadingPanel) MySetActiveRecursively(&loadingPanel->GetGameObject(), true);
    IHudScene* hub = Hub();
    if (hub && hub->MatchModeRunning()) {
        // The two-player rules respawn the player; the scene stays.
        Log::Info("MainGui     Retry()       in a match: the player is respawned by the match rules");
        // This branch returns with both flags still false, so another retry is accepted straight
        // away.
        ClosePauseMenu();
        HideEndWindow();
        co_return;
    }
    // In place only where the scene allows it and the mode restarts in place (or a two-player
    // game runs); any other mode reloads, so it reads its track again with a fresh end state.
    if (!hub || !hub->FastRestartAllowed() || !(hub->ModeRestartsInPlace() || hub->MultiplayerOn())) {
        // Never cleared again: the scene is being replaced, and the flag goes with this object.
        leaving_ = true;
        ++leavesStarted_;
        AnalyticsController::SendEvent("missionComplete");
        app.LoadScene("NeutralScene1");
        co_return;
    }
    // Raised before FastRestart so that requests made during it, and in the second that follows,
    // are ignored.
    restarting_ = true;
    hub->FastRestart();
    ClosePauseMenu();
    co_await Wait(1.0);
    // The end window is hidden only after the wait, so it can stay visible during the first second
    // of the restart.
    HideEndWindow();
    restarting_ = false;
}

Routine MainGui::LoadMenuCR() {
    App& app = GetApp();
    Log::Info("MainGui     LoadMenu()       >>>  start <<<< ");
    app.GetTime().timeScale = 1.0f;
    if (loadingPanel) MySetActiveRecursively(&loadingPanel->GetGameObject(), true);
    Log::Info("MainGui     LoadMenu()       >>>  step 1 <<<< ");
    IHudScene* hub = Hub();
    if (hub) {
        // The menu's name goes into nextScene while the scene loaded below is NeutralScene1, as in
        // a retry by reload. A retry leaves nextScene untouched, so this assignment is what tells
        // the two apart and must come before the load.
        if (PersistanceController* persis = hub->Carrier()) persis->nextScene = persis->MenuSceneName();
        hub->LeaveMatchForMenu();
    }
    Log::Info("MainGui     LoadMenu()       >>>  step 2 <<<< ");
    // Relies on the time scale having been set back to 1 above; from a paused game the wait would
    // otherwise never end.
    co_await Wait(0.5);
    // Counted right before the load and not at the request, so LeavesStarted stays unchanged
    // during the wait.
    ++leavesStarted_;
    AnalyticsController::SendEvent("missionComplete");
    app.LoadScene("NeutralScene1");
}

}  // namespace pw
