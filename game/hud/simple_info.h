// SimpleInfo: one info page (title and content), as the tips and the game modes' pages hold it.
#pragma once

#include <string>

#include "engine/reflect/type_registry.h"

namespace pw {

struct SimpleInfo {
    std::string title;
    std::string content;
    static void Reflect(TypeBuilder<SimpleInfo>& t) {
        PW_FIELD(t, title);
        PW_FIELD(t, content);
    }
};

}  // namespace pw
