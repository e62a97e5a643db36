// Input scripts (--input FILE): timed input lines.
#include <string>
#include <vector>

#include "engine/input/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> errors;
    pw::InputScript script = pw::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), errors);
    // Sorted by time, as the player relies on.
    const auto& events = script.Events();
    for (size_t i = 1; i < events.size(); ++i)
        if (events[i].time < events[i - 1].time) __builtin_trap();
    return 0;
}
