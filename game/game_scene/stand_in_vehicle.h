// StandInVehicle: a placeholder aircraft for game scenes until the flight models exist. At its
// start it registers with the scene controller as a plane (ready at once) or as a helicopter, and
// it counts the pause messages the scene controller broadcasts to it.
#pragma once

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class StandInVehicle final : public Behaviour {
public:
    bool helicopter = false;
    int vehicleType = 2;      // the helicopter family's vehicle type
    bool waterOnly = false;
    bool canLandOnWater = false;

    static void Reflect(TypeBuilder<StandInVehicle>& t) {
        PW_FIELD(t, helicopter);
        PW_FIELD(t, vehicleType);
        PW_FIELD(t, waterOnly);
        PW_FIELD(t, canLandOnWater);
        PW_MESSAGE(t, PauseGame);
        PW_MESSAGE(t, UnPauseGame);
    }

    void Start() override;
    void PauseGame() { ++pauses_; paused_ = true; }
    void UnPauseGame() { ++unpauses_; paused_ = false; }
    int Pauses() const { return pauses_; }
    int UnPauses() const { return unpauses_; }
    bool Paused() const { return paused_; }

private:
    int pauses_ = 0, unpauses_ = 0;
    bool paused_ = false;
};

}  // namespace pw
