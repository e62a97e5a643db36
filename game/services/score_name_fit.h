// FitScoreName: the shortening of a player's name on a score line (the track panel's score list).
// While the shown text is wider than `maxWidth` (world units, as `widthOf` measures it), five
// characters more are cut and "..." is put after what is kept. Characters are UTF-8 code points,
// so a name is never cut inside one. It ends at the latest when one character and "..." remain,
// shown even if still too wide: a measure that never fits (or answers NaN) cannot make it loop.
#pragma once

#include <functional>
#include <string>

namespace pw {

std::string FitScoreName(const std::string& name, float maxWidth, const std::function<float(const std::string&)>& widthOf);

}  // namespace pw
