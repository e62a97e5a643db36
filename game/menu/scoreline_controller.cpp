#include "game/menu/scoreline_controller.h"

#include "engine/ui/ui_text.h"

namespace pw {

void ScorelineController::Setup(const std::string& pos, const std::string& name, int score, const std::string& tm, bool isTime) {
    if (pos_disp) pos_disp->text = pos;
    if (name_disp) {
        name_disp->text = name;
        // The first step cuts five characters and adds "...", each later one two net; the kept part
        // never goes below one character, so the loop ends.
        std::string kept = name;
        bool cut = false;
        while (UITextWorldWidth(*name_disp) > kMaxNameWidth && kept.size() > 1) {
            const size_t drop = cut ? 2 : 5;
            kept = kept.substr(0, kept.size() > drop ? kept.size() - drop : 1);
            cut = true;
            name_disp->text = kept + "...";
        }
    }
    if (score_disp) score_disp->text = isTime ? tm : std::to_string(score);
}

}  // namespace pw
