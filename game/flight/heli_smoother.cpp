/*
 * Eases this object towards realThing every frame and serves the camera, shadow and shake requests
 * made on it. Start must run before Shake or ShakeOff, because it stores the damping and smooth
 * values that those two work from. Shake changes the damping fields Update reads, so its effect
 * shows from the next Update on. The two shadow methods share a pair of flags that keep one of
 * them in force at a time.
 */
#include "game/flight/heli_smoother.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture2d.h"
#include "game/flight/flight_scene.h"
#include "game/flight/heli_controller.h"

namespace pw {

void HeliSmoother::HeliParts::Reflect(TypeBuilder<HeliParts>& t) {
    PW_FIELD(t, heliController);
    PW_FIELD(t, mainRotor_axis);
    PW_FIELD(t, mainRotors);
    PW_FIELD(t, tailRotor);
    PW_FIELD(t, pieces);
}

void HeliSmoother::Reflect(TypeBuilder<HeliSmoother>& t) {
    PW_FIELD(t, camera_infos);
    PW_FIELD(t, v_type);
    PW_FIELD(t, heli);
    PW_FIELD(t, main_body_mesh);
    PW_FIELD(t, realThing);
    PW_FIELD(t, rotationDamping);
    PW_FIELD(t, damping);
    PW_FIELD(t, smooth);
    PW_FIELD(t, shadowTop);
    PW_FIELD(t, shadowDown);
    PW_FIELD(t, regTexture);
    PW_FIELD(t, burnedTexture);
    PW_FIELD(t, mainMaterial);
    PW_FIELD(t, insideTarget);
    PW_MESSAGE(t, SetFollowCam);
    PW_MESSAGE(t, Explode);
    PW_MESSAGE(t, ShadowTop);
    PW_MESSAGE(t, ShadowDown);
    PW_MESSAGE(t, Pos1);
    PW_MESSAGE(t, Pos2);
    PW_MESSAGE(t, Shake);
    PW_MESSAGE(t, ShakeOff);
}

void HeliSmoother::Start() {
    IFlightScene* scene = FindFlightScene(GetApp());
    originalDamping = damping;
    originalRotDamp = rotationDamping;
    originalSmooth = smooth;
    // Starts on the body, so the first frames do not glide in from wherever the object was placed.
    if (realThing) GetTransform().SetPosition(realThing->Position());
    if (scene) {
        scene->SetCameraTarget(&GetTransform(), insideTarget.Get());
        if (main_body_mesh) scene->SetBodyMesh(&main_body_mesh->GetGameObject());
    }
    SetFollowCam(0);
}

void HeliSmoother::Update() {
    if (!realThing) return;
    float dt = float(GetApp().GetTime().deltaTime);
    Transform& self = GetTransform();
    // With damping 10 and a 0.02 second frame, the position closes 0.2 of the gap and the
    // rotation, with rotationDamping also 10, closes 0.4.
    self.SetPositionAndRotation(Vector3::Lerp(self.Position(), realThing->Position(), dt * damping),
                                Quaternion::Slerp(self.Rotation(), realThing->Rotation(), dt * rotationDamping * 2));
}

void HeliSmoother::SetFollowCam(int set_) {
    Log::Debug("[HeliSmoother] SetFollowCam() set_ " + std::to_string(set_));
    if (set_ < 0 || set_ >= int(camera_infos.size())) return;
    if (MainCameraController* cam = MainCameraController::Instance()) cam->SetFollowCam(camera_infos[size_t(set_)]);
}

void HeliSmoother::Explode() {
    if (mainMaterial) mainMaterial->mainTexture = burnedTexture;
}

void HeliSmoother::ShadowTop() {
    // Both flags start false, so the first call of either method takes effect; repeats return
    // before touching the objects.
    if (topCheck) return;
    topCheck = true;
    downCheck = false;
    if (shadowTop) shadowTop->SetActive(true);
    if (shadowDown) shadowDown->SetActive(false);
}

void HeliSmoother::ShadowDown() {
    if (downCheck) return;
    downCheck = true;
    topCheck = false;
    if (shadowDown) shadowDown->SetActive(true);
    if (shadowTop) shadowTop->SetActive(false);
}

void HeliSmoother::Pos1() {
    if (!realThing) return;
    Quaternion q = realThing->Rotation();
    // These are raw quaternion components, not angles in degrees.
    pitchRot1 = q.x;
    rollRot1 = q.z;
}

void HeliSmoother::Pos2() {
    if (!realThing) return;
    Quaternion q = realThing->Rotation();
    pitchRot2 = q.x;
    rollRot2 = q.z;
}

void HeliSmoother::Shake() {
    smooth = 0;
    // Scaled from the stored originals, so repeated calls do not compound: an original 10 gives
    // 100 each time, not 1000.
    rotationDamping = originalRotDamp * 10;
    damping = originalDamping * 3;
}

void HeliSmoother::ShakeOff() {
    smooth = originalSmooth;
    rotationDamping = originalRotDamp;
    damping = originalDamping;
}

}  // namespace pw
