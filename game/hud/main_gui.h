// MainGui: the heads-up display of a game scene: two score lines and two info lines, the
// elapsed-time clock and the countdown (in a score line's value text), the message slots and the
// blinking red warning line, the damage bar, and the three ways out of a run: retry (reload, or a
// fast restart in place where the scene allows it and the mode restarts in place), return to the
// menu, and the back key.
//
// Guarantees: the clocks, message lives and the red line's blinking run on scaled game time, so
// they stand still while paused. The countdown sends "TimeEnd" once, in the first frame with no
// time left, and never shows "-0". The damage bar rests at 0 for a maximum of 0 or less. Once
// leaving the scene has begun (a reload, a return to the menu, the back key) further requests
// are ignored; a fast restart ignores requests only while it runs. The back key does nothing
// before start1 and while paused. Bad line numbers and positions are ignored.
//
// The action buttons (fire, auto-fire, pro inverted, magnet) are hidden at set-up and shown by the
// weapon system, the helicopter and the cargo hook through the operations below. The on-screen
// steppers come in named groups; ChangePlusMinusInterface steps to the next group and shows only
// its steppers that have been set up. ChangeTakeOffPos (the runway-operations button, or the
// gamepad's runway button late in each frame after start1) moves the plane to the scene's strip
// manager's next take-off spot.
//
// Late in each frame after start1 it drives the compass, the round gauge (type 0 the radio signal,
// 1 the battery) and, once SetupArrow has shown it, the objective arrow.
//
// Not here yet: the end, info and lesson windows (their objects are shown and hidden by reference only), and the two-player respawn on
// retry.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/common/scene_hub.h"

namespace pw {

class BlackPanel;
class GameEndWindow;
class GuiController;
class InfoWindow;
class InGameInfoWindow;
class IHudScene;
class MagnetButton;
class MyCompass;
class RoundIndicator;
class MagnetButtonTarget;
class Material;
class MeshRenderer;
class OnScreenMessageController;
class PlusMinusController;
class TextMesh;

class MainGui final : public Behaviour {
public:
    struct DamageBar {
        Ref<GameObject> obj;
        Ref<Transform> bone;     // its local z sets the bar's length
        float max_pos = 1;       // local z of bone at full life
        Ref<Material> green_mat, red_mat;
        Ref<MeshRenderer> bar_renderer;
        static void Reflect(TypeBuilder<DamageBar>& t);
    };
    struct OnScreenMessage {
        Ref<OnScreenMessageController> contr;
        Ref<GameObject> obj;
        bool busy = false;
        Ref<TextMesh> textMesh;  // the red line's text
        static void Reflect(TypeBuilder<OnScreenMessage>& t);
    };
    struct Timer {
        float startTime = 0;     // game clock
        float playTime = 0;
        int minutes = 0, seconds = 0, fraction = 0;  // fraction: tenths of a second
        Ref<TextMesh> text_disp;
        int intTime = 0;         // timed score, written when the clock stops
        static void Reflect(TypeBuilder<Timer>& t);
    };
    struct CountdownTimer {
        Ref<TextMesh> text_disp;
        float startTime = 0, time_left = 0, endTime = 0;  // game clock, seconds
        static void Reflect(TypeBuilder<CountdownTimer>& t);
    };
    struct InfoPanelPos {
        std::vector<float> infoPanel_pos;  // local height per panel type
        static void Reflect(TypeBuilder<InfoPanelPos>& t);
    };
    struct InfoPanel {
        std::vector<Ref<TextMesh>> text_line_1, text_line_2;  // [0] label, [1] value, [2] centred
        static void Reflect(TypeBuilder<InfoPanel>& t);
    };
    struct RoundIndicatorMain {
        bool on = false;                        // a gauge is present and driven
        int indicator_type = 0;                 // 0 radio signal, 1 battery; also the lamp type
        Ref<RoundIndicator> indicatorController;
        static void Reflect(TypeBuilder<RoundIndicatorMain>& t);
    };
    struct PlusMinusInterface {
        std::string name;                        // shown while the group is current
        bool off = false;                        // the entry that shows no steppers
        int id = 0;
        std::vector<int> connected_controllers;  // stepper ids of the group
        static void Reflect(TypeBuilder<PlusMinusInterface>& t);
    };

    // ---- scene data ----
    InfoPanel infoPanelController, scorePanelController;
    Ref<GameObject> infoPanel;
    int infoPanel_type = 0;
    std::vector<InfoPanelPos> infoPanel_pos;  // per device class
    Ref<BlackPanel> blackPanelController;     // the briefing
    Ref<BlackPanel> loadingPanel;
    std::vector<OnScreenMessage> onScreenMessages;
    float onScreenMsg_life = 2;               // seconds of game time
    OnScreenMessage onScreenMessagesRed;
    Ref<GameEndWindow> gameEnd_window;
    Ref<InfoWindow> infoWindow;           // the lesson window
    Ref<InGameInfoWindow> inGameInfo;     // the info and tips window
    bool damage_bar = false;
    DamageBar damage_bar_obj;
    Ref<GameObject> pause_button, camera_button, scorePanel_obj;
    std::vector<Ref<GameObject>> fire_buttons, autoFire_buttons, pro_inverted_buttons;
    std::vector<Ref<MagnetButton>> magnet_buttons;
    // The touch sticks; the objects "LeftStick" and "RightStick" when the scene names none.
    Ref<Transform> left_stick, right_stick;
    std::vector<Ref<PlusMinusController>> plusMinusControllers;
    std::vector<PlusMinusInterface> plusMinusInterfaces;
    Ref<TextMesh> plusMinusInterface_name_disp;
    bool compass = false;                 // the compass is shown and driven each frame
    Ref<MyCompass> compassController;
    Ref<GameObject> compass_display;      // hidden at set-up when compass is false
    RoundIndicatorMain round_indicator;

    // ---- run-time ----
    bool fire_button_status = false;
    bool started = false;
    bool timer_active = false;
    bool countdownTimer_active = false;
    bool arrow_active = false;            // the objective arrow is driven; set by SetupArrow
    Timer gameTime;
    CountdownTimer countdownTimer;

    static void Reflect(TypeBuilder<MainGui>& t);
    static MainGui* Instance();

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

    void SetupInfoPanel(int device, int type_);
    void SetupScorePanel();
    void ScorePanelOff();
    // Shows the objective arrow's object and drives it from the next frame on.
    void SetupArrow();
    void UpdateScore(int line_n, const std::string& desc, const std::string& info);
    void UpdateInfo(int line_n, const std::string& desc, const std::string& info, bool isCentered);
    void SetupGameTimer(int pos_);
    void StartGameTimer();
    void StopGameTimer();
    void SetupCountdownTimer(int pos_);
    void StartCountdownTimer(float tm);
    void StopCountdownTimer() { countdownTimer_active = false; }
    void CountdownTimerAdd(float tm) { countdownTimer.endTime += tm; }
    float CountdownTimerGetTimeLeft() const { return countdownTimer.time_left; }
    void OnScreenMessageDisplay(const std::string& content, int col, bool move);
    void OnScreenMessageRedDisplay(const std::string& content, float lt);
    void UpdateDamage(float actual, float maxD);
    void FireButtonsOn();
    void FireButtonsOff();
    void SetupCombatGui() { FireButtonsOn(); }
    void ActivateAutoFireButtons();
    void ActivateProInvertedButtons();
    // Links every magnet button to the cargo hook and hides them (the hook shows them).
    void SetupMagnetButtons(MagnetButtonTarget* hookController);
    // Every stepper with id t_id is set up with the value and hidden.
    void SetupPlusMinusValue(int t_id, float val, float mod, GameObject* obj);
    // The first stepper with id t_id's value; 0 when there is none.
    float GetPlusMinusValue(int t_id) const;
    // The next stepper group (a by-name message for the scene's controls).
    void ChangePlusMinusInterface();
    int CurrentPlusMinusInterface() const { return actual_plusMinus_interface_; }
    // The runway-operations action of the scene's strip manager (a by-name message for the button).
    void ChangeTakeOffPos();
    void Retry();
    void LoadMenu();

    // Called by a message slot when its message ends.
    void FreeMessageSlot(int id);
    // Scene loads started by this HUD (a reload or the return to the menu); tests read it.
    int LeavesStarted() const { return leavesStarted_; }
    // A way out of the scene has begun, or a fast restart runs: retry and menu requests are ignored.
    bool Leaving() const { return leaving_ || restarting_; }

    // minutes x 6000 + seconds x 100 + tenths.
    static int EncodeTime(int minutes, int seconds, int fraction) { return minutes * 6000 + seconds * 100 + fraction; }
    // The countdown's text: whole seconds, rounded to the nearest.
    static std::string FormatCountdown(float timeLeft);

private:
    Routine StartCR();
    Routine RedMessageCR(std::string content, float lt);
    Routine RetryCR();
    Routine LoadMenuCR();
    void AdvanceGameTimer();
    void AdvanceCountdown();
    void ClosePauseMenu();
    void HideEndWindow();
    IHudScene* Hub() const;
    GuiController* Gui() const;
    TextMesh* ScoreValueText(int pos_) const;

    mutable SceneHubRef<IHudScene> hub_;
    float gameTimer_next_update_ = 0;
    bool red_mess_check_ = false;
    bool red_mess_blink_ = false;
    float red_mess_endTime_ = 0;
    int actual_plusMinus_interface_ = 0;
    bool leaving_ = false;       // a scene load has been asked for: the scene is going
    bool restarting_ = false;    // a fast restart runs
    int leavesStarted_ = 0;
};

}  // namespace pw
