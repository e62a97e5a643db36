/*
 * Checks how ControlVehicle passes the input controller's values to the plane, using a FlightRig
 * that supplies both. The vehicle type decides whether the plane receives anything, pro mode
 * whether the turn is included, and an absent plane must do no harm.
 */
#include "game/controls/control_target.h"

#include <gtest/gtest.h>

#include "../flight/flight_rig.h"

namespace pw {
namespace {

TEST(ControlTarget, ControlVehicleHandsThePlaneItsValuesAndTheTurnOnlyInProMode) {
    struct Case { int v_type; bool proMode; bool takes; bool takesTurn; } cases[] = {
        {1, false, true, false},
        {1, true, true, true},
        {2, true, false, false},  // a helicopter reads the values itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "v_type " << c.v_type << " proMode " << c.proMode);
        FlightRig rig;
        rig.input->planeController = rig.plane;
        rig.input->v_type = c.v_type;
        rig.plane->proMode = c.proMode;
        // Cleared first, so that a 0 afterwards means the value was not handed over.
        rig.plane->thrustInput = rig.plane->turnInput = rig.plane->rollInput = rig.plane->pitchInput = 0;
        // Four different values, so that two swapped axes would be noticed.
        rig.Controls(0.8f, -0.5f, 0.25f, -0.75f);
        rig.input->ControlVehicle();
        EXPECT_FLOAT_EQ(rig.plane->thrustInput, c.takes ? 0.8f : 0.0f);
        EXPECT_FLOAT_EQ(rig.plane->rollInput, c.takes ? 0.25f : 0.0f);
        EXPECT_FLOAT_EQ(rig.plane->pitchInput, c.takes ? -0.75f : 0.0f);
        EXPECT_FLOAT_EQ(rig.plane->turnInput, c.takesTurn ? -0.5f : 0.0f);
    }
}

TEST(ControlTarget, ControlVehicleWithoutAPlaneDoesNothing) {
    FlightRig rig;
    rig.input->v_type = 1;
    rig.input->planeController = nullptr;
    rig.input->ControlVehicle();
    rig.input->planeController = rig.plane;
    // Unlike the null above, this handle was set and its object then destroyed; after a frame it
    // must test false.
    rig.app.Destroy(&rig.plane->GetGameObject());
    rig.app.RunFrames(1);
    rig.input->ControlVehicle();
    EXPECT_FALSE(rig.input->planeController);
}

}  // namespace
}  // namespace pw
