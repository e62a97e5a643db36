// Set-up shared by the controls tests: a TestApp with input, render and the controls registered,
// and the loading of a shipped template with the errors it logged.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "engine/content/content_loader.h"
#include "engine/input/input.h"
#include "engine/render/render.h"
#include "game/controls/controls.h"
#include "support/test_app.h"

namespace pw {


// Loads content/<file> as a template; `errors` is the number of error lines it logged.
inline GameObject* LoadShippedTemplate(TestApp& app, const std::string& file, int& errors) {
    auto* loader = dynamic_cast<ContentLoader*>(app.GetSceneSource());
    std::string text;
    if (!loader || !ReadTextFile(ContentDir() + file, text)) {
        ADD_FAILURE() << file;
        return nullptr;
    }
    int before = app.ErrorCount();
    GameObject* t = loader->LoadTemplateText(app, text, file);
    errors = app.ErrorCount() - before;
    return t;
}

}  // namespace pw
