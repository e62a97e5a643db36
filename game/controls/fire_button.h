// FireButton, AutoFireButton, MagnetButton: the aircraft's on-screen buttons. A fire button holds
// the weapon system's firing flag while a finger is on it ("FingerBegin" to "FingerEnd", which the
// dispatcher sends wherever the finger lifts); the auto-fire button toggles automatic fire on
// "FingerEnd" and shows its look; a magnet button cycles the cargo hook's magnet on "FingerEnd" or
// a mouse release over it. Each stays inert until its target links it (Setup).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/reflect/type_registry.h"
#include "game/controls/magnet_button_target.h"
#include "game/controls/weapon_button_target.h"

namespace pw {

class Mesh;
class MeshFilter;

class FireButton : public Behaviour {
public:
    bool ready = false;
    Ref<WeaponButtonTarget> weaponController;

    static void Reflect(TypeBuilder<FireButton>& t);
    void Setup(WeaponButtonTarget* weapons);
    void FingerBegin();
    void FingerEnd();
};

class AutoFireButton : public Behaviour {
public:
    bool ready = false;
    Ref<WeaponButtonTarget> weaponController;
    std::vector<Ref<Mesh>> meshes;   // [0] automatic fire off, [1] on
    Ref<MeshFilter> thisMesh;
    bool status = false;

    static void Reflect(TypeBuilder<AutoFireButton>& t);
    void Setup(WeaponButtonTarget* weapons);
    void CheckMesh(int st);
    void FingerEnd();
};

class MagnetButton : public Behaviour {
public:
    Ref<MeshFilter> main_mesh;
    std::vector<Ref<Mesh>> buttonStatus;  // one look per magnet status
    bool ready = false;
    Ref<MagnetButtonTarget> cargoController;
    int actual_status = 0;

    static void Reflect(TypeBuilder<MagnetButton>& t);
    void Setup(MagnetButtonTarget* cargo);
    void SetStatus(int id);
    void FingerEnd();
    void OnPointerUp() override;
};

}  // namespace pw
