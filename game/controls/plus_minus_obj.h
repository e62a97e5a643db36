// PlusMinusObj: one stepper-backed setting stored per vehicle in the preference store (float
// <vehicle> + "_/" + name, and int ... + "_/hasBeenSaved" once stored), with the load, bind and
// store of a list of them that the sticks and the plane share.
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/type_registry.h"

namespace pw {

class App;
class GameObject;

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

}  // namespace pw
