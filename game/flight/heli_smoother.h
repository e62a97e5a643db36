// HeliSmoother: the visual body of a helicopter, quadcopter or UFO, a separate object from the
// physics body (realThing) that HeliController2 flies. It follows the physics body each frame
// (position by a linear interpolation, rotation by a spherical one at twice its rate), makes
// itself the camera target with its cockpit anchor, hands the follow camera its preset and the
// scene hub the body mesh that the inside view hides, and offers the scene data the shadow
// switches, the burned texture and the shake.
//
// Guarantees: a preset index outside camera_infos changes nothing; without main_body_mesh the
// hub's body mesh is left as it was; without realThing it stays where it is.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"
#include "game/cameras/main_camera_controller.h"

namespace pw {

class HeliController;
class Material;
class MeshFilter;
class Texture2D;

class HeliSmoother : public Behaviour {
public:
    // References to the helicopter's parts, carried for the scene data.
    struct HeliParts {
        Ref<HeliController> heliController;
        Ref<Transform> mainRotor_axis;
        std::vector<Ref<Transform>> mainRotors;
        Ref<Transform> tailRotor;
        std::vector<Ref<GameObject>> pieces;
        static void Reflect(TypeBuilder<HeliParts>& t);
    };

    std::vector<CameraFollowInfo> camera_infos;
    int v_type = 0;
    HeliParts heli;
    Ref<MeshFilter> main_body_mesh;
    Ref<Transform> realThing;
    float rollRot1 = 0, rollRot2 = 0, pitchRot1 = 0, pitchRot2 = 0;
    float rotationDamping = 10;       // per second
    float damping = 10;               // per second
    float smooth = 0;
    float originalDamping = 0, originalRotDamp = 0, originalSmooth = 0;
    Ref<GameObject> shadowTop, shadowDown;
    Ref<Texture2D> regTexture, burnedTexture;
    Ref<Material> mainMaterial;
    Ref<Transform> insideTarget;
    bool topCheck = false, downCheck = false;

    static void Reflect(TypeBuilder<HeliSmoother>& t);
    void Start() override;
    void Update() override;

    void SetFollowCam(int set_);
    void Explode();
    void ShadowTop();
    void ShadowDown();
    void Pos1();
    void Pos2();
    void Shake();
    void ShakeOff();
};

}  // namespace pw
