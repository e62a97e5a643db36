// AirstripManager: the landing strips of a map (one per game scene). Strip i of `airstrips` has
// id i: that index is what the scene controller, the game modes and "Landed" speak of.
//
// What others use:
// - SetStartPosition(strip, spot, vehicle, canChange): puts the vehicle on take-off spot `spot` of
//   strip `strip` (its physics body takes the spot's position and rotation, with no velocity) and
//   makes that strip the current one. A strip index below 0 or past the end means strip 0; a spot
//   index outside the strip's spots (or no vehicle) logs
//   "AirstripManager    >>>>> MOVE PLANE <<<<<< ERROR    wrong position id or no vehicleRoot "
//   and leaves the vehicle where it is. With canChange the runway-operations button is shown.
//   The vehicle may be the template's root: the object that carries its Rigidbody (the vehicle
//   itself, else the first one below it) is the one moved.
// - gameModeObj: the running mode's root. Each landing that a strip counts reaches it as the
//   by-name message "Landed" with the int strip id (none required; unset, landings are counted
//   and not reported).
// - ChangeTakeOffPos() (also by name): the runway-operations action: next spot of the current
//   strip, wrapping, only while RunwayOpsButtonEnabled() (speed below 15 m/s); then 3 s of runway
//   alignment. The first press after a start or a take-off goes to spot 2 (spot 0 on a strip with
//   two spots, always spot 0 on a strip with one); on a strip with no spots it does nothing.
// - The button ("Land_op_button" unless `ops_button` is set; found hidden or shown) is shown after
//   a counted landing and after a placement with canChange, and hidden at take-off.
// - Landed counts per strip: LandingStrip::runway (landing_counter this run,
//   total_landing_counter stored under LandingStrip::TotalKey(scenario, strip_name)).
//
// Guarantees: a scene without strips logs once per placement and places nothing; the level-of-
// detail request of a placement always names an existing strip.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"
#include "game/flight/landing_strip.h"

namespace pw {

class GameObject;
class Rigidbody;
class Transform;

// Map marker settings of the strips.
struct AirstripMapSetup {
    Ref<GameObject> runway_signs_preMade;   // template of a strip's marker
    Ref<GameObject> town_sign;
    Vector3 runway_signs_offset;            // in the strip's axes

    static void Reflect(TypeBuilder<AirstripMapSetup>& t) {
        PW_FIELD(t, runway_signs_preMade);
        PW_FIELD(t, town_sign);
        PW_FIELD(t, runway_signs_offset);
    }
};

class AirstripManager : public Behaviour {
public:
    std::vector<Ref<LandingStrip>> airstrips;
    int starting_airstrip = 0;
    RunwayInfo actual_runway;                     // the current strip's counters
    std::vector<Ref<Transform>> actual_runway_pos;   // the current strip's take-off spots
    float total_landing_score = 0, total_landing_counter = 0;
    Ref<Behaviour> sceneController;               // the scene hub
    Ref<GameObject> vehicleRoot;                  // the vehicle being placed
    int actual_take_off_pos = 1;                  // the runway-operations button's current spot
    Ref<GameObject> ops_button;                   // "Land_op_button"
    bool canChange = false;
    Ref<GameObject> gameModeObj;                  // receives "Landed" with the strip id
    AirstripMapSetup airstripMapSetup;

    static constexpr float kOpsMaxSpeed = 15;     // m/s

    static void Reflect(TypeBuilder<AirstripManager>& t);
    static AirstripManager* Instance();

    void Awake() override;
    void Start() override;

    void SetStartPosition(int airS, int pos, GameObject* vehicle, bool canChange);
    // Take-off spot `pos` of strip `airS` (null when there is none); also readies the strip's
    // level-of-detail areas.
    Transform* GetStartPosition(int airS, int pos);
    void ChangeTakeOffPos();
    bool RunwayOpsButtonEnabled() const;
    void MovePlane(int id);
    void Landed(const RunwayInfo& runway, const std::vector<Ref<Transform>>& pos, int id);
    void TakeOff();

    // The index SetStartPosition uses for `airS`: 0 when it is negative or past the end, -1 when
    // the scene has no strips.
    int ValidStrip(int airS) const;
    // The vehicle's physics body (its own or the first below it), or null.
    Rigidbody* VehicleBody() const;

private:
    void FindOpsButton();
    void ReadyLodAreas(int strip);
};

}  // namespace pw
