/*
 * Turns touch, pointer and VR input into a change of button face and a request to the linked
 * window.
 */
#include "game/hud/in_game_info_next.h"

#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "game/hud/gui_audio_controller.h"
#include "game/hud/in_game_info_window.h"

namespace pw {

void InGameInfoNext::Reflect(TypeBuilder<InGameInfoNext>& t) {
    PW_FIELD(t, infoWindow);
    PW_FIELD(t, meshes);
    PW_FIELD(t, meshFilter);
    PW_FIELD(t, sound_id);
    PW_MESSAGE(t, FingerBegin);
    PW_MESSAGE(t, FingerEnd);
}

void InGameInfoNext::ShowFace(size_t i) {
    // An index past the list or an empty slot gives null, and the face on show stays.
    Mesh* m = i < meshes.size() ? meshes[i].Get() : nullptr;
    if (!meshFilter || !m) return;
    meshFilter->SetSharedMesh(m);
}

void InGameInfoNext::Next() {
    if (auto* w = infoWindow.Get()) w->MyNext();
}

void InGameInfoNext::FingerEnd() {
    ShowFace(0);
    Next();
    // Only the touch path clicks, so a tap that also arrives as a pointer release sounds once.
    if (auto* clicks = Gui_Audio_Controller::Instance()) clicks->PlaySound(sound_id);
}

void InGameInfoNext::OnPointerUp() {
    ShowFace(0);
    Next();
}

void InGameInfoNext::OnVrInput() {
    ShowFace(1);
    Next();
}

}  // namespace pw
