// Target_flipping: a helicopter-combat pop-up board that flips down. Record hits take
// `resistance` (amounts truncated); at 0 or below it is dead, reports AddScore(isImportant, score)
// once and turns its local z angle toward flipped_rot (degrees), each frame by the linear factor
// of the game clock in seconds clamped to 0..1, until the angle is there within a hundredth of a
// degree (compared as angles, so 370 and 10 are one), then sets it and ends.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "engine/routines/routine.h"
#include "game/combat/damage.h"

namespace pw {

class CombatModeLink;

class Target_flipping : public Behaviour {
public:
    Ref<CombatModeLink> targetController;   // found by type when empty
    bool dead = false;
    bool isImportant = false;
    int resistance = 1;
    int score = 0;
    float flipped_rot = 90;                  // degrees, local z of the flipped-down board

    static void Reflect(TypeBuilder<Target_flipping>& t);
    void OnEnable() override;
    void Hit(const Damage& damage);
    bool Flipping() const { return flipping; }

private:
    Routine Flip();
    bool flipping = false;
};

}  // namespace pw
