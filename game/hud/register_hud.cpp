/*
 * Lists the HUD's component types for the type registry under the module name "hud". RegisterHud
 * hands RegisterModule a callback, and the callback names each type in turn. The types shown here
 * describe their own fields and messages in a static Reflect.
 */
#include "engine/reflect/module.h"
#include "game/hud/hud.h"

namespace pw {

void RegisterHud(App& app) {
    // The callback captures nothing, so it depends on neither app nor this call's locals and can
    // be run at any later time.
    RegisterModule(app, "hud", [](TypeRegistry& t) {
        PW_TYPE(t, MainGui);
        PW_TYPE(t, OnScreenMessageController);
        PW_TYPE(t, BlackPanel);
        PW_TYPE(t, GuiController);
        PW_TYPE(t, Button_univ);
        PW_TYPE(t, Gui_Audio_Controller);
        PW_TYPE(t, GuiTextureLoader);
        PW_TYPE(t, GameEndWindow);
        PW_TYPE(t, GameEndButton);
        PW_TYPE(t, GameEndButton_retry);
        PW_TYPE(t, GameEndButton_Menu);
        PW_TYPE(t, InGameInfoWindow);
        PW_TYPE(t, InGameInfoNext);
        PW_TYPE(t, InfoWindow);
        PW_TYPE(t, InfoWindowNextButton);
        PW_TYPE(t, TipsController);
        PW_TYPE(t, AchievementDisplay);
        PW_TYPE(t, ArrowController);
        PW_TYPE(t, RoundIndicator);
        PW_TYPE(t, MyCompass);
        PW_TYPE(t, MiniMap);
        PW_TYPE(t, PlaceToNormalizedCameraValue);
        PW_TYPE(t, ProInvertedButton);
        PW_TYPE(t, MicPressableButton);
        PW_TYPE(t, generic_slider);
        PW_TYPE(t, Settings_button);
        PW_TYPE(t, SettingsController);
        PW_TYPE(t, OptionsMenu);
        PW_TYPE(t, OptionsMenuShowHide);
        PW_TYPE(t, SettingsVehicleController);
        PW_TYPE(t, SettingsAdvancedController);
    });
}

}  // namespace pw
