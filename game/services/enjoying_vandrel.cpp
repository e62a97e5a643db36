/*
 * Decides at creation, from two stored preferences, whether the prompt stays visible, and turns
 * its buttons into a stored answer and an opened link.
 */
#include "game/services/enjoying_vandrel.h"

#include "engine/core/app.h"
#include "engine/services/services_system.h"

namespace pw {

void EnjoyingVandrel::Awake() {
    if (!featureActive) {
        Hide();
        return;
    }
    PreferenceStore& prefs = GetApp().Prefs();
    const int times = prefs.GetInt(TimesKey, 0);
    // Visits one to five find 0 to 4, add one and hide; the sixth finds 5, and the count stops
    // there.
    if (times > 4) {
        if (prefs.GetInt(ShownBeforeKey, 0) == 1) Hide();
        return;
    }
    prefs.SetInt(TimesKey, times + 1);
    Hide();
}

void EnjoyingVandrel::Hide() { GetGameObject().SetActive(false); }

void EnjoyingVandrel::OnYes() {
    GetApp().Prefs().SetInt(ShownBeforeKey, 1);
    if (auto* services = ServicesSystem::Of(GetApp())) services->Device().OpenStorePage(storePage, UrlLog::Hidden);
}

void EnjoyingVandrel::OnNo() {
    GetApp().Prefs().SetInt(ShownBeforeKey, 1);
    if (auto* services = ServicesSystem::Of(GetApp())) services->Device().OpenUrl(feedbackMail, UrlLog::Hidden);
}

void EnjoyingVandrel::OnClose() { Hide(); }

}  // namespace pw
