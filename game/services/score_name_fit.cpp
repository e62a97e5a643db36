#include "game/services/score_name_fit.h"

#include <vector>

namespace pw {

namespace {
constexpr size_t kCutPerStep = 5;
constexpr size_t kMinKept = 1;

// Byte offsets where each code point starts (continuation bytes 10xxxxxx are not starts).
std::vector<size_t> CharacterStarts(const std::string& text) {
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    return starts;
}
}  // namespace

std::string FitScoreName(const std::string& name, float maxWidth, const std::function<float(const std::string&)>& widthOf) {
    std::string shown = name;
    if (!widthOf) return shown;
    const std::vector<size_t> starts = CharacterStarts(name);
    size_t kept = starts.size();
    // `!(w <= max)`: a NaN width counts as too wide, and the floor ends the loop.
    while (!(widthOf(shown) <= maxWidth) && kept > kMinKept) {
        kept = kept > kMinKept + kCutPerStep ? kept - kCutPerStep : kMinKept;
        shown = name.substr(0, starts[kept]) + "...";
    }
    return shown;
}

}  // namespace pw
