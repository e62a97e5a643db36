/*
 * While the tilt control is enabled, each frame's raw reading passes through calibration, dead
 * zone, range scaling, clamping, gain and smoothing, in that order, to reach ySmooth and zSmooth.
 * Start loads the zero point, gain and on/off switch from the preferences; Calibrate takes a new
 * zero point and writes it back under the same keys, so the next load finds it.
 */
#include "game/controls/accelerometer_controller.h"

#include "engine/core/app.h"
#include "engine/core/transform.h"
#include "game/controls/device_input.h"

namespace pw {

void AccelerometerController::Reflect(TypeBuilder<AccelerometerController>& t) {
    PW_FIELD(t, accelerometerSpeed);
    PW_FIELD(t, accelCalib);
    PW_FIELD(t, useAccelerometer);
    PW_FIELD(t, calibrationModifier);
    PW_FIELD(t, debugGui);
    PW_FIELD(t, debug);
    PW_FIELD(t, low_sens_area);
    PW_FIELD(t, acc_use_area);
    PW_MESSAGE(t, Calibrate);
}

void AccelerometerController::LoadSettings() {
    PreferenceStore& prefs = GetApp().Prefs();
    accelCalib.y = prefs.GetFloat("AccelCalibY");
    accelCalib.z = prefs.GetFloat("AccelCalibZ");
    float sens = prefs.GetFloat("AccelerometerSensitivity");
    // A stored value below the slider's lowest setting (or none) starts at the default gain.
    accelerometerSpeed = sens >= 0.3f ? sens : 1.3f;
    useAccelerometer = prefs.GetInt("Accel") == 1;
}

void AccelerometerController::Start() { LoadSettings(); }

Vector3 AccelerometerController::ReadAcceleration() const { return DeviceInput::Acceleration(GetApp()); }

void AccelerometerController::Update() {
    if (!useAccelerometer) return;
    Process(ReadAcceleration(), float(GetApp().GetTime().time));
}

void AccelerometerController::Process(const Vector3& a, float clockSeconds) {
    accelerator = a;
    // Device x is measured against accelCalib.y and device z against accelCalib.z, the same
    // pairing that Calibrate stores.
    float lateral = a.x - accelCalib.y;
    float forward = a.z - accelCalib.z;
    acc_norm = {forward, lateral};
    // Subtracting the dead zone makes the output start from 0 at its edge instead of jumping:
    // lateral 0.35 with the default areas gives (0.35 - 0.1) / 0.5 = 0.5.
    if (lateral > low_sens_area.y || lateral < -low_sens_area.y)
        yCalc = (lateral - low_sens_area.y * Mathf::Sign(lateral)) / acc_use_area.y;
    else
        yCalc = 0;
    if (forward > low_sens_area.x || forward < -low_sens_area.x)
        zCalc = -(forward - low_sens_area.x * Mathf::Sign(forward)) / acc_use_area.x;
    else
        zCalc = 0;
    yCalc = Mathf::Clamp(yCalc, -1.0f, 1.0f);
    zCalc = Mathf::Clamp(zCalc, -1.0f, 1.0f);
    // The smoothing factor is the game clock itself: it only smooths during the first second.
    float k = Mathf::Clamp01(clockSeconds);
    ySmooth = Mathf::Lerp(ySmooth, yCalc * accelerometerSpeed, k);
    zSmooth = Mathf::Lerp(zSmooth, zCalc * accelerometerSpeed, k);
    // A gain above 1 can push the target past full deflection, 0.9 * 1.3 = 1.17, hence this second
    // clamp.
    ySmooth = Mathf::Clamp(ySmooth, -1.0f, 1.0f);
    zSmooth = Mathf::Clamp(zSmooth, -1.0f, 1.0f);
}

void AccelerometerController::Calibrate() {
    Vector3 a = ReadAcceleration();
    accelCalib.y = a.x + calibrationModifier;
    accelCalib.z = a.z + calibrationModifier;
    GetApp().Prefs().SetFloat("AccelCalibY", accelCalib.y);
    GetApp().Prefs().SetFloat("AccelCalibZ", accelCalib.z);
}

}  // namespace pw
