// VtolInputButton: one of the two buttons of the VTOL tilt control. A touch that begins on it
// steps the angle once by singleMod (its sign tells raise from lower) and starts the servo sound;
// while the finger rests on it the angle moves at constMod; a finger that slides stops that until
// it rests again. The lift shows the released look and stops the servo. A mouse press and release
// act the same; a touch, which also moves the mouse, presses it once. With the VR presentation on
// and a gamepad in use, the pad's tilt buttons press it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class GenericController;
class Mesh;
class MeshFilter;
class VtolInputController;
class VtolSoundController;

class VtolInputButton : public Behaviour {
public:
    Ref<VtolInputController> thisController;
    Ref<MeshFilter> this_mesh;
    Ref<Mesh> reg_mesh, press_mesh;
    bool pressed = false;
    float update_time = 0;            // not read
    float singleMod = 1;              // one tap's step; > 0 raises, < 0 lowers
    float constMod = 1;               // factor of the continuous change while held
    Ref<VtolSoundController> soundController;
    float next_update_time = 0;       // not read
    float nextGamepadUpdateTime = 0;
    float gamepadUpdateInterval = 0;  // not read
    std::string keyToHold;            // not read
    bool mouseCheck = false;

    VtolInputButton();
    ~VtolInputButton() override;
    static void Reflect(TypeBuilder<VtolInputButton>& t);
    void Awake() override;
    void Update() override;
    void FingerBegin();
    void FingerStatic();
    void FingerEnd();
    void OnPointerDown() override;
    void OnPointerUp() override;

private:
    void Press();
    void ShowMesh(Mesh* mesh);
    std::unique_ptr<GenericController> gamepad_;  // the pad's profile, taken when the button is made
};

}  // namespace pw
