// BlackPanel: a panel of three texts (title, second title, content), each word-wrapped to its own
// width when it is longer. The briefing panel and the loading screen of the HUD. Any of the three
// text meshes may be missing; its text is then kept but not shown.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_registry.h"

namespace pw {

class TextMesh;

class BlackPanel final : public Behaviour {
public:
    Ref<TextMesh> title, title2, content;
    int line_length = 40;
    int title_length = 30;
    int title2_length = 30;

    static void Reflect(TypeBuilder<BlackPanel>& t);

    void UpdatePanel(const std::string& title_, const std::string& content_) { UpdatePanel(title_, "", content_); }
    void UpdatePanel(const std::string& title_, const std::string& title_2, const std::string& content_);

    // The texts last shown (after wrapping).
    const std::string& TitleShown() const { return title_t_; }
    const std::string& Title2Shown() const { return title_t2_; }
    const std::string& ContentShown() const { return content_t_; }

private:
    std::string title_t_, title_t2_, content_t_;
    std::string cnt_, ttl_;  // the last texts that needed wrapping, before wrapping
};

}  // namespace pw
