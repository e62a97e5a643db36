/*
 * Combines two conditions, the area flag on_ and mainSwitch, into the running state ms, which
 * gates the motion. SimpleEnable, SimpleDisable and LateSetup recompute ms through SwitchOn and
 * SwitchOff, which also handle sound and particles. While ms is set, Update turns the head and
 * blades, and LateUpdate corrects the sign of the head's speed for the next Update.
 */
#include "game/world/fan_controller.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "game/world/fan_wind_trigger.h"

namespace pw {

void FanController::Reflect(TypeBuilder<FanController>& t) {
    PW_FIELD(t, mainSwitch);
    PW_FIELD(t, rotationOn);
    PW_FIELD(t, rotationSpeed);
    PW_FIELD(t, bladesSpeed);
    PW_FIELD(t, useParticles);
    PW_FIELD(t, particleObj);
    PW_FIELD(t, bladesOn);
    PW_FIELD(t, windTrigger);
    PW_FIELD(t, windPower);
    PW_FIELD(t, windTorque);
    PW_FIELD(t, topPart);
    PW_FIELD(t, blades);
    PW_FIELD(t, ms);
    PW_MESSAGE(t, SimpleEnable);
    PW_MESSAGE(t, SimpleDisable);
    PW_MESSAGE(t, LateSetup);
}

// Clears ms even if the scene data had it set, so a fan stays still until its area or the game
// mode switches it on.
void FanController::Awake() { SwitchOff(); }

void FanController::SwitchOn() {
    ms = true;
    if (auto* sound = GetComponent<AudioSource>()) sound->Play();
    if (useParticles && particleObj) particleObj->SetActive(true);
}

void FanController::SwitchOff() {
    ms = false;
    if (auto* sound = GetComponent<AudioSource>()) sound->Stop();
    if (particleObj) particleObj->SetActive(false);
}

void FanController::SimpleEnable() {
    on_ = true;
    if (mainSwitch) SwitchOn();
}

void FanController::SimpleDisable() {
    on_ = false;
    SwitchOff();
}

// Has to be called after mainSwitch changes on an active fan, because Update looks only at ms.
void FanController::LateSetup() {
    if (on_ && mainSwitch)
        SwitchOn();
    else
        SwitchOff();
}

void FanController::Update() {
    if (!ms) {
        if (particleObj && particleObj->ActiveSelf()) particleObj->SetActive(false);
        return;
    }
    const float dt = GetApp().GetTime().deltaTime;
    if (rotationOn && topPart) {
        Vector3 e = topPart->LocalEulerAngles();
        e.y += rotationSpeed * dt;
        topPart->SetLocalEulerAngles(e);
    }
    if (bladesOn) {
        if (blades) {
            Vector3 e = blades->LocalEulerAngles();
            // At 720 degrees per second and a dt of 0.02 the blades turn 14.4 degrees.
            e.z += bladesSpeed * dt;
            blades->SetLocalEulerAngles(e);
        }
        // Restarts a sound that has played to its end while the blades are still on.
        if (auto* sound = GetComponent<AudioSource>(); sound && !sound->IsPlaying()) sound->Play();
    }
}

float FanController::SwaySpeed(float y, float speed) {
    const float size = std::fabs(speed);
    // Yaw runs from 0 to 360, so 310 means 50 degrees to the negative side. At speed 20, a yaw of
    // 55 gives -20, 305 gives 20 and 30 keeps the current sign.
    if (y > 50 && y <= 100) return -size;   // past the positive limit: back toward 0
    if (y >= 250 && y < 310) return size;   // past the negative limit: back toward 360
    return speed;
}

void FanController::LateUpdate() {
    if (!rotationOn || !ms || !topPart) return;
    rotationSpeed = SwaySpeed(topPart->LocalRotation().EulerAngleY(), rotationSpeed);
}

}  // namespace pw
