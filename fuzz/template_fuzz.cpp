// Template files (content/Resources/**/*.json), built as a resource load builds them.
#include "fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& f = pw::fuzz::FuzzApp::Get();
    pw::App::Scope scope(f.app);
    if (pw::GameObject* root = f.loader.LoadTemplateText(f.app, pw::fuzz::Text(data, size), "Resources/fuzz.json"))
        f.app.DestroyImmediate(root);
    f.Clear();
    return 0;
}
