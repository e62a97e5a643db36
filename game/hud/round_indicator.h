// RoundIndicator: the round gauge of the HUD: a needle for a value from 0 to 1 (the radio signal or
// the battery) and a lamp that blinks while the value is below `blink_value`. MainGui sets it up
// with its lamp type and feeds it each frame after start1.
//
// Guarantees: the needle's local z angle is 90 - 180 x value for a value above 0, else 90 (its x
// and y angles kept), so a value above 1 turns it past -90. While the value stays low the lamp is
// lit for the first half of every `led_blink_time` of scaled time (it stands still while paused).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/euler_memo.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class Mesh;
class MeshFilter;

class RoundIndicator final : public Behaviour {
public:
    Ref<Transform> indicator;      // the needle
    float blink_value = 0.2f;      // below this value the lamp blinks
    float led_blink_time = 1;      // seconds of scaled time
    bool led_tied_to_indicator = false;
    Ref<MeshFilter> led_mesh;      // the lamp
    int led_type = 0;              // which pair of led_on and led_off is used
    std::vector<Ref<Mesh>> led_on, led_off;

    static void Reflect(TypeBuilder<RoundIndicator>& t);

    void Setup(int ld_type);
    void MyUpdate(float actual_value);

    // The needle's local z angle in degrees for a value.
    static float NeedleAngle(float actual_value) { return actual_value > 0 ? 90 - 180 * actual_value : 90; }
    // The lamp shows its lit look.
    bool LampLit() const { return lit_; }

private:
    Routine BlinkCR();
    void ShowLamp(bool on);
    // Sets the needle's z angle for the value, keeping its x and y angles.
    void TurnNeedle(Transform& needle, float actual_value);

    float led_timer_ = 0;  // game clock: the next blink may start after it
    bool lit_ = false;
    EulerMemo needle_;         // the needle turns about z alone
    float needleValue_ = 0;    // the value its last set showed
};

}  // namespace pw
