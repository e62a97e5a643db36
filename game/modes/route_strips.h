// RouteStrips: what a mode that flies to the map's landing strips uses of the strip manager
// (AirstripManager): the number of strips, a strip's target point (its first take-off spot),
// placing the aircraft on a strip's take-off spot, and registering the mode object as the one
// that hears "Landed" with the strip index. A scene without a strip manager has no strips: every
// strip index is then invalid and the calls do nothing.
#pragma once

#include "engine/core/component.h"

namespace pw {

class AirstripManager;
class App;

class RouteStrips {
public:
    void Setup(App& app);
    int Count() const;
    bool Valid(int id) const { return id >= 0 && id < Count(); }
    // The strip's target point for arrow and map; null for an invalid strip or one without spots.
    Transform* Target(int id) const;
    void RegisterMode(GameObject& modeObj);
    void SetStartPosition(int strip, int pos, GameObject* vehicle, bool canChange);

private:
    Ref<AirstripManager> manager_;
};

}  // namespace pw
