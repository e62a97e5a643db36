// The input bindings table (content/tables/input.json).
#include <string>
#include <vector>

#include "engine/input/axis_binding.h"

// Hands the raw bytes to the axis binding parser as text; its results are dropped, so only crashes
// count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<pw::AxisBinding> bindings;
    std::vector<std::string> errors;
    pw::ParseAxisBindings(std::string_view(reinterpret_cast<const char*>(data), size), bindings, errors);
    return 0;
}
