// generic_slider: a horizontal drag slider of the interface: a knob moved along its local x and a
// bar scaled along its local z by a level of 0 to 1, driven by touch drags (the touch dispatcher's
// "FingerMove" and "FingerEnd") and stored in the preference store under its key at each change.
//
// The touch range is worked out from the knob's ends and the screen's world extent: screen_iPhone
// (device classes other than 3 and 4) or screen_iPad gives the world x of the screen's right and
// left edges as seen from the slider (x - y is the world width), so a slider whose local x runs
// right to left on screen maps the pixel column W / width x (x - local x).
//
// Guarantees: a stored level of 0 or less (or none, or not a number) starts at 0.5, so a level of
// exactly 0 is never restored, and one above 1 starts at 1; a touch outside the range leaves the level unchanged (and stores it again); a
// world width of 0 gives an empty range (no drag moves the knob). A slider with overrideSaveName
// keeps the key its owner gives it, and OverridedSaveNameLoad reads it without storing (an
// absent key keeps the current level).
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/input/touch.h"
#include "engine/math/vector.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class ResolutionController;
class TextMesh;

class generic_slider final : public Behaviour {
public:
    // ---- scene data ----
    int slider_id = 0;
    bool overrideSaveName = false;
    Ref<ResolutionController> resolutionController;  // on "SceneController" (device class 0 without one)
    Ref<TextMesh> text_display;
    Ref<Transform> slider_indicator, slider_bar;
    std::string slider_save_name;
    float indicator_start = 0, indicator_end = 0, indicator_length = 0;
    float slider_bar_start = 0, slider_bar_end = 0, slider_bar_length = 0;
    float screen_left = 0, screen_right = 0;  // not consulted
    float actual_level = 0.5f;
    Vector2 screen_iPhone, screen_iPad;

    // ---- run-time ----
    float touch_area_min = 0, touch_area_max = 0, touch_area_length = 0;  // screen pixels
    float scale_calc1 = 0;
    std::string tmp_string;

    static void Reflect(TypeBuilder<generic_slider>& t);

    void OnEnable() override;
    void Setup();
    void SetSliderPos(float lvl);
    void OverridedSaveNameLoad();
    void TextDisplay();
    void FingerMove(Touch touch);
    void FingerEnd();

    // The level as the slider's text: general format, cut to its first 4 characters.
    static std::string LevelText(float level);
    // The stored level under `key`: the stored float when above 0, else 0.5.
    static float StoredLevel(App& app, const std::string& key);

private:
    void MoveParts(float lvl);
    void Store();
};

}  // namespace pw
