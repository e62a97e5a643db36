// InGameInfoNext: the next button of the info window. "FingerBegin" and the pointer's press show
// the pressed face (meshes[1]); "FingerEnd" shows the normal face (meshes[0]), calls the window's
// MyNext and clicks; the pointer's release does the same without the click; a VR click shows the
// pressed face and calls MyNext. A tap arrives both ways; the window's cool-down keeps it to one
// "NextInfo".
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"
#include "game/common/i_vr_button.h"

namespace pw {

class InGameInfoWindow;
class Mesh;
class MeshFilter;

class InGameInfoNext final : public Behaviour, public IVRButton {
public:
    Ref<InGameInfoWindow> infoWindow;
    std::vector<Ref<Mesh>> meshes;  // 0 normal face, 1 pressed face
    Ref<MeshFilter> meshFilter;
    int sound_id = 0;

    static void Reflect(TypeBuilder<InGameInfoNext>& t);

    void OnEnable() override { ShowFace(0); }
    void FingerBegin() { ShowFace(1); }
    void FingerEnd();
    void OnPointerDown() override { ShowFace(1); }
    void OnPointerUp() override;
    void OnVrInput() override;

private:
    void ShowFace(size_t i);
    void Next();
};

}  // namespace pw
