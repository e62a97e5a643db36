/*
 * Enters the menu kit's component types into the type registry of the App passed in, so each App
 * needs its own call.
 */
#include "engine/ui/ui.h"

#include "engine/core/app.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_manager.h"
#include "engine/ui/ui_panel_manager.h"
#include "engine/ui/ui_scroll_list.h"
#include "engine/ui/ui_tween_player.h"

namespace pw {

void RegisterUi(App& app) {
    TypeRegistry& t = app.Types();
    PW_TYPE(t, UIPanelManager);
    PW_TYPE(t, UIManager);
    PW_TYPE(t, UIButton);
    PW_TYPE(t, UIChangePanelButton);
    PW_TYPE(t, UIScrollList);
    PW_TYPE(t, UITweenPlayer);
    PW_TYPE(t, UIAnimDriver);
}

}  // namespace pw
