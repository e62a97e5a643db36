/*
 * Reads shipped content from ContentDir() and checks that it still fits the code: the axis table
 * must parse and contain the flight axes, and the stick and controller templates must load with
 * their fields filled. The templates go through the ContentLoader that the test app holds as its
 * scene source, so they are built by reflection of real components instead of being inspected as
 * text.
 */
#include <gtest/gtest.h>

#include "engine/content/content_loader.h"
#include "engine/input/axis_binding.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "game/controls/controls.h"
#include "support/test_app.h"

namespace pw {
namespace {

TEST(ControlsContent, TheBindingsTableNamesTheFourFlightAxes) {
    std::string text;
    ASSERT_TRUE(ReadTextFile(ContentDir() + "/tables/input.json", text));
    std::vector<AxisBinding> bindings;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseAxisBindings(text, bindings, errors));
    // The streamed message is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    for (const char* name : {"Vertical", "Horizontal", "Vertical_2", "Horizontal_2"}) {
        bool found = false;
        for (auto& b : bindings) found = found || b.name == name;
        EXPECT_TRUE(found) << name;
    }
}

TEST(ControlsContent, SticksAndTheInputControllerLoadWithoutErrors) {
    TestApp app;
    auto* loader = dynamic_cast<ContentLoader*>(app.GetSceneSource());
    ASSERT_NE(loader, nullptr);
    for (const char* file : {"/Resources/Controls/Sticks.json", "/Resources/Controls/InputController.json"}) {
        std::string text;
        ASSERT_TRUE(ReadTextFile(ContentDir() + file, text)) << file;
        // The app's error count is a running total, so the difference across the load is what
        // belongs to this file.
        int before = app.ErrorCount();
        GameObject* t = loader->LoadTemplateText(app, text, file);
        ASSERT_NE(t, nullptr) << file;
        EXPECT_EQ(app.ErrorCount(), before) << file;
        // The two files take different branches: one template has a LeftStick child, the other
        // carries the InputController on its root. A template with neither ends in the failure
        // below, so no file passes unchecked.
        if (Transform* left = t->GetTransform().Find("LeftStick")) {
            auto* stick = left->GetGameObject().GetComponent<AnalogStick>();
            ASSERT_NE(stick, nullptr);
            EXPECT_TRUE(stick->x_stick.stick);
            EXPECT_EQ(stick->plusMinusInfos.size(), 2u);
            EXPECT_FLOAT_EQ(stick->box_size, 300);
        } else if (auto* ic = t->GetComponent<InputController>()) {
            EXPECT_EQ(ic->device_touch_area.size(), 3u);
            EXPECT_EQ(ic->stick_positions.size(), 3u);
            EXPECT_TRUE(ic->accel);
        } else {
            ADD_FAILURE() << file;
        }
    }
}

}  // namespace
}  // namespace pw
