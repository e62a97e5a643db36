// The layer names table (content/tables/layers.json), read at every start.
#include "fuzz/fuzz_app.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& f = pw::fuzz::FuzzApp::Get();
    pw::App::Scope scope(f.app);
    f.loader.LoadLayerTableText(f.app, pw::fuzz::Text(data, size), "tables/layers.json");
    f.app.Layers().Clear();
    return 0;
}
