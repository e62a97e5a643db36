/*
 * Maps a touch phase to a string literal, which callers must not free.
 */
#include "engine/input/touch.h"

namespace pw {

const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began: return "Began";
        case TouchPhase::Moved: return "Moved";
        case TouchPhase::Stationary: return "Stationary";
        case TouchPhase::Ended: return "Ended";
        case TouchPhase::Canceled: return "Canceled";
    }
    // Reached only by a value matching no enumerator.
    return "?";
}

}  // namespace pw
