/*
 * Fits each text to its width, keeps the result and copies it to the text meshes that exist.
 * Wrapping is skipped for a text whose byte count is within the width, so it is shown exactly as
 * passed in.
 */
#include "game/hud/black_panel.h"

#include "engine/render/text_mesh.h"
#include "game/common/text_handler.h"

namespace pw {

void BlackPanel::Reflect(TypeBuilder<BlackPanel>& t) {
    PW_FIELD(t, title);
    PW_FIELD(t, title2);
    PW_FIELD(t, content);
    PW_FIELD(t, line_length);
    PW_FIELD(t, title_length);
    PW_FIELD(t, title2_length);
}

void BlackPanel::UpdatePanel(const std::string& title_, const std::string& title_2, const std::string& content_) {
    auto fit = [this](const std::string& text, int width) {
        if (int(text.size()) <= width) return text;
        // Both titles share ttl_, so when both are too long it ends up holding the second. At
        // width 30, 30 bytes pass unchanged and 31 are wrapped.
        ttl_ = text;
        return TextHandler::Wrap(text, width, 0);
    };
    title_t_ = fit(title_, title_length);
    title_t2_ = fit(title_2, title2_length);
    if (int(content_.size()) > line_length) {
        cnt_ = content_;
        content_t_ = TextHandler::Wrap(content_, line_length, 0);
    } else {
        content_t_ = content_;
    }
    if (title) title->text = title_t_;
    if (title2) title2->text = title_t2_;
    if (content) content->text = content_t_;
}

}  // namespace pw
