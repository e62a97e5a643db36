// Shared helpers of the game: word wrap and shortening of interface texts (TextHandler), clamping
// and scaling of rotations (FQuaternion), the active-state setter (MySetActiveRecursively), the VR
// switch (VRHelper) and a per-App named value store (TransientData<T>).
//
// Guarantees: every operation is stateless between calls; Wrap never loops without end (a line
// length below 1 returns the text unchanged). Not provided: particle emission switches, which wait
// for the engine's particle systems.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace pw {

// Text helpers used by the briefing panel, tips, windows and menus. All operations are static; the
// component carries no data (it exists so scenes can hold one, as the designs do).
class TextHandler final : public Component {
public:
    // Breaks `str` into lines of at most `lineLength` characters at blanks (a blank at a break is
    // dropped; a word longer than a line is cut hard). With `lineNumber` > 0 the result is cut to
    // lineNumber * (lineLength - 2) characters' worth, ending in "...".
    static std::string Wrap(const std::string& str, int lineLength, int lineNumber);
    // Cuts `str` to `space` characters including a closing "...".
    static std::string ShortenText(const std::string& str, int space);
    // Line feeds + 1.
    static int CountLines(const std::string& str);
};

}  // namespace pw
