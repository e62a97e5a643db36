/*
 * Turns one page of text and pictures into what the lesson window shows. UpdatePanel passes each
 * text through FitText and hands it to its mesh, then instantiates the page's pictures under the
 * window. It overwrites a slot's reference to an earlier picture, so ClearPanel has to run before
 * a new page with pictures.
 */
#include "game/hud/info_window.h"

#include "engine/core/app.h"
#include "engine/render/text_mesh.h"
#include "game/hud/window_helpers.h"

namespace pw {

void InfoWindow::Reflect(TypeBuilder<InfoWindow>& t) {
    PW_FIELD(t, title);
    PW_FIELD(t, content_txt);
    PW_FIELD(t, content_img);
    PW_FIELD(t, content_length);
    PW_FIELD(t, title_length);
    PW_FIELD(t, control_obj);
    PW_FIELD(t, next_stop_time);
    PW_MESSAGE(t, MyNext);
    PW_MESSAGE(t, ClearPanel);
}

void InfoWindow::UpdatePanel(const std::string& title_, const std::vector<std::string>& content_,
                             const std::vector<ContentImage>* img_) {
    title_t_ = FitText(title_, title_length, ttl_);
    if (title) title->text = title_t_;
    for (size_t i = 0; i < content_txt.size(); ++i) {
        TextMesh* slot = content_txt[i].Get();
        std::string text;
        // A slot past the end of the texts gets the empty string, which wipes a longer previous
        // page. content_t_ ends up holding the last text fitted.
        if (i < content_.size()) content_t_ = text = FitText(content_[i], content_length, cnt_);
        if (slot) slot->text = text;
    }
    if (!img_) return;
    App& app = GetApp();
    for (const ContentImage& ci : *img_) {
        if (ci.pos < 0 || ci.pos >= int(content_img.size()) || !ci.img) continue;
        ImgCont& slot = content_img[size_t(ci.pos)];
        // Without a holder the picture appears at the window's own position.
        Vector3 at = slot.holder ? slot.holder->Position() : GetTransform().Position();
        slot.instantiated_obj = app.Instantiate(*ci.img, at, Quaternion::Identity(), &GetTransform());
    }
}

void InfoWindow::ClearPanel() {
    App& app = GetApp();
    for (ImgCont& slot : content_img)
        if (slot.instantiated_obj) app.Destroy(slot.instantiated_obj.Get());
    for (auto& line : content_txt)
        if (line) line->text.clear();
    if (title) title->text.clear();
    title_t_.clear();
    content_t_.clear();
}

void InfoWindow::MyNext() { SendNextInfo(GetApp(), control_obj.Get(), next_stop_time, kNextCooldownSeconds); }

}  // namespace pw
