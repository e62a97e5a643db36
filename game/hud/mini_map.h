// MiniMap: a small map of the scenario with a pointer placed from the aircraft's ground position.
// It binds to the aircraft's visual body at start1 and places the pointer once each time its
// object is shown (after 0.1 s of scaled time); it does not follow the aircraft while shown.
//
// Guarantees: pointer local x = centerOfMap.x - (world x + centerOfRealScenario.x) x mapSize.x /
// realScenarioSide.x, local y likewise from world z with the y components, local z kept. A side of
// 0 or less (or not finite) has no scale: the pointer then rests at the map's centre on that axis,
// after one error line. With miniMap_active false the map and the pointer are hidden.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class MiniMap final : public Behaviour {
public:
    bool miniMap_active = true;
    Ref<GameObject> map_display, pointer_display;
    Vector2 centerOfMap{0, 0};           // local position of the scenario's centre on the map
    Vector2 mapSize{1, 1};               // local units
    Ref<Transform> target;               // the aircraft's visual body, taken at start1
    Vector3 centerOfRealScenario{0, 0, 0};  // added to world x and z before scaling
    Vector2 realScenarioSide{1000, 1000};   // metres along world x and z
    Ref<Transform> pointer;

    static void Reflect(TypeBuilder<MiniMap>& t);

    void Start() override;
    void OnEnable() override;

    // The pointer's local x and y for a world position.
    Vector2 PointerPosition(const Vector3& world) const;

private:
    Routine StartCR();
    Routine ShownCR();
    float Axis(float centre, float worldOffset, float size, float side, const char* name) const;
    mutable bool sideReported_ = false;
};

}  // namespace pw
