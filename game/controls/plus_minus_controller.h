// PlusMinusController: one stepper, a value changed in fixed steps by its plus and minus keys
// beside a stick, shown as text and reported to its owner by the by-name message
// "PlusMinusUpdate". It stands beside the left or the right stick by the transmitter layout.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/math.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class GameObject;
class TextMesh;

class PlusMinusController : public Behaviour {
public:
    bool isHorizontal = false;
    bool usesRemotePos = false;
    std::vector<float> remotePos{0, 0, 0, 0};    // by remote_mode - 1; non-zero: the right stick's side
    std::vector<float> dist_from_remote;         // by device class
    std::vector<float> obj_scale;
    Ref<GameObject> control_obj;
    int id = 0;
    Ref<TextMesh> disp_text;
    float actual_value = 0;
    float modifier = 0.1f;
    float max_value = 1;
    std::string print_string;
    Vector3 left_stick_pos;
    Vector3 right_stick_pos;
    int device = 0;                // the scene's device class, taken at Setup
    float tmp_val = 0;
    Ref<Transform> left_anchor;    // the HUD's left and right stick anchors
    Ref<Transform> right_anchor;

    static void Reflect(TypeBuilder<PlusMinusController>& t);

    bool IsSetup() const { return isSetup_; }
    void Setup(float actual, float mod, GameObject* obj);
    void ButtonPress(float val);
    void OnEnable() override;
    void EnableSetup();

    // The text the value shows: at most 3 characters of its general decimal form.
    static std::string DisplayText(float v, std::string* full = nullptr);

private:
    // print_string = the value's text; disp_text shows its first 3 characters.
    void ShowValue(float v);
    bool isSetup_ = false;
};

}  // namespace pw
