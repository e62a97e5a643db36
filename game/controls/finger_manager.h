// FingerManager: the touch dispatcher of a game scene (on the object "FingerManager"). Late in each
// frame it casts a ray from the interface camera through each new touch, remembers the colliders
// the finger began on, and sends them the touch's phases as by-name messages carrying the Touch:
// "FingerBegin", "FingerMove", "FingerStatic" (with "Select"), "FingerEnd". Each message also goes
// to the dispatcher's own object (not "Select"). No receiver is required.
//
// Guarantees: every control a finger began on gets "FingerEnd" when that finger lifts or is
// cancelled, wherever it lifts, and the finger's record is removed then (a cancelled touch ends
// like a lift, so a held fire button never keeps firing). Colliders destroyed meanwhile are skipped.
// Sharp edge: touchedSomething is one flag for all fingers: a new touch that misses every control,
// and every ending touch, stop the moves and rests of fingers still held (their ends still come).
// While the ray camera is missing or disabled no touch is seen ("MyChangeCamera" replaces it).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/input/touch.h"
#include "engine/math/math.h"
#include "engine/physics/physics_types.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class Camera;
class Collider;

class FingerManager : public Behaviour {
public:
    struct Finger {
        Touch touch;                          // as it began
        bool moved = false;
        std::vector<Ref<Collider>> colliders; // what the touch began on
    };

    Ref<Camera> guiCamera;              // the camera of "Camera_gui" at creation
    std::vector<Finger> fingers;
    Ref<GameObject> storedTo;           // the object last hit by a beginning touch
    Ref<GameObject> to;                 // the object last sent a message
    bool goTrought = false;             // scene data: a beginning touch reaches every collider on its ray
    RaycastHit hit;
    std::vector<RaycastHit> hits;
    Ray ray;
    bool touchedSomething = false;

    static void Reflect(TypeBuilder<FingerManager>& t);
    void Awake() override;
    void LateUpdate() override;

    // "MyChangeCamera": the camera whose rays pick the controls from now on (a pointer or a Ref).
    void MyChangeCamera(Camera* camera);
    void MyChangeCameraRef(const Ref<Camera>& camera);
    // One touch of this frame, as the late step handles it.
    void HandleTouch(const Touch& touch);

private:
    void Began(const Touch& touch);
    void MovedOrRested(const Touch& touch, bool rested);
    void Ended(const Touch& touch);
    void Send(GameObject& target, MessageId name, const Touch& touch);
};

}  // namespace pw
