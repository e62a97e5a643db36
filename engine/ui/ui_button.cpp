/*
 * Turns a press into a message to a bound object or into a panel change. Pointer release, the
 * FingerEnd message and calls from code all meet in Press, which asks UIManager about blocked
 * input before anything else.
 */
#include "engine/ui/ui_button.h"

#include "engine/core/app.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_panel_manager.h"

namespace pw {

void UIButton::Reflect(TypeBuilder<UIButton>& t) {
    PW_FIELD(t, scriptWithMethodToInvoke);
    PW_FIELD(t, methodToInvoke);
    PW_MESSAGE(t, FingerEnd);
}

bool UIButton::Press(bool force) {
    if (!force && UIManager::InputBlocked(GetApp())) return false;
    if (!scriptWithMethodToInvoke || methodToInvoke.empty()) {
        Log::Error("UIButton " + GetGameObject().name + ": no operation bound");
        return false;
    }
    // Counted before sending, so a press whose message nobody answers still raises PressesDone.
    ++presses_;
    return scriptWithMethodToInvoke->SendMessage(MessageId(std::string_view(methodToInvoke)), MessageRequire::Required);
}

void UIChangePanelButton::Reflect(TypeBuilder<UIChangePanelButton>& t) {
    PW_FIELD(t, panel);
    PW_FIELD(t, backwards);
    PW_MESSAGE(t, FingerEnd);
}

bool UIChangePanelButton::Press(bool force) {
    App& app = GetApp();
    if (!force && UIManager::InputBlocked(app)) return false;
    UIPanelManager* m = UIPanelManager::Instance(app);
    if (!m) {
        Log::Error("UIChangePanelButton " + GetGameObject().name + ": no panel manager");
        return false;
    }
    // An unknown panel name is logged by BringIn, and its false becomes the result here.
    return m->BringIn(panel, backwards ? UIDirection::Backwards : UIDirection::Forwards);
}

}  // namespace pw
