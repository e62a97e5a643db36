// Screen, quality and application settings of an App: plain state that the game reads and writes
// and that a drawing backend reads. Headless runs keep them only; nothing here resizes a window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pw {

enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

// Sleep time-outs the platform knows besides a number of seconds.
namespace SleepTimeout {
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

// The screen in pixels (origin bottom-left). Changing the orientation does not swap width and
// height: a backend that rotates sets both.
struct Screen {
    int width = 1920;
    int height = 1080;
    float dpi = 401.0f;
    int sleepTimeout = SleepTimeout::SystemSetting;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    bool fullscreen = true;

    // Sizes below 1 pixel write one error line and keep the old size.
    void SetResolution(int w, int h, bool full);
};

// One named quality level and the knobs it sets when chosen.
struct QualityLevel {
    std::string name;
    float shadowDistance = 40.0f;
    float lodBias = 1.0f;
    int antiAliasing = 0;     // 0, 2, 4 or 8 samples
    int pixelLightCount = 2;
};

// Named quality levels (by default, lowest first: Fastest, Fast, Simple, Good, Beautiful,
// Fantastic; the current one is Good). Choosing a level copies its knobs into the current ones;
// the game may then change the knobs one by one without touching the level table.
class QualitySettings {
public:
    QualitySettings();

    const std::vector<QualityLevel>& Levels() const { return levels_; }
    std::vector<std::string> Names() const;
    // Replaces the table; an empty table writes an error line and is refused. The current level
    // is clamped into the new table and applied.
    void SetLevels(std::vector<QualityLevel> levels);

    int GetQualityLevel() const { return current_; }
    const std::string& CurrentName() const { return levels_[size_t(current_)].name; }
    // An index outside the table writes one error line and changes nothing.
    // applyExpensiveChanges is accepted for the game's calls and has no effect headless.
    void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    // By name (exact); false with an error line for a name no level bears.
    bool SetQualityLevel(std::string_view name);
    // One step up or down, stopping at the ends.
    void IncreaseLevel();
    void DecreaseLevel();

    // The knobs in effect.
    float shadowDistance = 40.0f;
    float lodBias = 1.0f;
    int antiAliasing = 0;
    int pixelLightCount = 2;
    int vSyncCount = 1;

private:
    void Apply();
    std::vector<QualityLevel> levels_;
    int current_ = 0;
};

// Application-wide presentation state. targetFrameRate -1 means the platform default; headless
// frames keep their fixed length whatever it says.
struct ApplicationSettings {
    int targetFrameRate = -1;
    bool runInBackground = false;
};

}  // namespace pw
