/*
 * Reads the build number through a given App or the current one, giving an empty text when none is
 * current.
 */
#include "game/shell/build_number_text.h"

#include "engine/core/app.h"
#include "game/common/build_number.h"
#include "game/common/ui_text.h"

namespace pw {

std::string BuildNumberText::GetBuildNumber(App& app) { return BuildNumber(app); }

std::string BuildNumberText::GetBuildNumber() {
    App* app = App::Current();
    return app ? GetBuildNumber(*app) : "";
}

void BuildNumberText::Awake() {
    // A reference to something without a "text" field is replaced by its object's text element; an
    // unset one falls back to this object.
    if (!buildNumberText || !buildNumberText->Type()->FindField("text"))
        buildNumberText = FindTextElement(buildNumberText ? buildNumberText->GetGameObject() : GetGameObject());
    if (!buildNumberText) return;
    SetElementText(buildNumberText.Get(), GetElementText(buildNumberText.Get()) + GetBuildNumber(GetApp()));
}

}  // namespace pw
