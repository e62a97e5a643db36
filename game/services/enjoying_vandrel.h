// EnjoyingVandrel: the rate-the-app prompt of the menu scene. Its object is created with the
// scene: while `featureActive` is clear it hides at once and counts nothing; otherwise it hides on
// the first five creations (counted under "TimesInMainMenu") and shows from the sixth on, unless
// "EnjoyingShownBefore" holds 1. Yes opens the store page, No a feedback mail (both settings of
// the prompt's template); either stores 1 under "EnjoyingShownBefore", so the prompt does not come
// back. Close only hides it for this visit.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class EnjoyingVandrel final : public Behaviour {
public:
    static constexpr const char* TimesKey = "TimesInMainMenu";
    static constexpr const char* ShownBeforeKey = "EnjoyingShownBefore";

    bool featureActive = false;
    std::string storePage;     // setting: the app's page in the store
    std::string feedbackMail;  // setting: a "mailto:" address

    static void Reflect(TypeBuilder<EnjoyingVandrel>& t) {
        PW_FIELD(t, featureActive);
        PW_FIELD(t, storePage);
        PW_FIELD(t, feedbackMail);
        PW_MESSAGE(t, OnYes);
        PW_MESSAGE(t, OnNo);
        PW_MESSAGE(t, OnClose);
    }

    void Awake() override;
    void OnYes();
    void OnNo();
    void OnClose();

private:
    void Hide();
};

}  // namespace pw
