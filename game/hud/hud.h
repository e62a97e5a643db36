// The in-game interface: the HUD hub MainGui (score and info lines, clocks, message slots, red
// warning line, damage bar, the action buttons and the stepper groups, the runway-operations
// button and the gamepad's runway button, retry, return to the menu, back key) with its message slots
// (OnScreenMessageController) and panels (BlackPanel), and the window manager GuiController
// (sliding windows, GUI actions, pause and resume, map switch) with its generic button
// (Button_univ), the click sounds (Gui_Audio_Controller) and the paused view's texture swap
// (GuiTextureLoader); the end window (GameEndWindow and its buttons), the info and lesson windows
// (InGameInfoWindow, InfoWindow and their next buttons), the start-of-game tips (TipsController)
// and the achievement toast (AchievementDisplay); the instruments (the objective arrow
// ArrowController, the round gauge RoundIndicator, the compass MyCompass, the mini map MiniMap, the
// viewport placement PlaceToNormalizedCameraValue) and the pro-inverted and microphone toggles
// (ProInvertedButton, MicPressableButton); the settings window (SettingsController, its
// buttons Settings_button and the drag slider generic_slider), the options menu (OptionsMenu and
// its key OptionsMenuShowHide), the vehicle options panel (SettingsVehicleController, which the
// plane reaches as flight's VehicleOptionsPanel) and the helicopter advanced setup
// (SettingsAdvancedController). The scene hub is reached through IHudScene.
//
// Owns: what the player sees of a run on the interface layer, and the ways out of a run.
// May call: the engine; common (texts, the active-state setter, the VR switch, the scene hub
// look-up); controls (the action buttons and steppers it shows and links, the gamepad); flight
// (the strip manager's runway-operations action); services
// (analytics, the interstitial ad); shell (the carrier, the music player). The map and the music
// player are told by name ("ShowMap", "HideMap", "InGameMenuMusicIn", "InGameMenuMusicOut").
// Registers: MainGui, OnScreenMessageController, BlackPanel, GuiController, Button_univ,
// Gui_Audio_Controller, GuiTextureLoader, GameEndWindow, GameEndButton, GameEndButton_retry,
// GameEndButton_Menu, InGameInfoWindow, InGameInfoNext, InfoWindow, InfoWindowNextButton,
// TipsController, AchievementDisplay, ArrowController, RoundIndicator, MyCompass, MiniMap,
// PlaceToNormalizedCameraValue, ProInvertedButton, MicPressableButton, generic_slider,
// Settings_button, SettingsController, OptionsMenu, OptionsMenuShowHide, SettingsVehicleController,
// SettingsAdvancedController, through
// RegisterHud (module "hud").
#pragma once

#include "game/hud/achievement_display.h"
#include "game/hud/arrow_controller.h"
#include "game/hud/black_panel.h"
#include "game/hud/button_univ.h"
#include "game/hud/game_end_button.h"
#include "game/hud/game_end_window.h"
#include "game/hud/gui_audio_controller.h"
#include "game/hud/gui_controller.h"
#include "game/hud/gui_texture_loader.h"
#include "game/hud/hud_scene.h"
#include "game/hud/in_game_info_next.h"
#include "game/hud/in_game_info_window.h"
#include "game/hud/info_window.h"
#include "game/hud/info_window_next_button.h"
#include "game/hud/main_gui.h"
#include "game/hud/mic_pressable_button.h"
#include "game/hud/mini_map.h"
#include "game/hud/my_compass.h"
#include "game/hud/on_screen_message_controller.h"
#include "game/hud/place_to_normalized_camera_value.h"
#include "game/hud/pro_inverted_button.h"
#include "game/hud/round_indicator.h"
#include "game/hud/simple_info.h"
#include "game/hud/tips_controller.h"
#include "game/hud/generic_slider.h"
#include "game/hud/options_menu.h"
#include "game/hud/options_menu_show_hide.h"
#include "game/hud/settings_advanced_controller.h"
#include "game/hud/settings_button.h"
#include "game/hud/settings_controller.h"
#include "game/hud/settings_vehicle_controller.h"

namespace pw {

class App;

void RegisterHud(App& app);

}  // namespace pw
