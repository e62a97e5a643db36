/*
 * Guards the names and default values of PlaneSetup's reflected fields, through which authored
 * content reaches the component.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "flight_rig.h"
#include "game/flight/plane_setup.h"

namespace pw {
namespace {

TEST(PlaneSetup, IsARegisteredComponentWithItsAuthoringDefaults) {
    TestApp app;
    ASSERT_NE(app.Types().Find("PlaneSetup"), nullptr);
    auto& setup = app.Spawn<PlaneSetup>("Setup");
    // Compares the defaults by field name, so renaming a field fails here as surely as changing
    // its number.
    ExpectReflectedDefaults(setup, {
        {"elevatorCenterSetting", -0.1}, {"engineForce", 23}, {"elevator", 2.3}, {"rudder", 6.5}, {"ailerons", 3.7},
        {"glideDrag", Json::array({0, 0, 0})}, {"regDrag", Json::array({0, 0, 0})}, {"propellers", Json::array()},
        {"tires", Json::array()}});
    // Object references are only looked up by name; their values are not compared.
    for (const char* ref : {"left_aileron_obj", "right_aileron_obj", "rudder_obj", "elevator_obj", "left_flap_obj",
                            "right_flap_obj"})
        EXPECT_NE(app.Types().Find("PlaneSetup")->FindField(ref), nullptr) << ref;
}

}  // namespace
}  // namespace pw
