// Material files (content/Resources/**/*.material.json).
#include "engine/render/material.h"

#include <nlohmann/json.hpp>
#include "fuzz/fuzz_app.h"

// Builds a material from the input inside the shared App's scope; the result is dropped when the
// call ends.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& f = pw::fuzz::FuzzApp::Get();
    pw::App::Scope scope(f.app);
    auto material = pw::MaterialFromJson(f.app, pw::fuzz::Text(data, size), "Resources/fuzz.material.json");
    return 0;
}
