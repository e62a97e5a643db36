/*
 * Holds a stepper's value, shows it as text and places the stepper beside one of the two stick
 * anchors. Setup must run first: it stores the value, the step, the listener and both candidate
 * positions. Enabling the component then picks a position by remote mode, and ButtonPress changes
 * the value and tells the listener.
 */
#include "game/controls/plus_minus_controller.h"

#include "game/controls/control_scene.h"

#include <cstdio>

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/text_mesh.h"
#include "game/controls/input_controller.h"

namespace pw {

void PlusMinusController::Reflect(TypeBuilder<PlusMinusController>& t) {
    PW_FIELD(t, isHorizontal);
    PW_FIELD(t, usesRemotePos);
    PW_FIELD(t, remotePos);
    PW_FIELD(t, dist_from_remote);
    PW_FIELD(t, obj_scale);
    PW_FIELD(t, control_obj);
    PW_FIELD(t, id);
    PW_FIELD(t, disp_text);
    PW_FIELD(t, actual_value);
    PW_FIELD(t, modifier);
    PW_FIELD(t, max_value);
    PW_FIELD(t, left_anchor);
    PW_FIELD(t, right_anchor);
    PW_MESSAGE(t, ButtonPress);
}

// Seven significant digits hide float noise, so 0.3f prints as 0.3. The short form is cut, not
// rounded: 0.25 shows as "0.2", and 12.5 as "12.".
std::string PlusMinusController::DisplayText(float v, std::string* full) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", double(v));
    std::string s = buf;
    if (full) *full = s;
    return s.size() > 2 ? s.substr(0, 3) : s;
}

void PlusMinusController::ShowValue(float v) {
    std::string full;
    std::string shown = DisplayText(v, &full);
    print_string = full;
    if (disp_text) disp_text->text = shown;
}

void PlusMinusController::Setup(float actual, float mod, GameObject* obj) {
    // The layout of the scene's device class, whatever the stepper was authored with.
    if (IControlScene* scene = FindControlScene(GetApp())) device = scene->DeviceClass();
    float d = 0;
    if (!dist_from_remote.empty()) {
        // A device class past the table's end uses its last entry.
        int i = Mathf::Clamp(device, 0, int(dist_from_remote.size()) - 1);
        d = dist_from_remote[size_t(i)];
    }
    Transform& self = GetTransform();
    if (left_anchor && right_anchor) {
        Vector3 l = left_anchor->Position(), r = right_anchor->Position();
        if (isHorizontal) {
            Vector3 up = self.TransformDirection({0, d, 0});
            left_stick_pos = l + up;
            right_stick_pos = r + up;
        } else {
            // The offsets mirror each other: with d = 2 and no rotation, the left position lies 2
            // below its anchor's x and the right one 2 above.
            Vector3 side = self.TransformDirection({d, 0, 0});
            left_stick_pos = l - side;
            right_stick_pos = r + side;
        }
    }
    actual_value = actual;
    modifier = mod;
    control_obj = obj;
    ShowValue(actual_value);
    isSetup_ = true;
}

void PlusMinusController::OnEnable() {
    if (isSetup_) EnableSetup();
}

// Setup only computes the positions; the move happens here. Remote modes count from 1, so mode 2
// reads remotePos[1], and a mode outside the table leaves the stepper where it is.
void PlusMinusController::EnableSetup() {
    if (!usesRemotePos) return;
    InputController* ic = InputController::Instance();
    int rm = ic ? ic->remote_mode : InputController::DefaultRemoteMode;
    if (rm < 1 || rm > int(remotePos.size())) return;
    GetTransform().SetPosition(remotePos[size_t(rm - 1)] != 0 ? right_stick_pos : left_stick_pos);
}

void PlusMinusController::ButtonPress(float val) {
    if (!isSetup_) {
        Log::Info("PlusMinusController   id : " + std::to_string(id) + " not setup !!! ");
        return;
    }
    float v = actual_value + modifier * val;
    tmp_val = v;
    // Half a step of slack absorbs rounding at the top. With modifier 0.1 and max_value 1, a sum
    // of 1.02 is accepted and clamped to 1, while 1.1 is refused without a message.
    if (v < 0 || v > max_value + modifier / 2) return;
    v = Mathf::Min(v, max_value);
    // A remainder under half a step, such as 0.00000001 after stepping down, becomes exactly 0.
    if (v < modifier / 2) v = 0;
    actual_value = v;
    ShowValue(v);
    // Sent after actual_value is updated, so a listener that reads it back gets the new value.
    if (control_obj) control_obj->SendMessage("PlusMinusUpdate", id);
}

}  // namespace pw
