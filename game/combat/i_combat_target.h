// ICombatTarget: a plane-combat target that the plane combat mode numbers within its track
// (SetId, from 0 in the order found below the track's root, active objects only).
#pragma once

namespace pw {

class ICombatTarget {
public:
    virtual ~ICombatTarget() = default;
    virtual void SetId(int id) = 0;
};

}  // namespace pw
