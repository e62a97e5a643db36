/*
 * Switches between looks by list index; an empty slot is skipped but keeps its number, so the
 * other looks keep theirs.
 */
#include "game/combat/pointer_info.h"

#include "engine/core/game_object.h"

namespace pw {

void PointerInfo::Reflect(TypeBuilder<PointerInfo>& t) { PW_FIELD(t, pointers); }

void PointerInfo::ActivatePointer(int pt) {
    for (size_t i = 0; i < pointers.size(); ++i)
        if (GameObject* p = pointers[i].Get()) p->SetActive(int(i) == pt);
}

// When several looks are active, the lowest index is returned.
int PointerInfo::Shown() const {
    for (size_t i = 0; i < pointers.size(); ++i)
        if (pointers[i] && pointers[i]->ActiveSelf()) return int(i);
    return -1;
}

}  // namespace pw
