// InputScript: timed input lines for headless runs, tests and replays. One event a line:
//
//   <seconds> axis NAME V | key down|up NAME | mouse move X Y | mouse down|up B
//           | touch begin|move ID X Y | touch end|cancel ID | tap NAME | accel X Y Z
//           | joystick add|remove NAME | pad stick left|right X Y | pad trigger left|right V
//           | pad button NAME down|up | text STRING | back | quit
//
// `#` starts a comment (outside quotes); a word with spaces is written in double quotes, with a
// backslash before a quote or a backslash inside. Times are real seconds since start; lines may
// come in any order and are sorted by time, keeping the file order among equal times. An unknown
// or malformed line is one error naming its line number, and is skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_event.h"

namespace pw {

class InputScript {
public:
    InputScript() = default;
    explicit InputScript(std::vector<InputEvent> events);

    // Parses a whole script; each bad line adds one message "line N: ..." to `errors`.
    static InputScript Parse(std::string_view text, std::vector<std::string>& errors);
    // Reads and parses a file; every bad line is one error line naming the file. Nothing (and an
    // error line) when the file cannot be read.
    static std::optional<InputScript> LoadFile(const std::string& path);

    const std::vector<InputEvent>& Events() const { return events_; }
    bool Empty() const { return events_.empty(); }

private:
    std::vector<InputEvent> events_;  // sorted by time, stable
};

}  // namespace pw
