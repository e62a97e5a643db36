/*
 * Reads the build text from resources on each call, without caching or trimming it.
 */
#include "game/common/build_number.h"

#include "engine/core/app.h"

namespace pw {

std::string BuildNumber(App& app) {
    auto* text = app.GetResources().Load<TextAsset>("BuildNumber");
    if (!text) {
        Log::Error("BuildNumberText: the text resource \"BuildNumber\" is missing");
        return "";
    }
    return text->text;
}

}  // namespace pw
