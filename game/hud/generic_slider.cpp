/*
 * Maps a finger's screen x to a level, moves the indicator and bar to match, shows the level as
 * text and stores it in the preferences. OnEnable works out the touch range and travel lengths, so
 * it has to run before FingerMove or any placing of the parts. Without overrideSaveName the key is
 * built from slider_id; with it, slider_save_name is used as set, and OverridedSaveNameLoad reads
 * the level.
 */
#include "game/hud/generic_slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/app.h"
#include "engine/render/render_system.h"
#include "engine/render/text_mesh.h"
#include "game/shell/resolution_controller.h"

namespace pw {

void generic_slider::Reflect(TypeBuilder<generic_slider>& t) {
    PW_FIELD(t, slider_id);
    PW_FIELD(t, overrideSaveName);
    PW_FIELD(t, resolutionController);
    PW_FIELD(t, text_display);
    PW_FIELD(t, slider_indicator);
    PW_FIELD(t, slider_bar);
    PW_FIELD(t, slider_save_name);
    PW_FIELD(t, indicator_start);
    PW_FIELD(t, indicator_end);
    PW_FIELD(t, slider_bar_start);
    PW_FIELD(t, slider_bar_end);
    PW_FIELD(t, screen_left);
    PW_FIELD(t, screen_right);
    PW_FIELD(t, actual_level);
    PW_FIELD(t, screen_iPhone);
    PW_FIELD(t, screen_iPad);
    PW_MESSAGE(t, FingerMove);
    PW_MESSAGE(t, FingerEnd);
}

float generic_slider::StoredLevel(App& app, const std::string& key) {
    float stored = app.Prefs().GetFloat(key);
    if (!std::isfinite(stored) || stored <= 0) return 0.5f;
    return std::min(stored, 1.0f);
}

std::string generic_slider::LevelText(float level) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", double(level));
    std::string s = buf;
    // Cuts instead of rounding: 0.756 is shown as 0.75.
    if (s.size() > 4) s.resize(4);
    return s;
}

void generic_slider::OnEnable() {
    App& app = GetApp();
    if (GameObject* hub = app.Find("SceneController")) resolutionController = hub->GetComponent<ResolutionController>();
    if (!overrideSaveName) {
        slider_save_name = "slider_" + std::to_string(slider_id);
        actual_level = StoredLevel(app, slider_save_name);
    }
    // With no resolution controller the code is 0, which selects screen_iPhone.
    int device = resolutionController ? resolutionController->device_res : 0;
    const Vector2& screen = (device == 3 || device == 4) ? screen_iPad : screen_iPhone;
    scale_calc1 = screen.x - screen.y;
    float width = 0;
    if (auto* render = app.GetSystem<RenderSystem>()) width = float(render->GetScreen().width);
    // Pixels per scene unit. For screen (5, -5) and a width of 1000 this is 100, so an indicator
    // running from 2 to -2 gets a touch range of 300 to 700. A zero span gives 0 and thus an empty
    // range, in which FingerMove changes no level.
    float perUnit = scale_calc1 != 0 ? width / scale_calc1 : 0.0f;
    touch_area_min = perUnit * (screen.x - indicator_start);
    touch_area_max = perUnit * (screen.x - indicator_end);
    indicator_length = indicator_start - indicator_end;
    slider_bar_length = slider_bar_start - slider_bar_end;
    touch_area_length = touch_area_max - touch_area_min;
    // Comes last because MoveParts uses the lengths set above.
    SetSliderPos(actual_level);
}

// Places the parts again from the stored level, or from actual_level when the key is overridden;
// both paths also write the level back through SetSliderPos.
void generic_slider::Setup() {
    if (overrideSaveName) {
        SetSliderPos(actual_level);
        return;
    }
    slider_save_name = "slider_" + std::to_string(slider_id);
    SetSliderPos(StoredLevel(GetApp(), slider_save_name));
}

void generic_slider::MoveParts(float lvl) {
    if (slider_indicator) {
        Vector3 p = slider_indicator->LocalPosition();
        // Level 0 stands at indicator_start and 1 at indicator_end: from 2 to -2, level 0.25 gives
        // 2 - 4 * 0.25 = 1. The bar follows the same rule along its local z.
        p.x = indicator_start - indicator_length * lvl;
        slider_indicator->SetLocalPosition(p);
    }
    if (slider_bar) {
        Vector3 p = slider_bar->LocalPosition();
        p.z = slider_bar_start - slider_bar_length * lvl;
        slider_bar->SetLocalPosition(p);
    }
}

void generic_slider::Store() { GetApp().Prefs().SetFloat(slider_save_name, actual_level); }

void generic_slider::SetSliderPos(float lvl) {
    actual_level = lvl;
    Log::Debug("Slider : " + slider_save_name + " level : " + LevelText(lvl));
    // A negative level is still kept, shown and stored, but the parts stay where they were.
    if (lvl >= 0) MoveParts(lvl);
    TextDisplay();
    Store();
}

void generic_slider::FingerMove(Touch touch) {
    float x = touch.position.x;
    // The bounds are exclusive. In a range of 300 to 700, x = 400 gives 0.25, while a finger at or
    // beyond either end keeps the last level, which is then shown and stored again.
    if (x > touch_area_min && x < touch_area_max && touch_area_length != 0) {
        actual_level = (x - touch_area_min) / touch_area_length;
        MoveParts(actual_level);
    }
    TextDisplay();
    Store();
}

void generic_slider::FingerEnd() {
    Store();
    TextDisplay();
}

void generic_slider::OverridedSaveNameLoad() {
    // An absent key keeps the level the slider has (its scene level on a first run), not 0.
    PreferenceStore& prefs = GetApp().Prefs();
    // A stored level that is no number keeps the level too; one beyond the ends is taken at the end.
    float stored = prefs.GetFloat(slider_save_name);
    if (prefs.HasKey(slider_save_name) && std::isfinite(stored)) actual_level = std::clamp(stored, 0.0f, 1.0f);
    // Unlike SetSliderPos, this path only moves the parts and updates the text; the preference is
    // not written.
    MoveParts(actual_level);
    TextDisplay();
}

void generic_slider::TextDisplay() {
    if (!text_display) return;
    tmp_string = LevelText(actual_level);
    text_display->text = tmp_string;
}

}  // namespace pw
