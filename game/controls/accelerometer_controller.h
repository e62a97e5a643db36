// Device tilt turned into roll and pitch values in -1..1 with a dead zone, a use range, a gain and
// a calibration zero point.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class AccelerometerController : public Behaviour {
public:
    float accelerometerSpeed = 1;        // gain on the dead-zoned tilt
    Vector3 accelCalib;                  // zero point: y lateral, z forward
    float xSmooth = 0;
    float ySmooth = 0;                   // roll, -1..1
    float zSmooth = 0;                   // pitch, -1..1
    bool useAccelerometer = true;
    float calibrationModifier = 0;
    Ref<GameObject> debugGui;
    bool debug = false;
    Vector3 accelerator;                 // last raw reading, g
    float yCalc = 0;
    float zCalc = 0;
    Vector2 low_sens_area{0.1f, 0.1f};   // dead zones: x pitch, y roll
    Vector2 acc_use_area{0.6f, 0.5f};    // range beyond the dead zone to full deflection
    Vector2 acc_norm;                    // calibrated tilt: x forward, y lateral

    static void Reflect(TypeBuilder<AccelerometerController>& t);

    void Start() override;
    void Update() override;

    // One tilt step with reading `a` (g) and smoothing factor `clockSeconds` (the game clock,
    // clamped to 0..1: once the clock has passed 1 s each output equals its target).
    void Process(const Vector3& a, float clockSeconds);
    void Calibrate();
    // Reads the preference keys as at scene start.
    void LoadSettings();

private:
    Vector3 ReadAcceleration() const;
};

}  // namespace pw
