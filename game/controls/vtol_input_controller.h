// VtolInputController: the VTOL's engine-angle control beside the left touch stick: a number
// display and two buttons (VtolInputButton) that raise and lower the angle between minVal and
// maxVal. Each change goes to the plane, which turns its engines. At start1 the control takes its
// place from the stick (the offset and scale of the device class) and sets the start angle.
// Its children show only when the vehicle tilts its engines; without a plane the angle and the
// display still change.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class ControlTarget;
class TextMesh;
class Transform;
class VtolSoundController;

// The whole number nearest to an angle as the display shows it; halves go to the even neighbour.
std::string VtolAngleText(float angle);

class VtolInputController : public Behaviour {
public:
    Ref<ControlTarget> planeController;            // the scene's plane when none is given
    std::vector<Vector3> gui_offset;               // per device class, stick space, applied at 0.1
    std::vector<Vector3> gui_scales;               // per device class: x scales the control
    Ref<TextMesh> text_display;
    float startRotation = 0;
    Ref<VtolSoundController> vtolSoundController;  // not read
    Ref<Transform> left_stick;                     // the object "LeftStick" when none is given
    bool hasStarted = false;
    float actualVal = 0;
    float maxVal = 90, minVal = 0;
    float updateSpeed = 30;                        // per second

    static void Reflect(TypeBuilder<VtolInputController>& t);
    void Start() override;
    // One step: the angle changes by vl at once.
    void UpdateVectorSingle(float vl);
    // Continuous change: the angle changes by vl * updateSpeed per second of frame time.
    void UpdateVector(float vl);

private:
    Routine Setup();
    void Place(int device);
    void Apply();
    void ShowChildren(bool on);
};

}  // namespace pw
