// AN_PopupsProxy: the native message pop-up (a title and a text). This platform has none, so
// showing one does nothing: no window, no log line.
#pragma once

#include <string>

namespace pw {

struct AN_PopupsProxy {
    static void showMessage(const std::string& title, const std::string& text);
};

}  // namespace pw
