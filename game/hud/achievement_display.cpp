/*
 * Runs the toast in two stages: Setup fills it in and fixes the moment it may move, then Update
 * lifts it a little each frame until the visibility callback destroys the whole object. Update
 * does nothing while ready is false.
 */
#include "game/hud/achievement_display.h"

#include "engine/core/app.h"
#include "engine/render/text_mesh.h"
#include "game/common/text_handler.h"
#include "game/hud/gui_audio_controller.h"

namespace pw {

void AchievementDisplay::Reflect(TypeBuilder<AchievementDisplay>& t) {
    PW_FIELD(t, desc_disp);
    PW_FIELD(t, desc_line_length);
    PW_FIELD(t, ready);
    PW_FIELD(t, speed_v);
}

void AchievementDisplay::Setup(const std::string& txt, Gui_Audio_Controller* clicks) {
    if (desc_disp) desc_disp->text = TextHandler::Wrap(txt, desc_line_length, 0);
    ready = true;
    // Same game clock as the test in Update: set up at 10 s, the toast first moves on a frame
    // later than 12 s.
    startTime_ = float(GetApp().GetTime().time) + 2.0f;
    if (!clicks) clicks = Gui_Audio_Controller::Instance();
    if (clicks) clicks->PlaySound(0);
}

void AchievementDisplay::Update() {
    App& app = GetApp();
    if (!ready || float(app.GetTime().time) <= startTime_) return;
    Transform& t = GetTransform();
    Vector3 p = t.Position();
    p.y += speed_v * float(app.GetTime().deltaTime);
    t.SetPosition(p);
}

void AchievementDisplay::OnBecameInvisible() {
    // Called when the last camera that saw it stops seeing it (a toast never seen never gets here).
    GetApp().Destroy(&GetGameObject());
}

}  // namespace pw
