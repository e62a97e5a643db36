/*
 * Moves setting values between the preference store, a list of records and the steppers that edit
 * them. Load comes first, because it builds the save_name keys that Save writes under. Update then
 * copies a stepper's value into its records, and Save writes what the records hold, so a change
 * not yet taken over by Update isn't stored. Records and steppers are matched by id alone.
 */
#include "game/controls/plus_minus_obj.h"

#include "engine/core/app.h"
#include "game/controls/plus_minus_controller.h"

namespace pw {

namespace PlusMinusStore {

// Until the HUD keeps the list of steppers, a record binds straight to every stepper of its id.
static std::vector<PlusMinusController*> SteppersWithId(App& app, int id) {
    std::vector<PlusMinusController*> out;
    for (PlusMinusController* c : app.FindObjectsOfType<PlusMinusController>(true))
        if (c->id == id) out.push_back(c);
    return out;
}

void Load(App& app, std::vector<PlusMinusObj>& infos, const std::string& vehicleResource, GameObject& owner) {
    PreferenceStore& prefs = app.Prefs();
    for (PlusMinusObj& info : infos) {
        info.save_name = vehicleResource + "_/" + info.name;
        // The mark tells a stored value from an absent one: without it a setting never stored
        // would lose its authored default to whatever GetFloat gives for an unknown key.
        if (prefs.GetInt(info.save_name + "_/hasBeenSaved") > 0) {
            info.hasBeenSaved = true;
            info.actual_value = prefs.GetFloat(info.save_name);
        }
        for (PlusMinusController* c : SteppersWithId(app, info.id)) c->Setup(info.actual_value, info.mod, &owner);
    }
}

void Update(App& app, std::vector<PlusMinusObj>& infos, int id) {
    auto steppers = SteppersWithId(app, id);
    // With no stepper of this id the records keep the value they have.
    if (steppers.empty()) return;
    for (PlusMinusObj& info : infos)
        if (info.id == id) info.actual_value = steppers.front()->actual_value;
}

void Save(App& app, std::vector<PlusMinusObj>& infos) {
    PreferenceStore& prefs = app.Prefs();
    for (PlusMinusObj& info : infos) {
        prefs.SetFloat(info.save_name, info.actual_value);
        if (!info.hasBeenSaved) {
            prefs.SetInt(info.save_name + "_/hasBeenSaved", 1);
            info.hasBeenSaved = true;
        }
    }
}

}  // namespace PlusMinusStore

}  // namespace pw
