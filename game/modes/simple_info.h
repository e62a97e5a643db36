// SimpleInfo: one text page (a title and its content): the tip pages of a mode's tracks.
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
