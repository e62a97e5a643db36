#include "game/hud/round_indicator.h"

#include "game/hud/instrument_helpers.h"

namespace pw {

void RoundIndicator::Reflect(TypeBuilder<RoundIndicator>& t) {
    PW_FIELD(t, indicator);
    PW_FIELD(t, blink_value);
    PW_FIELD(t, led_blink_time);
    PW_FIELD(t, led_tied_to_indicator);
    PW_FIELD(t, led_mesh);
    PW_FIELD(t, led_type);
    PW_FIELD(t, led_on);
    PW_FIELD(t, led_off);
}

void RoundIndicator::ShowLamp(bool on) {
    lit_ = on;
    ShowLook(led_mesh.Get(), on ? led_on : led_off, led_type);
}

void RoundIndicator::Setup(int ld_type) {
    led_type = ld_type;
    ShowLamp(false);
}

void RoundIndicator::TurnNeedle(Transform& needle, float actual_value) {
    // The same value on a needle nothing else turned since its last set: it is where it would go.
    if (needle_.Holds(needle.LocalRotation()) && actual_value == needleValue_) return;
    Vector3 e = needle_.Angles(needle.LocalRotation());
    e.z = NeedleAngle(actual_value);
    needle.SetLocalEulerAngles(e);
    needle_.Set(e, needle.LocalRotation());
    needleValue_ = actual_value;
}

void RoundIndicator::MyUpdate(float actual_value) {
    if (indicator) TurnNeedle(*indicator, actual_value);
    if (!led_tied_to_indicator || !(actual_value < blink_value)) return;
    // A blink starts only once the last one's period is over (checked here, so that a low value
    // held for many frames starts no routine in between).
    float now = float(GetApp().GetTime().time);
    if (now <= led_timer_) return;
    led_timer_ = now + led_blink_time;
    StartCoroutine(BlinkCR());
}

Routine RoundIndicator::BlinkCR() {
    ShowLamp(true);
    co_await Wait(led_blink_time * 0.5f);
    ShowLamp(false);
}

}  // namespace pw
