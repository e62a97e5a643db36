// Scene files (content/Scenes/*.json), built as the content loader builds them at a scene load.
#include "fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& f = pw::fuzz::FuzzApp::Get();
    f.loader.LoadSceneText(f.app, pw::fuzz::Text(data, size), "Scenes/fuzz.json");
    f.Clear();
    return 0;
}
