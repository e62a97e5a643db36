// ProInvertedButton: the on-screen toggle of the helicopters' pro inverted-flight control. Each
// "FingerEnd" from the touch dispatcher flips it, tells the input controller and shows the face of
// the new state. The HUD shows it for helicopters that offer the control.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class InputController;
class Mesh;
class MeshFilter;

class ProInvertedButton final : public Behaviour {
public:
    Ref<InputController> inputController;  // scene data; the scene's one when not set
    std::vector<Ref<Mesh>> meshes;         // 0 off face, 1 on face
    Ref<MeshFilter> thisMesh;              // the face
    bool pressed = false;                  // the toggle is on

    static void Reflect(TypeBuilder<ProInvertedButton>& t);

    void FingerEnd();
};

}  // namespace pw
