// Steppers: a value changed in fixed steps by a plus and a minus key beside a stick, shown as text
// and reported to its owner by the by-name message "PlusMinusUpdate"; and the record that stores
// one stepper-backed setting per vehicle in the preference store.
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

struct PlusMinusObj {
    std::string name;
    std::string save_name;   // built at set-up: vehicle resource + "_/" + name
    int id = 0;
    float mod = 0.1f;
    float actual_value = 0;  // the scene value is the default
    bool hasBeenSaved = false;

    static void Reflect(TypeBuilder<PlusMinusObj>& t) {
        PW_FIELD(t, name);
        PW_FIELD(t, save_name);
        PW_FIELD(t, id);
        PW_FIELD(t, mod);
        PW_FIELD(t, actual_value);
        PW_FIELD(t, hasBeenSaved);
    }
};

// Loading, binding and storing of a list of stepper records, shared by the sticks and the plane.
namespace PlusMinusStore {
// Stored values replace the authored ones; each record is bound to the stepper of its id with
// `owner` as the object that hears "PlusMinusUpdate".
void Load(App& app, std::vector<PlusMinusObj>& infos, const std::string& vehicleResource, GameObject& owner);
// Takes the value of every record with this id from its stepper.
void Update(App& app, std::vector<PlusMinusObj>& infos, int id);
// Stores every value, and the saved mark the first time.
void Save(App& app, std::vector<PlusMinusObj>& infos);
}  // namespace PlusMinusStore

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
    int device = 0;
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
    bool isSetup_ = false;
};

class PlusMinusButton : public Behaviour {
public:
    Ref<PlusMinusController> thisController;
    bool isPlus = true;
    bool pressed = false;
    float update_time = 0.2f;      // repeat interval, scaled seconds
    float mod = 1;
    float next_update_time = 0;
    bool mouseCheck = false;

    static void Reflect(TypeBuilder<PlusMinusButton>& t);
    void Start() override;
    void FingerBegin();
    void FingerStatic();
    void FingerEnd();
    void OnPointerDown() override;
    void OnPointerUp() override;

private:
    void RepeatCheck();
};

}  // namespace pw
