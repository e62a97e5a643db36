/*
 * Holds the rules for changing the screen size and the quality level. Input is checked before
 * anything is written, so a refused call leaves the old state whole. The level table is never
 * empty and current_ always indexes it, which lets Apply read the table unchecked.
 */
#include "engine/render/render_settings.h"

#include "engine/core/log.h"

namespace pw {

void Screen::SetResolution(int w, int h, bool full) {
    if (w < 1 || h < 1) {
        Log::Error("Screen.SetResolution: " + std::to_string(w) + "x" + std::to_string(h) + " is not a screen size");
        return;
    }
    width = w;
    height = h;
    fullscreen = full;
}

QualitySettings::QualitySettings() {
    levels_ = {
        {"Fastest", 15.0f, 0.3f, 0, 0},
        {"Fast", 20.0f, 0.4f, 0, 0},
        {"Simple", 20.0f, 0.7f, 0, 1},
        {"Good", 40.0f, 1.0f, 0, 2},
        {"Beautiful", 70.0f, 1.5f, 2, 3},
        {"Fantastic", 150.0f, 2.0f, 2, 4},
    };
    // Index 3 is "Good": shadow distance 40, LOD bias 1, no anti-aliasing, 2 pixel lights.
    current_ = 3;
    Apply();
}

std::vector<std::string> QualitySettings::Names() const {
    std::vector<std::string> out;
    out.reserve(levels_.size());
    for (auto& l : levels_) out.push_back(l.name);
    return out;
}

void QualitySettings::SetLevels(std::vector<QualityLevel> levels) {
    if (levels.empty()) {
        Log::Error("QualitySettings: a quality table needs at least one level");
        return;
    }
    levels_ = std::move(levels);
    // Must precede Apply, which indexes without a check. With current_ at 3, a two-level table
    // gives 1; a table of four or more keeps 3, whatever that level is now called.
    if (current_ >= int(levels_.size())) current_ = int(levels_.size()) - 1;
    Apply();
}

void QualitySettings::SetQualityLevel(int index, bool) {
    if (index < 0 || index >= int(levels_.size())) {
        Log::Error("QualitySettings.SetQualityLevel: there is no level " + std::to_string(index) + " (0.." +
                   std::to_string(levels_.size() - 1) + ")");
        return;
    }
    current_ = index;
    Apply();
}

// Searches from the lowest index, so the first of two levels with the same name is chosen.
bool QualitySettings::SetQualityLevel(std::string_view name) {
    for (size_t i = 0; i < levels_.size(); ++i)
        if (levels_[i].name == name) {
            SetQualityLevel(int(i));
            return true;
        }
    Log::Error("QualitySettings.SetQualityLevel: there is no level named \"" + std::string(name) + "\"");
    return false;
}

void QualitySettings::IncreaseLevel() {
    // At the top level nothing is applied, so knobs the game changed by hand survive; a real step
    // overwrites them.
    if (current_ + 1 < int(levels_.size())) SetQualityLevel(current_ + 1);
}

void QualitySettings::DecreaseLevel() {
    if (current_ > 0) SetQualityLevel(current_ - 1);
}

// Copies the current level over the knobs, dropping changes made by hand. vSyncCount is not part
// of a level and keeps its value.
void QualitySettings::Apply() {
    const QualityLevel& l = levels_[size_t(current_)];
    shadowDistance = l.shadowDistance;
    lodBias = l.lodBias;
    antiAliasing = l.antiAliasing;
    pixelLightCount = l.pixelLightCount;
}

}  // namespace pw
